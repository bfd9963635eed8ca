// CamController: the castle battle's camera controller, on the main camera. On the desktop
// and in the touch scheme (an object named "Mobile") the keys a, d, w, s pan the camera
// along its own right and up axes and the wheel moves it along its view axis; in the touch
// scheme the pan buttons of Mobile move it too, and while the touch camera is enabled a
// drag that starts off the
// interface (outside the selection mode) pans the ground under the finger and a pinch of two
// touches zooms. Key r and resetView() bring back the start view.
//
// The view stays on the field: after every frame's updates (lateUpdate, so the pan buttons
// and the joystick are bounded too) the ground point at the view's centre is kept on the
// field (`fieldHalfSize` about the origin) and the distance to it between kNearest and
// kFarthest times the start distance. turn() swings the camera about the vertical through
// that ground point, so a turn keeps the field in view.
// Its values are process-wide, game.shared<CamController::Shared>(), loaded by Settings.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "castle/CastleState.h"
#include "platform/Component.h"

namespace outposts {

class Game;
class Object;

class CamController : public Component {
 public:
  using Shared = CamControllerState;

  static constexpr float kNearest = 0.3f;
  static constexpr float kFarthest = 1.6f;

  glm::vec2 fieldHalfSize{40.0f, 45.0f};  // half the battlefield's width (x) and depth (z)

  void start() override;
  void update() override;
  void lateUpdate() override;

  void resetView();
  // The turn of the main camera by `degrees` about the vertical through its view's centre.
  static void turn(Game& game, float degrees);
  // Where the view axis of `camera` meets the ground (y = 0); none when it looks up.
  static std::optional<glm::vec3> groundPoint(const Object& camera);

  // Touches seen by the touch hook in the latest frame in which it ran.
  int touchesSeen = 0;

 private:
  void touchCamera();
  void keepOnField();

  glm::vec3 startPosition_{0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float startDistance_ = 1.0f;
  float lastPinch_ = 0.0f;     // the two touches' distance in the frame before; 0: no pinch
  bool dragging_ = false;      // the single touch began off the interface
  glm::vec2 dragFrom_{0.0f};   // where it was in the frame before
  float dragMoved_ = 0.0f;     // pixels it has moved since it began
};

}  // namespace outposts
