// SceneWalk: visits every component of a built scene — of its objects, of the templates
// they hold, and of the templates those hold — each with where it was found, for the tests
// that check every name a scene uses (sounds, pictures, models) is one the art layer makes.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Game.h"

namespace outposts {

class SceneWalk {
 public:
  // `where` is the path of the object ("Manager/Buttons"), then " -> template \"NAME\"" and
  // the path inside it for each template followed.
  using Visit = std::function<void(const Component& component, const std::string& where)>;

  // Template copies are made under an inactive holder object of `game`, so they neither
  // wake nor run.
  SceneWalk(Game& game, Visit visit);
  // Walks every object of the game as it stands.
  void scene();

 private:
  void object(const Object& o, const std::string& where, int depth);
  void copy(const Prefab& prefab, const std::string& where, int depth);
  void walkTree(const Object& o, const std::string& where, int depth);
  void templates(const Component& c, const std::string& at, int depth);

  Game& game_;
  Object& holder_;
  Visit visit_;
};

// Builds each scene of the catalogue in a fresh Game, runs its first frame, and hands it
// over; `scene` is its name. False (after a gtest failure) when a scene did not load.
bool forEachBuiltScene(const std::function<void(Game& game, const std::string& scene)>& each);

}  // namespace outposts
