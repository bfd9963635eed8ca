// FrontEndLayout: lays a front-end scene out on the screen it has — when the scene starts
// and again whenever the screen's size or density changes (a window resized, a phone
// turned) — by calling the scene's own layout with the view its camera shows (ViewFrame).
//
// On one object of each front-end scene, added last when the scene is built. Runs at start
// (before the first frame is drawn) and at the frame's screen stage (onScreenChange).
#pragma once

#include <functional>

#include "frontend/ViewFrame.h"
#include "platform/Component.h"

namespace outposts {

class FrontEndLayout final : public Component {
 public:
  std::function<void(const ViewFrame&)> layOut;

  void start() override { relayOut(); }
  void onScreenChange() override { relayOut(); }
  void relayOut();
};

}  // namespace outposts
