/*
 * Builds a game with its scenes registered and drives it in steps of kFrame for the tests. Every
 * driving method keeps one order: begin the input frame, feed that frame's input, then tick the
 * game, so that the tick sees the input. The scene listener is set in the constructor and goes on
 * filling the visited list, so a test that counts changes after a start clears the list first.
 */
#include "FrontEndHarness.h"

#include <gtest/gtest.h>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Script.h"
#include "scenes/SceneList.h"

namespace outposts::frontend_test {

Harness::Harness(const DataFolder& data) {
  registerScenes(game, data);
  for (int level = 1; level <= 18; ++level) {
    const std::string name = "scene" + std::to_string(level);
    if (game.scenes().indexOf(name) < 0) game.scenes().add(name, [](Game&) {});
  }
  game.setSceneListener([this](const std::string& name) { visited.push_back(name); });
}

void Harness::start(const std::string& scene) {
  game.loadScene(scene);
  game.input().beginFrame();
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneName(), scene);
}

std::string Harness::play(const std::string& script) {
  ScriptParseResult parsed = parseScript(script);
  if (!parsed.ok) return parsed.error;
  ScriptPlayer::Hooks hooks;
  hooks.screenPointOf = [this](const std::string& name) -> std::optional<glm::vec2> {
    Object* object = game.find(name);
    if (!object) return std::nullopt;
    // The tap aims at the centre of a collider on the object or below it; an object without one
    // has no screen point.
    auto* collider = object->getInChildren<Collider>();
    if (!collider) return std::nullopt;
    return game.physics().worldToScreenPoint(collider->worldCenter());
  };
  hooks.activeSceneName = [this] { return game.activeSceneName(); };
  ScriptPlayer player(std::move(parsed.commands), hooks);
  while (!game.quitRequested()) {
    game.input().beginFrame();
    ScriptPlayer::Status status = player.step(game.input(), static_cast<float>(kFrame));
    if (status == ScriptPlayer::Status::Failed) return player.error();
    // Leaves before the tick, so the step that ends the script advances no further frame.
    if (status != ScriptPlayer::Status::Running) break;
    game.tick(kFrame);
  }
  return "";
}

void Harness::frames(int count) {
  for (int i = 0; i < count; ++i) {
    game.input().beginFrame();
    game.tick(kFrame);
  }
}

void Harness::holdKey(Key key, int count) {
  for (int i = 0; i < count; ++i) {
    game.input().beginFrame();
    // The key goes down once, in the first frame, and stays down until the release after the loop.
    if (i == 0) game.input().keyDown(key);
    game.tick(kFrame);
  }
  game.input().beginFrame();
  game.input().keyUp(key);
  game.tick(kFrame);
}

float Harness::planeHeight() {
  Object* plane = game.find("LoadingPlane");
  return plane ? plane->position().y : -1000.0f;
}

float Harness::planeAlpha() {
  Object* plane = game.find("LoadingPlane");
  return plane ? plane->get<Renderer>()->material.color.a : -1.0f;
}

}  // namespace outposts::frontend_test
