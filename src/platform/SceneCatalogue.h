// SceneCatalogue: every scene the game can load, by name and by build position.
//
// Owned by Game; filled once at start-up (src/scenes/ registers the game's scenes). A
// scene's build function creates its objects; its check function, when given, is asked
// before the old scene is torn down, so a scene whose data is faulty is never half-loaded:
// the load is refused with the check's message and the player stays where they were.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

class Game;

struct SceneDefinition {
  std::string name;
  std::function<void(Game&)> build;
  std::function<std::string(Game&)> check;  // "" when the scene can be built
};

class SceneCatalogue {
 public:
  // Appends a scene at the next build position. Names are unique.
  void add(std::string name, std::function<void(Game&)> build,
           std::function<std::string(Game&)> check = {});
  const SceneDefinition* find(std::string_view name) const;
  int indexOf(std::string_view name) const;  // -1 when absent
  const SceneDefinition* at(int index) const;  // null when out of range
  int size() const { return static_cast<int>(scenes_.size()); }
  const std::vector<SceneDefinition>& all() const { return scenes_; }

 private:
  std::vector<SceneDefinition> scenes_;
};

}  // namespace outposts
