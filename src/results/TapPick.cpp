/*
 * Turns the release of the first finger, or of the primary mouse button, into a screen point and
 * casts it into the scene; an ending touch wins over a mouse release in the same frame.
 */
#include "results/TapPick.h"

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {

std::optional<glm::vec2> releasedTapPoint(Game& game) {
  const Input& input = game.input();
  if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended) return input.touch(0).position;
  if (input.mouseUp(MouseButton::Primary)) return input.mousePosition();
  return std::nullopt;
}

std::optional<RaycastHit> pickReleasedTap(Game& game) {
  std::optional<glm::vec2> point = releasedTapPoint(game);
  if (!point) return std::nullopt;
  return game.physics().raycastFromScreen(*point);
}

}  // namespace outposts
