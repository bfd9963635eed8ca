// The tap pick: how every tapped object of the game is found. A tap is the first touch
// (index 0) in its ended phase or, failing that, an edge of the primary mouse button in this
// frame: its release in menus and panels, its press in battle (the moment). A ray from the
// main camera through that screen point picks the nearest collider, and the name or tag of
// its object selects the caller's action.
//
// Plain functions over Game's input and physics; call them during update or a timed step.
// A result is valid for the current frame only: the input's edges last one frame.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/Physics.h"

namespace outposts {

class Game;
class Input;

// Which edge of the primary mouse button counts as a tap. A touch always counts as its
// finger lifts.
enum class TapMoment { Release, Press };

// The screen point of this frame's tap (pixels from the bottom-left), or none.
std::optional<glm::vec2> tapPoint(const Input& input, TapMoment moment);

// The nearest collider under this frame's tap, or none when there was no tap, the scene has
// no camera or the ray hits nothing.
std::optional<RaycastHit> pickTap(Game& game, TapMoment moment);

}  // namespace outposts
