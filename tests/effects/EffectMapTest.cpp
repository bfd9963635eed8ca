// The effects that the conquest maps and their column template carry.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "effects/CloudMover.h"
#include "effects/DeleteParticles.h"
#include "effects/FXCreator.h"
#include "effects/FxSoundPlayer.h"
#include "effects/troopAudioManager.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/SceneCatalogue.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using effects_test::recording;
using effects_test::runFor;

constexpr double kFrame = 1.0 / 60.0;
const std::string kFixtures = OUTPOSTS_TEST_DIR "/scenes/maps";
const std::string kGameMaps = OUTPOSTS_ASSET_DIR "/maps";

// Gives null both when the map has no such object and when the object lacks the component, so
// callers need a single check.
FXCreator* cloudMakerOf(Game& game) {
  Object* holder = game.find("FXCreator");
  return holder ? holder->get<FXCreator>() : nullptr;
}

// Walks through the game's own maps rather than the test fixtures, so a newly added map without a
// cloud maker fails here under its own name.
TEST(EffectMapTest, EveryConquestMapOfTheGameHasItsCloudMaker) {
  Game game;
  registerMapScenes(game.scenes(), kGameMaps);
  // An empty or misplaced map folder would otherwise let the loop pass without having looked at
  // anything.
  ASSERT_GT(game.scenes().size(), 0);
  for (int i = 0; i < game.scenes().size(); ++i) {
    const std::string name = game.scenes().at(i)->name;
    SCOPED_TRACE(name);
    game.loadScene(name);
    // The load is given a frame to take effect; the check of the active scene then proves that the
    // map inspected is the one asked for.
    game.tick(kFrame);
    ASSERT_EQ(game.activeSceneName(), name);
    FXCreator* maker = cloudMakerOf(game);
    ASSERT_NE(maker, nullptr);
    EXPECT_FLOAT_EQ(maker->cloudFxCreationChance, 0.3f);
    // Asserted before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(maker->cloudFX.size(), 1u);
    EXPECT_TRUE(maker->cloudFX.front());
  }
}

TEST(EffectMapTest, CloudsAreLightAndDriftAboveTheBasesAndTheirCounters) {
  Game game;
  registerMapScenes(game.scenes(), kFixtures);
  game.loadScene("fixture-two-bases");
  game.tick(kFrame);
  FXCreator* maker = cloudMakerOf(game);
  ASSERT_NE(maker, nullptr);

  // The cloud is made by hand from the map's own prefab, since the maker itself creates clouds by
  // chance and a test cannot wait for one.
  Object& cloud = game.instantiate(maker->cloudFX.front(), FXCreator::kRightStart);
  EXPECT_NE(cloud.get<CloudMover>(), nullptr);
  const Renderer* look = cloud.get<Renderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->material.mainTexture, "fx/cloud");
  // Zero would make the cloud invisible and pass the upper limit, so both ends of the range are
  // checked.
  EXPECT_GT(look->material.color.a, 0.0f);
  EXPECT_LE(look->material.color.a, 0.4f) << "counters must stay readable through a cloud";

  // Two measures are needed: against the base's own picture the sorting order decides, while the
  // children are compared by height.
  for (Object* base : game.findAllWithTag("Base")) {
    const Renderer* baseLook = base->get<Renderer>();
    ASSERT_NE(baseLook, nullptr);
    EXPECT_GT(look->sortingOrder, baseLook->sortingOrder);
    for (Object* child : base->children()) EXPECT_GT(cloud.position().y, child->position().y) << child->name();
  }
}

// Instantiates the template alone, without a map or a launch, to check what every column made from
// it starts with.
TEST(EffectMapTest, ColumnTemplateCarriesItsSound) {
  Game game;
  Object& column = game.instantiate(makeColumnTemplate(), glm::vec3(0.0f));
  EXPECT_NE(column.get<AudioSource>(), nullptr);
  const troopAudioManager* sound = column.get<troopAudioManager>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->tauntArray, std::vector<std::string>{"cry"});
  EXPECT_EQ(sound->defaultTankSfx, std::vector<std::string>{"tank"});
  EXPECT_EQ(sound->defaultPlaneSfx, std::vector<std::string>{"plane"});
  // The list has a single entry, so the draw at creation can give nothing else, whatever the seed.
  EXPECT_EQ(sound->currentSfx, "cry");
}

// The capture's sounds (a base won, a base lost) are the battle feedback's: the burst itself
// is silent (BattleFeedbackTest).
TEST(EffectMapTest, RetreatEffectPlaysItsSoundAndTheCaptureBurstNone) {
  // Pointers to members let one loop body read either effect from the same column template.
  const struct {
    const char* what;
    Prefab troopMover::*effect;
    const char* sound;  // null: none
  } cases[] = {{"capture", &troopMover::baseCaptureFx, nullptr}, {"retreat", &troopMover::retreatFX, "retreat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    Object& column = game.instantiate(makeColumnTemplate(), glm::vec3(0.0f));
    const Prefab effect = column.get<troopMover>()->*c.effect;  // a copy: the column goes
    // The column leaves before the effect is made, and a frame passes, so that the effect stands
    // alone in the game while it is listened to.
    game.remove(column);
    game.tick(kFrame);
    Object& fx = game.instantiate(effect, glm::vec3(0.0f));
    const std::string name = fx.name();
    if (c.sound) {
      ASSERT_NE(fx.get<AudioSource>(), nullptr);
      ASSERT_NE(fx.get<FxSoundPlayer>(), nullptr);
    }
    runFor(game, 0.5, kFrame);
    size_t heard = 0, any = 0;
    for (const auto& e : recording(game).events) {
      // The test for a null sound comes first, because comparing a string with a null pointer is
      // undefined. For the capture burst this counter therefore stays at zero.
      heard += c.sound && e.kind == "oneshot" && e.clip == c.sound && e.object == name;
      any += e.object == name;
    }
    EXPECT_EQ(heard, c.sound ? 1u : 0u);
    // Equal counts mean that the effect asked for nothing besides its expected one-shot; for the
    // capture burst both are zero, which makes it silent.
    EXPECT_EQ(any, heard);
  }
}

// A battle that runs long enough hears its columns: every column launched on the map
// makes one request of the playback, and none of them is a cry unless the player sent it.
TEST(EffectMapTest, ColumnsOnAMapSoundAsTheirSideAllows) {
  Game game;
  registerMapScenes(game.scenes(), kFixtures);
  game.loadScene("fixture-two-bases");
  game.tick(kFrame);
  std::vector<Object*> bases = game.findAllWithTag("Base");
  // With exactly two bases, the one that is not the enemy's must be the target chosen below.
  ASSERT_EQ(bases.size(), 2u);
  baseManager* enemy = nullptr;
  for (Object* b : bases)
    if (b->get<baseManager>()->baseAlliance == baseSide::enemy) enemy = b->get<baseManager>();
  ASSERT_NE(enemy, nullptr);
  Object* target = bases[0] == &enemy->object() ? bases[1] : bases[0];
  // Launched by hand with the base's own troops prefab, so the test covers what the map really
  // carries instead of a template made by the test.
  troopMover* mover = launchColumn(game, enemy->troops, enemy->object(), *target, troopSide::enemy, 3);
  ASSERT_NE(mover, nullptr);
  const std::string name = mover->object().name();
  // Thirty frames, so a request repeated on every frame or after a short while would show in the
  // count.
  runFor(game, 0.5, kFrame);
  int plays = 0;
  for (const auto& e : recording(game).events)
    if (e.object == name) {
      ++plays;
      EXPECT_EQ(e.kind, "play");
      EXPECT_EQ(e.clip, "tank");
      EXPECT_FLOAT_EQ(e.volume, 0.5f);
    }
  // Counted by the column's name, so other columns sent out on the map meanwhile do not disturb
  // it.
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace outposts
