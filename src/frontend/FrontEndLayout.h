// FrontEndLayout: lays a front-end scene out on the screen it has — when the scene starts
// and again whenever the screen's size or density changes (a window resized, a phone
// turned) — by calling the scene's own layout with the view its camera shows (ViewFrame).
//
// On one object of each front-end scene, added last when the scene is built. Runs at start
// (before the first frame is drawn) and in update, where it compares the screen with the one
// it last laid out for.
#pragma once

#include <functional>

#include "frontend/ViewFrame.h"
#include "platform/Component.h"

namespace outposts {

class FrontEndLayout final : public Component {
 public:
  std::function<void(const ViewFrame&)> layOut;

  void start() override { relayOut(); }
  void update() override;
  void relayOut();

 private:
  int width_ = 0, height_ = 0;
  float density_ = 0.0f;
};

}  // namespace outposts
