// The tap pick of menus and panels: the first touch in its ended phase or, failing that, a
// release of the primary mouse button in this frame gives a screen point; a ray from the
// main camera through it picks the nearest collider, whose object's name selects an action.
//
// Call during update; the result is valid for this frame only.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/Physics.h"

namespace outposts {

class Game;
class Input;
class Object;

// The screen point of this frame's tap on release, or nothing when there was none.
std::optional<glm::vec2> releaseTapPoint(const Input& input);

// The object hit by this frame's tap (release), or null. `hitInfo` gets the hit when there
// is one and is left as it was otherwise.
Object* pickReleaseTap(Game& game, RaycastHit& hitInfo);

}  // namespace outposts
