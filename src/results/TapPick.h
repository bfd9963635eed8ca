// The tap pick of menus and panels: the release of a tap, cast from the main camera.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/Physics.h"

namespace outposts {

class Game;

// The screen point of a tap released in this frame: the first touch (index 0) in its ended
// phase, else the primary mouse button's release at the pointer; none without either.
std::optional<glm::vec2> releasedTapPoint(Game& game);

// The object under a released tap: the nearest collider hit by the main camera's ray
// through the tap point; none when there was no tap or the ray hits nothing.
std::optional<RaycastHit> pickReleasedTap(Game& game);

}  // namespace outposts
