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
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts::testdisplay {

// A hidden window of width × height, whose GL context the drawing goes through; null, with
// `fault` saying why, when there is none.
inline std::unique_ptr<Window> openHiddenWindow(int width, int height, WindowFault& fault) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  return Window::open(options, fault);
}

// The main camera the drawing tests look through: orthographic, straight down from 10 units
// up, seeing 5 units either side of the middle from top to bottom, over `background`.
inline Camera& addTopDownCamera(Game& game, Color background) {
  Object& camera = game.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.setPosition({0.0f, 10.0f, 0.0f});
  camera.setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera& lens = camera.add<Camera>();
  lens.orthographic = true;
  lens.orthographicSize = 5.0f;
  lens.background = background;
  return lens;
}

// Draws `game` once at width × height into `pixels` (as OffscreenTarget::readPixels gives
// them); false, with a test failure added, when there is no window or no GL target.
inline bool drawFrame(Game& game, int width, int height, std::vector<uint8_t>& pixels) {
  WindowFault fault;
  std::unique_ptr<Window> window = openHiddenWindow(width, height, fault);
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
