// CastleModels: the castle's parts and the castle battle's props as models (Model.h), each
// one still part:
//   wall    4 units along x, 1 deep, 2.5 high, crenellated along its top
//   tower   an eight-sided tower, radius 1.2, 5 high, a wider crenellated top, a flat side,
//           a door and a window facing +z
//   gate    two pillars, a lintel and a wooden door, 3 wide, 3.5 high
//   arrow   0.8 long along +z (the head at +z), about its middle
//   marker  a move marker: a ring on the ground and a cone above it, tip down
//   stone   a thrown stone: a dark lumpy boulder about 0.6 across, about its middle
#pragma once

#include <memory>

#include "art/Model.h"

namespace outposts {

std::unique_ptr<Model> wallModel();
std::unique_ptr<Model> towerModel();
std::unique_ptr<Model> gateModel();
std::unique_ptr<Model> arrowModel();
std::unique_ptr<Model> markerModel();
std::unique_ptr<Model> stoneModel();

}  // namespace outposts
