// UnitModels: the castle battle's fighters as models (Model.h): the body and head, two legs
// and two arms on their joints, the weapon and shield on the arms so that they swing with
// them. The player's units are in blue tones, the enemy's in red.
//   knight    helmet, sword in the right hand, shield on the left arm
//   spearman  a spear longer than the unit is tall, upright in the right hand
//   archer    hood, a bow in the left hand, a quiver on the back
//   axeman    an axe in the right hand
#pragma once

#include <memory>

#include "art/Model.h"

namespace outposts {

enum class FigureKind { Knight, Spearman, Archer, Axeman };

std::unique_ptr<Model> unitModel(FigureKind kind, bool enemy);

}  // namespace outposts
