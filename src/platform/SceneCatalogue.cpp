#include "platform/SceneCatalogue.h"

#include <cassert>

namespace outposts {

void SceneCatalogue::add(std::string name, std::function<void(Game&)> build,
                         std::function<std::string(Game&)> check) {
  assert(indexOf(name) < 0 && "a scene of that name is already in the catalogue");
  scenes_.push_back(SceneDefinition{std::move(name), std::move(build), std::move(check)});
}

int SceneCatalogue::indexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const SceneDefinition* SceneCatalogue::find(std::string_view name) const { return at(indexOf(name)); }

const SceneDefinition* SceneCatalogue::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &scenes_[static_cast<size_t>(index)];
}

}  // namespace outposts
