/*
 * Derives a menu's world rectangle and its units per pixel from the screen's pixels and the
 * camera's half-height. The other sizes, such as touch targets and the chrome scale, follow from
 * those two and the density.
 */
#include "frontend/ViewFrame.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Game.h"

namespace outposts {

namespace {

constexpr float kPointsPerInch = 160.0f;
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kTouchMillimetres = 9.0f;
// The 16:9 screen the front end was drawn for: 1280 x 720 at density 1, a view 10 units high.
constexpr float kDesignWidth = 10.0f * 16.0f / 9.0f;
constexpr float kDesignUnitsPerPoint = 10.0f / 720.0f;

}  // namespace

float ViewFrame::touchTarget() const {
  // 9 / 25.4 * 160 is about 56.7 points.
  return points(kTouchMillimetres / kMillimetresPerInch * kPointsPerInch);
}

ViewFrame ViewFrame::inset(float margin) const {
  ViewFrame f = *this;
  f.left += margin;
  f.right -= margin;
  f.bottom += margin;
  f.top -= margin;
  return f;
}

float ViewFrame::chromeScale() const {
  const float byWidth = width() / kDesignWidth;
  // On a 720 x 1280 screen at density 1 with a half-height of 5, byWidth is about 0.32 and
  // byPoints 0.5625, so the scale is 0.5625.
  const float byPoints = dpiScale * unitsPerPixel / kDesignUnitsPerPoint;
  return std::min(1.0f, std::max(byWidth, byPoints));
}

ViewFrame viewFrameOf(const Screen& screen, float halfHeight, glm::vec2 cameraAt) {
  // At least one pixel a side keeps the divisions below defined.
  const float w = static_cast<float>(std::max(1, screen.width));
  const float h = static_cast<float>(std::max(1, screen.height));
  const float halfWidth = halfHeight * w / h;
  ViewFrame f;
  f.left = cameraAt.x - halfWidth;
  f.right = cameraAt.x + halfWidth;
  f.bottom = cameraAt.y - halfHeight;
  f.top = cameraAt.y + halfHeight;
  f.unitsPerPixel = 2.0f * halfHeight / h;
  f.dpiScale = screen.dpiScale > 0.0f ? screen.dpiScale : 1.0f;
  return f;
}

ViewFrame viewFrameOf(Game& game) {
  const Camera* camera = Camera::main(game);
  if (!camera || !camera->orthographic) return viewFrameOf(game.screen(), 5.0f);
  const glm::vec3 at = camera->object().position();
  // The camera looks down, so world z serves as the frame's vertical axis.
  return viewFrameOf(game.screen(), camera->orthographicSize, {at.x, at.z});
}

}  // namespace outposts
