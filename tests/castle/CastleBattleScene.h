// A castle battle scene built in code for the tests of the battle manager, the roster, the
// cameras and the settings menu: the top-down camera, the battle ground, the "Manager"
// object with Manager and CharacterManager, every panel and display they look for by name,
// and castle parts of both sides. Interface elements catch the pointer only where a test
// asks for them (the "Interface strip" along the screen's bottom edge, the "Bomb button" at
// its right end), so clicks on the field reach the world.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "CastleFixture.h"
#include "castle/CharacterManager.h"
#include "castle/Manager.h"
#include "platform/Game.h"
#include "platform/Services.h"

namespace outposts::castletest {

// Frames of exactly 1/16 s: sums of them are exact in float, so "time equals T" happens.
constexpr double kStep = 0.0625;

struct SceneSetup {
  std::string name = "castle test";
  bool destroyCastle = true;
  int killEnemies = 0;
  int timeSeconds = 0;
  std::vector<float> playerCastle{500.0f};  // lives of each part
  std::vector<float> enemyCastle{300.0f};
  bool mobile = false;  // an object named "Mobile" with the touch scheme
  bool highlightSelectedButton = true;
  // Roster: prices; every entry is a player unit template of lives 100 and damage 12.5.
  std::vector<int> prices{100, 250};
  // Where units may be placed; without one, anywhere on the ground.
  std::optional<PlacementZone> placementZone;
};

class CastleBattle {
 public:
  explicit CastleBattle(SceneSetup setup = {});

  Game game;
  SceneSetup setup;

  // Registers the scene (once) under setup.name and loads it; one frame has run after it.
  void open();
  // startGame() and frames until the start panel's fade is over.
  void startAndFade();

  void frame(double seconds = kStep);
  void frames(int count, double seconds = kStep);
  void runSeconds(double seconds);

  // A primary press in one frame and its release in the next, at a world point of the
  // ground (or at a screen point).
  void clickWorld(glm::vec3 at);
  void clickScreen(glm::vec2 point);
  // A primary press and its release in one frame, as a quick mouse or a touch screen that
  // reports both at once gives them.
  void quickClickScreen(glm::vec2 point);
  // Mouse down at `from`, moved to `to` in the next frame, released in the frame after.
  void dragScreen(glm::vec2 from, glm::vec2 to);
  glm::vec2 screenOf(glm::vec3 world);
  // A screen point over the interface strip that still sees the battle ground below it.
  glm::vec2 interfacePoint() const { return {640.0f, 10.0f}; }
  // The middle of the "Bomb button", at the strip's right end.
  glm::vec2 bombButtonPoint() const { return {1230.0f, 20.0f}; }

  Manager& manager();
  CharacterManager& roster();
  ManagerState& battle() { return game.shared<ManagerState>(); }
  CharacterState& command() { return game.shared<CharacterState>(); }
  Object& object(const std::string& name);  // fails the test when absent (or switched off)
  bool showing(const std::string& name);    // an object of that name, switched on
  std::string text(const std::string& name);  // the first UIText on it or under it
  size_t interstitials();
  size_t count(const std::string& tag) { return game.findAllWithTag(tag).size(); }

  Object& addEnemy(glm::vec3 at, castlefixture::UnitStats stats = {});
  Object& addKnight(glm::vec3 at, castlefixture::UnitStats stats = {});

 private:
  Object* lookup(const std::string& name);
};

}  // namespace outposts::castletest
