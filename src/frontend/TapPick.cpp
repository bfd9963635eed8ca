/*
 * Finds this frame's release point and casts a ray from it, giving null when either step finds
 * nothing.
 */
#include "frontend/TapPick.h"

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {

std::optional<glm::vec2> releaseTapPoint(const Input& input) {
  // Touch comes before mouse, so it wins when both end in one frame.
  if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended) return input.touch(0).position;
  if (input.mouseUp(MouseButton::Primary)) return input.mousePosition();
  return std::nullopt;
}

Object* pickReleaseTap(Game& game, RaycastHit& hitInfo) {
  std::optional<glm::vec2> point = releaseTapPoint(game.input());
  if (!point) return nullptr;
  std::optional<RaycastHit> hit = game.physics().raycastFromScreen(*point);
  if (!hit) return nullptr;
  hitInfo = *hit;
  return hit->object;
}

}  // namespace outposts
