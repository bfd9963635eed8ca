// ReachMarks: while one of the screen's player's bases is selected, a ring around each base
// it can send to — a mark that says "you can go here", beside the alpha pulse the rules
// give the same bases (baseManager::manageHighlight, kept as it is). The marked bases are
// the highlighted ones: in single play every highlighted base, in a network match those
// that this screen's seat highlighted.
//
// One per battle, on an object of its own made after the bases. Its start gives each base a
// ring (a child of the base, so it follows the base's place and size; one screen's, so the
// state digest leaves it out); its late update shows the rings of the bases reached now.
// Presentation only: nothing of the battle reads the rings.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

class baseManager;

class ReachMarks final : public Component {
 public:
  std::string picture = "fx/selection";
  Color color{0.45f, 1.0f, 0.55f, 0.9f};  // a fresh green, unlike every side's colour
  float size = 1.35f;                      // the ring's diameter against its base's

  void start() override;
  void lateUpdate() override;

 private:
  // Bases stay for the whole battle (the command input keeps them as plainly); a ring is
  // reached through its reference only when it is to be shown or hidden.
  struct Mark {
    const baseManager* base;
    ObjectRef ring;
    bool shown = false;
  };
  std::vector<Mark> marks_;
};

}  // namespace outposts
