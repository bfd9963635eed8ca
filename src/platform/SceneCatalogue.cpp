/*
 * Keeps loadable scenes and refused names in two separate lists, each searched from the front,
 * with every lookup by name or position ending in an index, a pointer or a message.
 */
#include "platform/SceneCatalogue.h"

#include <cassert>

#include "platform/Log.h"

namespace outposts {

void SceneCatalogue::add(std::string name, std::function<void(Game&)> build,
                         std::function<std::string(Game&)> check) {
  // Lookups stop at the first match, so a second scene of the same name could be reached only by
  // its index.
  assert(indexOf(name) < 0 && "a scene of that name is already in the catalogue");
  scenes_.push_back(SceneDefinition{std::move(name), std::move(build), std::move(check)});
}

int SceneCatalogue::indexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// An unknown name gives -1, which at() turns into null.
const SceneDefinition* SceneCatalogue::find(std::string_view name) const { return at(indexOf(name)); }

const SceneDefinition* SceneCatalogue::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  // Points into the vector, so a later add() may leave it dangling.
  return &scenes_[static_cast<size_t>(index)];
}

void SceneCatalogue::refuse(std::string name, std::string why) {
  // Must come before the move below, which empties `why`.
  if (log_) log_->write(why);
  refused_.push_back(RefusedScene{std::move(name), std::move(why)});
}

const RefusedScene* SceneCatalogue::findRefused(std::string_view name) const {
  for (const RefusedScene& r : refused_)
    if (r.name == name) return &r;
  return nullptr;
}

std::string SceneCatalogue::whyMissing(std::string_view name) const {
  // The catalogue is asked first: a name both added and refused counts as present.
  if (indexOf(name) >= 0) return "";
  if (const RefusedScene* r = findRefused(name)) return "the scene \"" + r->name + "\" is missing: " + r->why;
  return "no scene named \"" + std::string(name) + "\"";
}

std::string SceneCatalogue::checkScene(Game& game, std::string_view name) const {
  const SceneDefinition* scene = find(name);
  // Calling an empty std::function would throw, hence the test of `check`.
  return scene && scene->check ? scene->check(game) : "";
}

}  // namespace outposts
