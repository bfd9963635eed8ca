/*
 * Drives a small battle scene for the tests of the HUD and the results panel. A Battle owns its
 * Game, opens a scene on a fresh referee state, and then moves only when a test runs frames,
 * presses a key or taps an object. finish() sets the end of the battle by hand, and later frames
 * let the panel react. Scene changes are collected in loads through the listener, while texts,
 * stored keys and advert requests are read back from the live game.
 */
#include "PresentationFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/BattlePresentation.h"
#include "scenes/SceneList.h"

namespace outposts::presentation {

namespace {

// The stores go in through the config because the game takes it when it is constructed; both
// pointers are moved, so the config owns them.
GameConfig withPrefs(std::unique_ptr<PrefStore> prefs, std::unique_ptr<ReplayShelf> replays = nullptr) {
  GameConfig config;
  config.prefs = std::move(prefs);
  config.replays = std::move(replays);
  return config;
}

}  // namespace

Battle::Battle() : Battle(makeMemoryPrefStore()) {}

Battle::Battle(std::unique_ptr<PrefStore> prefs) : Battle(std::move(prefs), nullptr) {}

Battle::Battle(std::unique_ptr<ReplayShelf> replays) : Battle(makeMemoryPrefStore(), std::move(replays)) {}

// The other constructors delegate here, so the menu scenes and the listener are set up whichever
// one a test uses.
Battle::Battle(std::unique_ptr<PrefStore> prefs, std::unique_ptr<ReplayShelf> replays)
    : game(withPrefs(std::move(prefs), std::move(replays))) {
  for (const char* menu : {"menu-c#", "levelSelection-c#", "levelselect2"}) game.scenes().add(menu, [](Game&) {});
  // The listener holds this object's address, so a Battle has to stay where it was built. The
  // scene loaded by open() is recorded too, which is why tests clear loads before a tap.
  game.setSceneListener([this](const std::string& name) { loads.push_back(name); });
}

void Battle::open(const std::string& scene) {
  // A second open() of a name reuses its builder. The builder keeps its own copy of the name
  // because it runs later, when the scene loads.
  if (game.scenes().indexOf(scene) < 0)
    game.scenes().add(scene, [scene](Game& g) {
      addTopDownCamera(g);
      addBattlePresentation(g, scene);
    });
  // Reset before the load, or a second battle would start with the finished state of the first.
  game.shared<gameManager::Shared>() = gameManager::Shared{};
  game.loadScene(scene);
  frame();
}

void Battle::finish(const Outcome& outcome) {
  auto& s = game.shared<gameManager::Shared>();
  s.GameIsFinished = true;
  s.winOrLose = outcome.result;
  s.gameFinishTime = outcome.seconds;
  s.unitDestroyed = outcome.unitDestroyed;
  s.unitLost = outcome.unitLost;
  s.baseCaptured = outcome.baseCaptured;
  s.baseLost = outcome.baseLost;
  s.successfullRetreat = outcome.successfullRetreat;
  game.shared<gameManager::ResultsFlag>().isActiveToSlideIn = true;
}

// At normal speed 1.3 s is about 78 frames.
void Battle::finishAndReveal(const Outcome& outcome) {
  finish(outcome);
  seconds(1.3);
}

void Battle::frame() {
  game.input().beginFrame();
  game.tick(kFrame);
}

void Battle::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

// Counts game time, so at the pause's time scale of 0.001 one second would take about 60000
// frames; use frames() there.
void Battle::seconds(double s) {
  const double end = game.clock().preciseTime() + s;
  while (game.clock().preciseTime() < end) frame();
}

void Battle::pressKey(Key key) {
  game.input().beginFrame();
  game.input().keyDown(key);
  game.tick(kFrame);
  game.input().beginFrame();
  game.input().keyUp(key);
  game.tick(kFrame);
}

// The touch lands on a screen point, not on the object itself, so whatever lies above it there
// takes the tap.
void Battle::tap(const std::string& objectName) {
  Object& target = object(objectName);
  const Collider* collider = target.get<Collider>();
  if (!collider) {
    ADD_FAILURE() << objectName << " has no collider";
    return;
  }
  const glm::vec2 point = *game.physics().worldToScreenPoint(collider->worldCenter());
  game.input().beginFrame();
  game.input().touchBegan(1, point);
  game.tick(kFrame);
  game.input().beginFrame();
  game.input().touchEnded(1, point);
  game.tick(kFrame);
}

Object& Battle::object(const std::string& name) {
  // Hidden objects count too: find() sees active ones only.
  for (const auto& o : game.objects())
    if (o->name() == name && !o->isRemoved()) return *o;
  // The failure names the object in the report; the throw is needed as well, since there is no
  // object to return a reference to.
  ADD_FAILURE() << "no object named " << name;
  throw std::runtime_error("no object named " + name);
}

const std::string& Battle::text(const std::string& name) { return object(name).get<TextMesh>()->text; }

// strtof reads the leading number and gives 0 when the text does not start with one.
float Battle::number(const std::string& name) { return std::strtof(text(name).c_str(), nullptr); }

std::vector<std::string> Battle::storedKeys() {
  std::vector<std::string> keys;
  for (const PrefEntry& e : game.prefs().list()) keys.push_back(e.key);
  return keys;
}

RecordingAdverts& Battle::adverts() { return dynamic_cast<RecordingAdverts&>(game.adverts()); }

size_t Battle::interstitials() {
  size_t n = 0;
  for (const std::string& r : adverts().requests) n += r == "interstitial";
  return n;
}

}  // namespace outposts::presentation
