// ResultsPanelLayout: lays the results panel out for the screen — wide (the texts in two
// columns over a row of three buttons, as made for 16:9) or tall (one column over a column
// of larger buttons, for screens held upright) — whichever shows it larger, and keeps it
// centred and inside the screen through the ScreenAnchor on the same object, the panel's
// parent. Its backdrop grows to cover the whole screen, so the battle and the HUD stay
// hidden behind it on every shape.
//
// The panel's parts hang in blocks under its holder (the title, the statistics, the rank,
// the experience bar, the buttons, the battle's graphs, the replay's buttons): the layout moves and scales the blocks and sets the
// panel's size, so the texts keep their places inside their blocks; the buttons take the
// slots of the arrangement (on the wide one, the places the results rules give them). A
// replay button that has taken the next button's slot after a defeat keeps it.
//
// Owned by the object that holds the panel, with the panel's ScreenAnchor after it (so it
// starts first); it arranges at start and again whenever the view changes (FollowsView).
#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"
#include "platform/Object.h"

namespace outposts {

class ScreenAnchor;

class ResultsPanelLayout final : public Component, public FollowsView {
 public:
  enum class Arrangement { Wide, Tall };

  // The panel (its own quad is the backdrop; its y scale makes its children's heights
  // thousandths), its holder, and the frame of the gold badge.
  ObjectRef panel;
  ObjectRef holder;
  ObjectRef badgeFrame;
  ObjectRef badge;
  // Blocks under the holder: title, statistics, rank, experience bar, buttons, graphs,
  // the replay's buttons (Watch replay, Keep).
  std::array<ObjectRef, 7> blocks;
  // The buttons in their order on the wide arrangement, left to right: back, replay, next.
  std::array<ObjectRef, 3> buttons;

  void start() override;
  void viewChanged() override;
  Arrangement arrangement() const { return arrangement_; }

 private:
  // The arrangement that shows the panel larger on `view` (wide on a tie).
  Arrangement better(ScreenAnchor& anchor, const GroundView& view);
  // Lays the panel out for the view now.
  void layOut();
  // Lays the panel out with a backdrop of `size` design units.
  void arrange(Arrangement arrangement, glm::vec2 size);

  ObjectRef camera_;
  bool started_ = false;
  Arrangement arrangement_ = Arrangement::Wide;
  glm::vec2 size_{0.0f};
  bool arranged_ = false;
};

// The panel's y scale: its children's local heights are thousandths of a world unit.
inline constexpr float kPanelThickness = 0.001f;

}  // namespace outposts
