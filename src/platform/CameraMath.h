// CameraMath: how a camera maps the world to the screen and back — picking rays for taps
// and clicks, screen positions for labels, and the matrices the OpenGL renderer draws with.
//
// World units, y up. A camera looks along its forward, rotation * (0,0,1), with
// rotation * (1,0,0) to the right of the screen and rotation * (0,1,0) to its top (the
// left-handed reading common game engines use). Screen points are pixels with the origin at
// the bottom-left corner and y upwards; (0,0) is the corner itself, screenSize the opposite
// one. All three functions below agree with each other to float rounding.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Geometry.h"

namespace outposts {

struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec2 screenSize{1280.0f, 720.0f};  // pixels
};

// The picking ray through a screen point. Both kinds start on the near plane, since
// nothing nearer is drawn and so nothing nearer can be picked; an orthographic camera's
// rays are all parallel to its forward.
Ray screenPointToRay(const CameraView& camera, glm::vec2 screenPoint);

// x, y: the pixel the point is drawn at; z: its distance in front of the camera along the
// forward, world units. z <= 0 means behind the camera, where x and y mean nothing.
glm::vec3 worldToScreenPoint(const CameraView& camera, glm::vec3 world);

// OpenGL matrices: eye space is right-handed looking down -z, clip space has x to the
// right and y up as on screen, depth runs -1 (near) to 1 (far) and w > 0 in front.
glm::mat4 viewMatrix(const CameraView& camera);
glm::mat4 projectionMatrix(const CameraView& camera);

}  // namespace outposts
