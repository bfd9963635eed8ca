/*
 * Turns a mesh name into a model through one table of names and maker functions. Building and the
 * existence test share the same lookup, so they agree on which names are known; the cache builds
 * through it on a miss and keeps the result.
 */
#include "art/Models.h"

#include "art/CastleModels.h"
#include "art/UnitModels.h"

namespace outposts {

namespace {

struct Maker {
  std::string_view name;
  std::unique_ptr<Model> (*make)();
};
constexpr Maker kMakers[] = {
    {"model/knight", [] { return unitModel(FigureKind::Knight, false); }},
    {"model/spearman", [] { return unitModel(FigureKind::Spearman, false); }},
    {"model/archer", [] { return unitModel(FigureKind::Archer, false); }},
    {"model/axeman", [] { return unitModel(FigureKind::Axeman, false); }},
    {"model/enemy_knight", [] { return unitModel(FigureKind::Knight, true); }},
    {"model/enemy_spearman", [] { return unitModel(FigureKind::Spearman, true); }},
    {"model/enemy_archer", [] { return unitModel(FigureKind::Archer, true); }},
    {"model/enemy_axeman", [] { return unitModel(FigureKind::Axeman, true); }},
    {"model/wall", wallModel},
    {"model/tower", towerModel},
    {"model/gate", gateModel},
    {"model/arrow", arrowModel},
    {"model/marker", markerModel},
    {"model/stone", stoneModel},
};

const Maker* makerFor(std::string_view name) {
  for (const Maker& m : kMakers)
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace

std::unique_ptr<Model> buildModel(std::string_view name) {
  const Maker* m = makerFor(name);
  return m ? m->make() : nullptr;
}

bool modelExists(std::string_view name) { return makerFor(name) != nullptr; }

const Model* ModelCache::find(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second.get();
  std::unique_ptr<Model> model = buildModel(name);
  // A name that builds nothing is not stored, so asking for it again searches the table again.
  if (!model) return nullptr;
  // The map holds an owning pointer, so a later rehash leaves the model itself where it is and the
  // address handed out stays valid.
  return models_.emplace(name, std::move(model)).first->second.get();
}

}  // namespace outposts
