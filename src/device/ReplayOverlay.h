// ReplayOverlay: the replay window's controls, drawn with Dear ImGui over the game's frame
// after the game has drawn it — the progress bar, the time watched and the battle's length,
// the speed (or "Paused") and the keys. Nothing of it is an object of the game, so watching
// changes nothing the replay checks.
//
// Owned by the replay window's run beside its GlDrawer (whose Dear ImGui context it draws
// with); draw() once per shown frame, on the window's thread, before the window is shown.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "device/ReplayControls.h"

namespace outposts {

struct ReplayOverlayState {
  double watched = 0.0;  // seconds of the battle shown so far
  double length = 0.0;   // seconds of the whole battle
  bool paused = false;
  int speed = 1;
  std::string note;  // a line above the bar ("Seeking…", a divergence); "" none
};

class ReplayOverlay {
 public:
  // Draws over the frame in the current framebuffer of `pixels` size, `density` pixels a
  // point; gives where the progress bar is, for the controls.
  ReplayBar draw(const ReplayOverlayState& state, glm::ivec2 pixels, float density);
};

}  // namespace outposts
