// A conquest battle scene reduced to what the HUD and the results panel need: the top-down
// camera and addBattlePresentation(), with the referee's battle state set by hand. The menu
// scenes the buttons lead to are empty scenes, so a test sees which one was loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/gameManager.h"
#include "platform/Game.h"
#include "platform/Services.h"

namespace outposts::presentation {

constexpr double kFrame = 1.0 / 60.0;

struct Outcome {
  std::string result = "WIN";
  float seconds = 45.0f;
  int32_t unitDestroyed = 0;
  int32_t unitLost = 0;
  int32_t baseCaptured = 0;
  int32_t baseLost = 0;
  int32_t successfullRetreat = 0;
};

class Battle {
 public:
  Battle();
  explicit Battle(std::unique_ptr<PrefStore> prefs);  // the game's store (a memory one for Battle())
  explicit Battle(std::unique_ptr<ReplayShelf> replays);  // the game's shelf of replays, a memory store

  Battle(std::unique_ptr<PrefStore> prefs, std::unique_ptr<ReplayShelf> replays);

  Game game;
  std::vector<std::string> loads;  // every scene change, in order

  // Registers `scene` (once) and loads it; after this one frame has run.
  void open(const std::string& scene);
  // The referee's end of the battle: the result, the finish time, the statistics, and the
  // results panel's flag.
  void finish(const Outcome& outcome);
  // finish() and frames until the panel's reveal is over.
  void finishAndReveal(const Outcome& outcome);

  void frame();
  void frames(int count);
  void seconds(double s);  // frames until at least `s` of game time have passed
  void pressKey(Key key);   // down in one frame, up in the next
  // A touch that begins in one frame and ends in the next, over the named object's collider.
  void tap(const std::string& objectName);

  Object& object(const std::string& name);  // fails the test when absent
  const std::string& text(const std::string& name);
  float number(const std::string& name);  // a text read as a number
  std::vector<std::string> storedKeys();
  RecordingAdverts& adverts();
  size_t interstitials();
};

}  // namespace outposts::presentation
