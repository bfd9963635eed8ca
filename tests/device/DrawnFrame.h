// One frame of a game as GlDrawer draws it, into an offscreen picture of a hidden window,
// read back: for the drawing tests that look at a single picture (run under a display, see
// UnderDisplay.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/Window.h"
#include "platform/Game.h"

namespace outposts::testdisplay {

// Draws `game` once at width × height into `pixels` (as OffscreenTarget::readPixels gives
// them); false, with a test failure added, when there is no window or no GL target.
inline bool drawFrame(Game& game, int width, int height, std::vector<uint8_t>& pixels) {
  WindowFault fault;
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  std::unique_ptr<Window> window = Window::open(options, fault);
  if (!window) {
    ADD_FAILURE() << "no window: " << fault.message;
    return false;
  }
  // The drawer and the target go before the window and its GL context.
  GlDrawer drawer;
  OffscreenTarget target(width, height);
  if (!target.complete()) {
    ADD_FAILURE() << "no offscreen target";
    return false;
  }
  target.bind();
  drawer.draw(game);
  pixels = target.readPixels();
  return true;
}

}  // namespace outposts::testdisplay
