// SceneCatalogue: every scene the game can load, by name and by build position.
//
// Owned by Game; filled once at start-up (src/scenes/ registers the game's scenes). A
// scene's build function creates its objects; its check function, when given, is asked
// before the old scene is torn down, so a scene whose data is faulty is never half-loaded:
// the load is refused with the check's message and the player stays where they were.
//
// A scene whose file is faulty when the catalogue is filled is not added but refused: its
// first fault goes to the log at once, and whyMissing() gives it to whoever asks for the
// scene by name (`outposts sim --scene`, a menu's button), so nothing vanishes unexplained.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

class Game;
class Log;

// A scene left out: the name it would have had and the fault that kept it out.
struct RefusedScene {
  std::string name;
  std::string why;  // "FILE: ENTRY: what is wrong"
};

struct SceneDefinition {
  std::string name;
  std::function<void(Game&)> build;
  std::function<std::string(Game&)> check;  // "" when the scene can be built
};

class SceneCatalogue {
 public:
  // `log` (the owning Game's) receives the faults of refused scenes; null keeps them only.
  explicit SceneCatalogue(Log* log = nullptr) : log_(log) {}

  // Appends a scene at the next build position. Names are unique.
  void add(std::string name, std::function<void(Game&)> build,
           std::function<std::string(Game&)> check = {});
  const SceneDefinition* find(std::string_view name) const;
  int indexOf(std::string_view name) const;  // -1 when absent
  const SceneDefinition* at(int index) const;  // null when out of range
  int size() const { return static_cast<int>(scenes_.size()); }
  const std::vector<SceneDefinition>& all() const { return scenes_; }

  // Leaves the scene `name` out for the fault `why`, which is written to the log.
  void refuse(std::string name, std::string why);
  const std::vector<RefusedScene>& refused() const { return refused_; }
  const RefusedScene* findRefused(std::string_view name) const;  // null when not refused
  // Why a scene cannot be asked for by `name`: "" when it is in the catalogue; else the
  // fault of its refused file, or that no scene has that name.
  std::string whyMissing(std::string_view name) const;
  // The fault the check of the scene `name` finds now (its file read again); "" when the
  // scene has no check, passes it, or is not in the catalogue.
  std::string checkScene(Game& game, std::string_view name) const;

 private:
  std::vector<SceneDefinition> scenes_;
  std::vector<RefusedScene> refused_;
  Log* log_ = nullptr;
};

}  // namespace outposts
