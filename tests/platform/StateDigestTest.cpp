// The state digest: it moves when any one of its ingredients moves and with nothing else,
// it is the same for two runs of a shipped battle from one seed and not for another seed,
// and its value for a fixed scene is committed, so a build that digests differently fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/InputEvents.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

// A parent with a renderer, a child with a text, a camera: one of each ingredient.
struct Fixture {
  Game game;
  Object* camera;
  Object* parent;
  Object* child;
  Renderer* renderer;
  TextMesh* text;

  Fixture() {
    camera = &game.createObject("Camera");
    camera->add<Camera>().orthographic = true;
    camera->setLocalPosition({0.0f, 10.0f, 0.0f});
    parent = &game.createObject("Base");
    parent->setTag("Base");
    parent->setLocalPosition({1.0f, 0.2f, -3.0f});
    parent->setLocalScale({2.0f, 2.0f, 2.0f});
    renderer = &parent->add<Renderer>();
    renderer->material.color = Color::fromBytes(40, 90, 200);
    child = &game.createObject("Counter", parent);
    child->setLocalPosition({0.0f, 0.5f, 0.0f});
    text = &child->add<TextMesh>();
    text->text = "12";
    game.tick(kFrameTime);
  }
};

float nextUp(float value) { return std::nextafter(value, 1e9f); }

TEST(StateDigest, MovesWithEachIngredientAlone) {
  using Change = std::function<void(Fixture&)>;
  struct Case {
    const char* what;
    Change change;
  };
  const Case cases[] = {
      {"an object's name", [](Fixture& f) { f.child->setName("Counter2"); }},
      {"a name moved between neighbours", [](Fixture& f) { f.parent->setName("Bas"); f.child->setName("eCounter"); }},
      {"a tag", [](Fixture& f) { f.child->setTag("Troop"); }},
      {"an object switched off", [](Fixture& f) { f.child->setActive(false); }},
      {"a parent switched off", [](Fixture& f) { f.parent->setActive(false); }},
      {"a position by one step of a float", [](Fixture& f) {
         glm::vec3 p = f.parent->localPosition();
         p.z = nextUp(p.z);
         f.parent->setLocalPosition(p);
       }},
      {"-0 for 0", [](Fixture& f) { f.camera->setLocalPosition({-0.0f, 10.0f, 0.0f}); }},
      {"a turn", [](Fixture& f) { f.child->rotate({0.0f, 1.0f, 0.0f}, 0.01f); }},
      {"a scale", [](Fixture& f) { f.child->setLocalScale({1.0f, nextUp(1.0f), 1.0f}); }},
      {"a renderer switched off", [](Fixture& f) { f.renderer->setEnabled(false); }},
      {"a renderer hidden", [](Fixture& f) { f.renderer->visible = false; }},
      {"a colour", [](Fixture& f) { f.renderer->material.color.a = 0.5f; }},
      {"a text", [](Fixture& f) { f.text->text = "13"; }},
      {"a text grown by an empty end", [](Fixture& f) { f.text->text = std::string("12\0", 3); }},
      {"a random draw", [](Fixture& f) { f.game.random().nextBits(); }},
      {"a frame at time scale 0", [](Fixture& f) {
         f.game.clock().setTimeScale(0.0f);
         f.game.tick(kFrameTime);
         f.game.clock().setTimeScale(1.0f);
       }},
      {"a frame", [](Fixture& f) { f.game.tick(kFrameTime); }},
      {"the time scale", [](Fixture& f) { f.game.clock().setTimeScale(2.0f); }},
      {"an object more", [](Fixture& f) { f.game.createObject(""); }},
      {"a renderer more", [](Fixture& f) { f.child->add<Renderer>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    const uint64_t before = stateDigest(f.game);
    EXPECT_EQ(stateDigest(f.game), before) << "reading it changes nothing";
    c.change(f);
    EXPECT_NE(stateDigest(f.game), before);
  }
}

TEST(StateDigest, StaysWithWhatIsNoIngredient) {
  using Change = std::function<void(Fixture&)>;
  struct Case {
    const char* what;
    Change change;
  };
  const Case cases[] = {
      {"a log line", [](Fixture& f) { f.game.log("There is no way!"); }},
      {"input", [](Fixture& f) {
         f.game.input().mouseMoved({3.0f, 4.0f});
         f.game.input().keyDown(Key::Space);
       }},
      {"the screen", [](Fixture& f) { f.game.screen().width = 720; }},
      {"a stored preference", [](Fixture& f) { f.game.prefs().setInt("camera", 1); }},
      {"a mesh's name", [](Fixture& f) { f.renderer->mesh = "disc"; }},
      {"a texture and its offset", [](Fixture& f) {
         f.renderer->material.mainTexture = "water";
         f.renderer->material.textureOffset = {0.5f, 0.0f};
       }},
      {"a text's size", [](Fixture& f) { f.text->characterSize = 3.0f; }},
      {"the camera's lens", [](Fixture& f) { Camera::main(f.game)->orthographicSize = 7.0f; }},
      {"a position set to what it was", [](Fixture& f) { f.parent->setLocalPosition(f.parent->localPosition()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    const uint64_t before = stateDigest(f.game);
    c.change(f);
    EXPECT_EQ(stateDigest(f.game), before);
  }
  // Two games built alike digest alike, though every object lives at another address.
  Fixture a, b;
  EXPECT_EQ(stateDigest(a.game), stateDigest(b.game));
}

// One screen's objects (a HUD, a pause page) are not of the battle: two peers that show
// them otherwise digest alike, and the objects under them count for nothing either.
TEST(StateDigest, LeavesOutWhatIsOneScreens) {
  Fixture plain, shown;
  Object& hud = shown.game.createObject("HUD");
  hud.setPerScreen(true);
  Object& page = shown.game.createObject("pauseHolder", &hud);
  Renderer& look = page.add<Renderer>();
  TextMesh& title = page.add<TextMesh>();
  title.text = "Paused";
  plain.game.tick(kFrameTime);
  shown.game.tick(kFrameTime);
  const uint64_t battle = stateDigest(plain.game);
  EXPECT_EQ(stateDigest(shown.game), battle) << "a screen's objects are not counted";

  hud.setLocalPosition({8.88f, 0.0f, 5.14f});
  page.setActive(false);
  look.material.color.a = 0.5f;
  title.text = "Resume";
  shown.game.createObject("button", &page);
  EXPECT_EQ(stateDigest(shown.game), battle) << "nor is anything done to them";

  shown.child->setPerScreen(true);
  EXPECT_NE(stateDigest(shown.game), battle) << "an object of the battle marked as one screen's leaves the digest";
}

// The committed value: a change of what goes in, of its order or of the folding shows
// here, and so does a build or machine that computes a transform differently.
TEST(StateDigest, OfTheFixtureIsTheCommittedValue) {
  Fixture f;
  for (int i = 0; i < 30; ++i) {
    f.parent->rotate({0.0f, 1.0f, 0.0f}, 7.5f);
    f.game.tick(kFrameTime);
  }
  EXPECT_EQ(stateDigest(f.game), 0x51f3ba480a3f899dull) << std::hex << stateDigest(f.game);
}

// The digest after every second of play of a shipped scene from a seed.
std::vector<uint64_t> digestsOf(const std::string& scene, uint64_t seed, int seconds) {
  GameConfig config;
  config.seed = seed;
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.loadScene(scene);
  std::vector<uint64_t> digests;
  for (int frame = 1; frame <= seconds * 60; ++frame) {
    game.input().beginFrame();
    game.tick(kFrameTime);
    if (frame % 60 == 0) digests.push_back(stateDigest(game));
  }
  EXPECT_EQ(game.activeSceneName(), scene);
  return digests;
}

TEST(StateDigest, IsTheSameForTwoRunsOfOneSeedAndNotForAnother) {
  for (const std::string scene : {"scene18", "scene5"}) {
    SCOPED_TRACE(scene);
    const std::vector<uint64_t> first = digestsOf(scene, 7, 10);
    EXPECT_EQ(digestsOf(scene, 7, 10), first);
    const std::vector<uint64_t> other = digestsOf(scene, 8, 10);
    ASSERT_EQ(other.size(), first.size());
    for (size_t s = 0; s < first.size(); ++s) EXPECT_NE(other[s], first[s]) << "second " << s + 1;
  }
}

}  // namespace
}  // namespace outposts
