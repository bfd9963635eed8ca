// Poses: how a unit's parts turn (Model.h) for each animation clip, and for the state of an
// Animator (platform/Animation.h), which the drawer reads every frame for every figure.
//
// Arms and legs turn about x: a negative angle swings forward and up, a positive one back.
#pragma once

#include <string_view>

#include "art/Model.h"

namespace outposts {

class Animator;

// The pose of one clip `normalizedTime` into it: "Running" swings the legs and, against
// them, the arms; "Attacking" raises the weapon arm and strikes down, the other arm held
// forward. The moves of the unit viewer: "Run" and "Atack_0" as those two, "Walk" a
// smaller, slower stride, "Atack_1" a straight thrust, "Atack_2" a low sweep, "Threaten"
// the weapon high and shaking, "GetDamage" and "GetDamage_1" a flinch with the arms thrown
// back, "Die" arms up and legs splayed (held from 0.6 on), "LookInStumik" both arms
// forward and down, "Idle" a slight breathing of the arms. Any other clip (and none)
// stands at rest, all angles 0.
Pose clipPose(std::string_view clip, float normalizedTime);
// The pose an Animator asks for: its current clip's pose weighted by its blend weight,
// plus the clip fading out weighted by the rest. Null: the rest pose.
Pose animatorPose(const Animator* animator);

}  // namespace outposts
