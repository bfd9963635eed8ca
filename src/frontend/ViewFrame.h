// ViewFrame: the part of the world that the top-down camera of a menu shows on this screen,
// and how large a point of the screen is there — what the front end lays its buttons out in.
//
// A value, taken when a menu lays itself out (at its build and again when the screen
// changes): it does not follow later changes. World x runs to the right of the screen and
// world z to its top (SceneList's addTopDownCamera); sizes are world units. A point is a
// pixel of a screen of density 1, and `dpiScale` pixels on a denser one; phones count 160
// points to the inch.
#pragma once

#include <glm/vec2.hpp>

namespace outposts {

class Game;
struct Screen;

struct ViewFrame {
  float left = -8.8889f, right = 8.8889f;  // world x at the screen's left and right edges
  float bottom = -5.0f, top = 5.0f;        // world z at its bottom and top edges
  float unitsPerPixel = 10.0f / 720.0f;
  float dpiScale = 1.0f;

  float width() const { return right - left; }
  float height() const { return top - bottom; }
  glm::vec2 centre() const { return {0.5f * (left + right), 0.5f * (bottom + top)}; }
  // World units of `count` points on this screen.
  float points(float count) const { return count * dpiScale * unitsPerPixel; }
  // The smallest side of anything the player taps: 9 mm under the finger [units].
  float touchTarget() const;
  // The same frame with `margin` units taken off every side.
  ViewFrame inset(float margin) const;
  // How large the front end's titles, hints and back buttons are drawn, as a factor of their
  // size on a 16:9 screen: that size on a screen at least as wide; on a narrower one the
  // size in points they have on a 1280 x 720 screen at density 1, never larger than at 16:9.
  float chromeScale() const;
};

// The frame of a camera at (x, z) looking straight down with an orthographic half-height of
// `halfHeight` units, on `screen`.
ViewFrame viewFrameOf(const Screen& screen, float halfHeight, glm::vec2 cameraAt = glm::vec2(0.0f));
// The frame of the game's main camera on its screen; the 16:9 frame of addTopDownCamera's
// camera when there is no main camera or it is not orthographic.
ViewFrame viewFrameOf(Game& game);

}  // namespace outposts
