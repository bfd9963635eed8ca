#include "platform/Camera.h"

#include <memory>
#include <vector>

#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {
namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// The first usable camera among the object's own components, in the order they were added.
Camera* usableCameraOn(const Object& object) {
  if (!object.activeInHierarchy() || object.isRemoved()) return nullptr;
  for (const auto& component : object.components()) {
    auto* camera = dynamic_cast<Camera*>(component.get());
    if (camera && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace

CameraView Camera::view() const {
  const Screen& screen = game().screen();
  CameraView v;
  v.position = object().position();
  v.rotation = object().rotation();
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClip;
  v.farClip = farClip;
  v.screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  return v;
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
  return outposts::screenPointToRay(view(), screenPoint);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  return outposts::worldToScreenPoint(view(), world);
}

Camera* Camera::main(Game& game) {
  // The tag search comes first: a scene may hold other cameras (a minimap, a portrait)
  // made before the main one. The first tagged object is nearly always it, and asking for it
  // alone allocates nothing.
  if (Object* first = game.findWithTag(kMainCameraTag))
    if (Camera* camera = usableCameraOn(*first)) return camera;
  for (Object* tagged : game.findAllWithTag(kMainCameraTag))
    if (Camera* camera = usableCameraOn(*tagged)) return camera;
  for (const auto& object : game.objects())
    if (Camera* camera = usableCameraOn(*object)) return camera;
  return nullptr;
}

}  // namespace outposts
