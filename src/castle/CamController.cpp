#include "castle/CamController.h"

#include <algorithm>
#include <cmath>

#include "castle/CastleUi.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace outposts {

namespace {

constexpr float kDragStart = 12.0f;  // pixels a touch moves before it pans: a tap places a unit

// Where a ray meets the ground plane y = 0, when it points down at it.
std::optional<glm::vec3> onGround(const Ray& ray) {
  if (ray.direction.y >= -1e-4f) return std::nullopt;
  const float t = -ray.origin.y / ray.direction.y;
  if (t < 0.0f) return std::nullopt;
  return ray.origin + ray.direction * t;
}

}  // namespace

std::optional<glm::vec3> CamController::groundPoint(const Object& camera) {
  return onGround(Ray{camera.position(), camera.forward()});
}

void CamController::start() {
  Object& camera = object();
  startPosition_ = camera.position();
  startRotation_ = camera.rotation();
  const std::optional<glm::vec3> centre = groundPoint(camera);
  startDistance_ = centre ? std::max(1.0f, glm::length(*centre - startPosition_)) : 1.0f;
}

void CamController::resetView() {
  Object& camera = object();
  camera.setPosition(startPosition_);
  camera.setRotation(startRotation_);
  game().prefs().setInt("camera", 1);  // the joystick's axes as at the start
}

void CamController::turn(Game& game, float degrees) {
  Object* camera = castleUi::mainCameraObject(game);
  if (!camera) return;
  const glm::quat swing = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec3 pivot = groundPoint(*camera).value_or(glm::vec3(camera->position().x, 0.0f, camera->position().z));
  camera->setPosition(pivot + swing * (camera->position() - pivot));
  camera->setRotation(swing * camera->rotation());
}

void CamController::update() {
  Game& g = game();
  const Shared& s = g.shared<Shared>();
  if (g.input().keyPressed(Key::R)) resetView();
  // The keys and the wheel work in the touch scheme too: it may come on by one touch of a
  // screen that also has a keyboard.
  if (g.find("Mobile") && g.shared<MobileState>().camEnabled) touchCamera();
  Object& camera = object();
  const Input& input = g.input();
  const float step = s.movespeed * g.clock().deltaTime();
  if (input.keyHeld(Key::A)) camera.translate(camera.right() * -step);
  if (input.keyHeld(Key::D)) camera.translate(camera.right() * step);
  if (input.keyHeld(Key::W)) camera.translate(camera.up() * step);
  if (input.keyHeld(Key::S)) camera.translate(camera.up() * -step);
  camera.translate(camera.forward() * (input.wheelDelta() * g.clock().deltaTime() * s.zoomSpeed));
}

void CamController::touchCamera() {
  Game& g = game();
  const Input& input = g.input();
  touchesSeen = input.touchCount();
  Object& camera = object();
  Camera* view = object().get<Camera>();
  if (input.touchCount() >= 2) {
    dragging_ = false;
    const float apart = glm::length(input.touch(0).position - input.touch(1).position);
    if (lastPinch_ > 0.0f && view) {
      // Spread fingers come closer: the distance shrinks by the part the spread grew.
      const std::optional<glm::vec3> centre = groundPoint(camera);
      const float distance = centre ? glm::length(*centre - camera.position()) : startDistance_;
      camera.translate(camera.forward() * (distance * (1.0f - lastPinch_ / std::max(apart, 1.0f))));
    }
    lastPinch_ = apart;
    return;
  }
  lastPinch_ = 0.0f;
  if (input.touchCount() != 1) {
    dragging_ = false;
    return;
  }
  const Touch& touch = input.touch(0);
  if (touch.phase == TouchPhase::Began) {
    dragging_ = !g.ui().pointerOverElement(touch.position) && !g.shared<CharacterState>().selectionMode;
    dragFrom_ = touch.position;
    dragMoved_ = 0.0f;
    return;
  }
  if (!dragging_ || !view || touch.phase != TouchPhase::Moved) return;
  dragMoved_ += glm::length(touch.position - dragFrom_);
  if (dragMoved_ >= kDragStart) {
    // The ground point under the finger stays under it.
    const std::optional<glm::vec3> was = onGround(view->screenPointToRay(dragFrom_));
    const std::optional<glm::vec3> now = onGround(view->screenPointToRay(touch.position));
    if (was && now) camera.translate(glm::vec3(was->x - now->x, 0.0f, was->z - now->z));
  }
  dragFrom_ = touch.position;
}

void CamController::lateUpdate() { keepOnField(); }

void CamController::keepOnField() {
  Object& camera = object();
  const std::optional<glm::vec3> centre = groundPoint(camera);
  if (!centre) {  // looking up from the field: back to the start view
    resetView();
    return;
  }
  const glm::vec3 kept{std::clamp(centre->x, -fieldHalfSize.x, fieldHalfSize.x), 0.0f,
                       std::clamp(centre->z, -fieldHalfSize.y, fieldHalfSize.y)};
  const float distance = glm::length(*centre - camera.position());
  const float keptDistance = std::clamp(distance, kNearest * startDistance_, kFarthest * startDistance_);
  if (kept.x == centre->x && kept.z == centre->z && keptDistance == distance) return;  // in bounds: untouched
  camera.setPosition(kept - camera.forward() * keptDistance);
}

}  // namespace outposts
