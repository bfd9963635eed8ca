// A shipped castle level played in a test: the game's scenes registered from the source
// tree's data, the level opened on a screen of a chosen size and started, and the player's
// mouse, touches and keys, each frame 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts::shippedcastle {

constexpr double kFrame = 1.0 / 60.0;

class ShippedCastle {
 public:
  explicit ShippedCastle(int width = 1280, int height = 720, float density = 1.0f) {
    game.screen().width = width;
    game.screen().height = height;
    game.screen().dpiScale = density;
    registerScenes(game, shippedData());
  }

  // Loads the level, clicks Start and lets the start panel fade out. A level with a
  // tutorial must have it seen already.
  void open(const std::string& scene) {
    game.loadScene(scene);
    frame();
    ASSERT_EQ(game.activeSceneName(), scene);
    click("Start button");
    frames(150);
    ASSERT_TRUE(showing("Game panel"));
  }
  void frame() {
    game.tick(kFrame);
    game.input().beginFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool showing(const std::string& name) {
    const Object* o = game.find(name);
    return o && o->activeInHierarchy();
  }
  Object& object(const std::string& name) {
    Object* o = game.find(name);
    if (!o) ADD_FAILURE() << name << " is not in the scene";
    return o ? *o : game.createObject("missing " + name);
  }
  Rect rectOf(const std::string& name) {
    const UIRect* r = object(name).get<UIRect>();
    return r ? r->screenRect() : Rect{};
  }
  void clickAt(glm::vec2 p) {
    game.input().mouseMoved(p);
    game.input().mouseButtonDown(MouseButton::Primary);
    frame();
    game.input().mouseButtonUp(MouseButton::Primary);
    frame();
  }
  void click(const std::string& name) {
    ASSERT_TRUE(showing(name)) << name << " is not there to click";
    clickAt(rectOf(name).center());
  }
  void key(Key k) {
    game.input().keyDown(k);
    frame();
    game.input().keyUp(k);
    frame();
  }

  Game game;
};

}  // namespace outposts::shippedcastle
