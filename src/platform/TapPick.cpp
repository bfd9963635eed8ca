/*
 * Turns this frame's touch or mouse input into a screen point and casts a ray through it, skipping
 * the ray when there was no tap.
 */
#include "platform/TapPick.h"

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {

std::optional<glm::vec2> tapPoint(const Input& input, TapMoment moment) {
  // A first touch in another phase does not return here, so a mouse edge can still supply the
  // point.
  if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended) return input.touch(0).position;
  const bool edge = moment == TapMoment::Release ? input.mouseUp(MouseButton::Primary)
                                                 : input.mouseDown(MouseButton::Primary);
  if (edge) return input.mousePosition();
  return std::nullopt;
}

std::optional<RaycastHit> pickTap(Game& game, TapMoment moment) {
  const std::optional<glm::vec2> point = tapPoint(game.input(), moment);
  if (!point) return std::nullopt;
  return game.physics().raycastFromScreen(*point);
}

}  // namespace outposts
