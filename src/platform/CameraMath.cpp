#include "platform/CameraMath.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

namespace outposts {
namespace {

float aspect(const CameraView& camera) { return camera.screenSize.x / camera.screenSize.y; }

// Half the view's width and height at one world unit in front of the camera.
glm::vec2 perspectiveSlopes(const CameraView& camera) {
  const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {halfHeight * aspect(camera), halfHeight};
}

// Half the view's width and height in world units.
glm::vec2 orthographicHalfSize(const CameraView& camera) {
  return {camera.orthographicSize * aspect(camera), camera.orthographicSize};
}

// -1..1 across the screen, corner to corner.
glm::vec2 screenToUnit(const CameraView& camera, glm::vec2 screenPoint) {
  return screenPoint / camera.screenSize * 2.0f - 1.0f;
}

glm::vec2 unitToScreen(const CameraView& camera, glm::vec2 unit) {
  return (unit + 1.0f) * 0.5f * camera.screenSize;
}

glm::quat unitRotation(const CameraView& camera) { return glm::normalize(camera.rotation); }

}  // namespace

Ray screenPointToRay(const CameraView& camera, glm::vec2 screenPoint) {
  const glm::quat rotation = unitRotation(camera);
  const glm::vec2 unit = screenToUnit(camera, screenPoint);
  if (camera.orthographic) {
    const glm::vec2 offset = unit * orthographicHalfSize(camera);
    const glm::vec3 local(offset, camera.nearClip);
    return {camera.position + rotation * local, rotation * glm::vec3(0.0f, 0.0f, 1.0f)};
  }
  const glm::vec3 local(unit * perspectiveSlopes(camera), 1.0f);  // one unit deep
  return {camera.position + rotation * (local * camera.nearClip), glm::normalize(rotation * local)};
}

glm::vec3 worldToScreenPoint(const CameraView& camera, glm::vec3 world) {
  const glm::vec3 local = glm::inverse(unitRotation(camera)) * (world - camera.position);
  const glm::vec2 extent =
      camera.orthographic ? orthographicHalfSize(camera) : perspectiveSlopes(camera) * local.z;
  return {unitToScreen(camera, glm::vec2(local) / extent), local.z};
}

// Camera space flipped to OpenGL's eye space: same right and up, forward becomes -z.
glm::mat4 viewMatrix(const CameraView& camera) {
  const glm::mat3 axes = glm::mat3_cast(unitRotation(camera));
  const glm::mat3 eyeToWorld(axes[0], axes[1], -axes[2]);
  const glm::mat3 worldToEye = glm::transpose(eyeToWorld);
  glm::mat4 view(worldToEye);
  view[3] = glm::vec4(-(worldToEye * camera.position), 1.0f);
  return view;
}

// The RH_NO variants are named outright so a GLM_FORCE_* setting elsewhere cannot flip them.
glm::mat4 projectionMatrix(const CameraView& camera) {
  if (camera.orthographic) {
    const glm::vec2 half = orthographicHalfSize(camera);
    return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveRH_NO(glm::radians(camera.fieldOfView), aspect(camera), camera.nearClip,
                               camera.farClip);
}

}  // namespace outposts
