// Models: the castle battle's low-polygon models (Model.h), made by code from their mesh
// names (no model files ship with the game).
//
// Mesh names:
//   "model/knight", "model/spearman", "model/archer", "model/axeman"
//                    the player's units, in blue tones (UnitModels.h)
//   "model/enemy_knight", "model/enemy_spearman", "model/enemy_archer", "model/enemy_axeman"
//                    the same in red tones
//   "model/wall", "model/tower", "model/gate"  the castle's parts (CastleModels.h)
//   "model/arrow"    an archer's arrow in flight
//   "model/marker"   a move marker on the ground
//   "model/stone"    a stone thrown from a tower
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "art/Model.h"

namespace outposts {

// The model a name names, built afresh; null for any other name.
std::unique_ptr<Model> buildModel(std::string_view name);
// True for the names above.
bool modelExists(std::string_view name);

// Models by name, each built on first use and kept: the drawer asks for every figure every
// frame. The pointers stay valid as long as the cache.
class ModelCache {
 public:
  // Null when the name is none of the models above.
  const Model* find(const std::string& name);

 private:
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;
};

}  // namespace outposts
