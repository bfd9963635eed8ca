// KeepsUpright: turns its object with the main camera's view about y, so that a text or a
// picture that must read upright (a base's counter, a column's number, a floating text)
// still does when the view is turned a quarter on a screen held upright. With `turnsPlace`
// its local position turns too, so a label set above its parent stays above it on the
// screen.
//
// For an object whose parents are not turned. It notes its rotation and place at start and
// applies the view's turn to them then; afterwards the camera's fit (TopDownFit) turns every
// started one when it turns the view (turnAll), so a label costs nothing a frame. On a view
// that is not turned it touches nothing.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Game;

class KeepsUpright final : public Component {
 public:
  bool turnsPlace = false;

  void start() override;
  // Turns every started KeepsUpright of the game to `turn` (the view's turn about y).
  static void turnAll(Game& game, const glm::quat& turn);

 private:
  void apply(const glm::quat& turn);

  bool started_ = false;
  glm::quat applied_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restPlace_{0.0f};
};

}  // namespace outposts
