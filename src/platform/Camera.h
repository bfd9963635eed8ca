// Camera: a component that views the world from its object — where it stands, how it is
// turned, and the lens. Owned by its object; valid while the object lives.
//
// Game code moves the camera's object and changes the lens in any stage; picking code
// (taps, clicks) turns screen points into rays with it during update, and the device draws
// through every live camera in the drawing stage, lowest depth first. The view it gives is
// a copy taken when asked: it does not follow later moves. The mapping itself (axes,
// screen origin at the bottom-left, rays starting on the near plane) is CameraMath's.
#pragma once

#include <glm/glm.hpp>

#include "platform/CameraMath.h"
#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Render.h"

namespace outposts {

class Game;

class Camera final : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color background{0.19f, 0.30f, 0.47f, 1.0f};  // what the camera clears to
  int depth = 0;                                // cameras draw in increasing depth
  // The part of the screen it draws into, normalized (0..1) from the bottom-left corner:
  // x, y of that corner, then width and height. The whole screen by default; a minimap's
  // camera takes a corner (the drawer clears that part to `background` first). Picking and
  // worldToScreenPoint still map the whole screen.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

  // The lens with the object's world position and rotation and the current screen size.
  CameraView view() const;
  // The picking ray through a screen point (pixels from the bottom-left).
  Ray screenPointToRay(glm::vec2 screenPoint) const;
  // x, y: the pixel a world point is drawn at; z: its depth in front of the camera.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;

  // The camera the game looks through: the first usable camera on an active object tagged
  // "MainCamera", else the first usable one of all objects in creation order; null when
  // there is none. Usable: enabled, its object active and not being removed. A camera
  // counts from the moment it is added, before its first frame, so that other components'
  // awake() and start() in the same scene build can find it.
  static Camera* main(Game& game);
};

}  // namespace outposts
