// UnitModels: the castle battle's fighters as models (Model.h): the body and head, two legs
// and two arms on their joints, the weapon and shield on the arms so that they swing with
// them. The player's units are in blue tones, the enemy's in red, and every kind carries a
// large piece in its side's colour besides its tunic, so that the side reads at a glance
// from any angle. Each kind has an outline of its own:
//   knight    a helmet with a tall plume, a sword held forward, a kite shield in the side's
//             colour on the left arm
//   spearman  a wide-brimmed hat, a spear longer than the unit is tall with a pennant in
//             the side's colour
//   archer    a hood, a cape in the side's colour down its back, a tall bow in the left hand,
//             a quiver
//   axeman    a horned helmet, a fur mantle over broad shoulders, a sash in the side's
//             colour, a great axe held high
// Figures are drawn kUnitDrawScale times their size (Model::drawScale).
#pragma once

#include <memory>

#include "art/Model.h"

namespace outposts {

enum class FigureKind { Knight, Spearman, Archer, Axeman };

// How many times its size a unit is drawn: at the castle battle's default view a unit in
// the middle of the field is then about 24 x 50 pixels of a 1280 x 720 screen.
inline constexpr float kUnitDrawScale = 3.0f;

std::unique_ptr<Model> unitModel(FigureKind kind, bool enemy);

}  // namespace outposts
