// The commanders of a map: read from the file, built by the loader, and the maps the game
// ships (the campaign, the endless map, the skirmishes and the self-playing demo).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/baseManager.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "commanders/endlessManager.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "commanders/sirenPlaneManager.h"
#include "commanders/waveCircleManager.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "scenes/MapFile.h"
#include "scenes/MapLoader.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One tick of game time; 60 of these make a second, which is how the loops below turn seconds into
// frames.
constexpr double kFrame = 1.0 / 60.0;

// Player and enemy on the left and right, an outlander base in the middle that reaches both.
json smallMap() {
  // Tests edit this JSON before loading it, so the order of the bases matters: bases[1] is node 2,
  // the outlander one. Each pair of nodes is joined in both directions, giving six paths, and a
  // path's last waypoint is the position of its target base. A base that is moved or added here
  // needs its reach lists and paths changed too.
  return json::parse(R"({
    "scene": "t",
    "bases": [
      { "node": 1, "side": "player", "position": [-5, 0], "capacity": 30, "population": 10, "reach": [2, 3] },
      { "node": 2, "side": "outlander", "position": [0, 2], "capacity": 30, "population": 25, "reach": [1, 3] },
      { "node": 3, "side": "enemy", "position": [5, 0], "capacity": 30, "population": 10, "reach": [1, 2] }
    ],
    "paths": [
      { "from": 1, "to": 2, "waypoints": [[-3, 2], [0, 2]] },
      { "from": 1, "to": 3, "waypoints": [[0, -2], [5, 0]] },
      { "from": 2, "to": 1, "waypoints": [[-3, 2], [-5, 0]] },
      { "from": 2, "to": 3, "waypoints": [[3, 2], [5, 0]] },
      { "from": 3, "to": 1, "waypoints": [[0, -2], [-5, 0]] },
      { "from": 3, "to": 2, "waypoints": [[3, 2], [0, 2]] }
    ]
  })");
}

// Goes through text and parseMap rather than building the scene from the JSON directly, so each
// loader test covers the reader as well. The first tick is already done on return, and tests look
// at the objects after it.
void loadMap(Game& game, const json& map) {
  std::string text = map.dump();
  // The text is captured by value because the builder is stored in the game and must not refer to
  // a local of this function.
  game.scenes().add("t", [text](Game& g) { buildMapScene(g, parseMap(text, "t.json")); });
  game.loadScene("t");
  game.tick(kFrame);
}

// Gives the place of the object in the game's list, or the size of the list when it is not there.
size_t indexOf(const Game& game, const Object* object) {
  for (size_t i = 0; i < game.objects().size(); ++i)
    if (game.objects()[i].get() == object) return i;
  return game.objects().size();
}

// Takes the first object in list order that carries the component and gives null when there is
// none, so tests use it for presence and absence alike. Inactive objects are found too: the
// switched-off outlander commander is read through it.
template <class C>
C* the(Game& game) {
  for (const auto& object : game.objects())
    if (C* c = object->get<C>()) return c;
  return nullptr;
}

TEST(MapCommandersLoader, TheFileSetsTheCommandersAndTheirTemplates) {
  json map = smallMap();
  // The values differ from the defaults checked in the next test (period 3 against 5, start delay
  // 45 against 60, cooldown 30 against 20), so a setting the loader dropped would show up here.
  map["commanders"] = json::parse(R"({"enemy": {"period": 3, "wildSelectionChance": 0.25, "useNewWave": true,
                                      "waveStartDelay": 45, "waveCooldown": 30, "waves": [7, 10, 12]},
                                      "outlanders": {"period": 6, "wildSelectionChance": 0.5},
                                      "endless": {"numberOfWaves": 4}})");
  Game game;
  loadMap(game, map);
  enemyMastermind* enemy = the<enemyMastermind>(game);
  ASSERT_NE(enemy, nullptr);
  EXPECT_FLOAT_EQ(enemy->checkPeriod, 3.0f);
  EXPECT_FLOAT_EQ(enemy->chanceForWildSelection, 0.25f);
  EXPECT_TRUE(enemy->useNewWave);
  EXPECT_EQ(enemy->newWaveStartSleep, 45);
  EXPECT_EQ(enemy->waveSendCooldownDelay, 30);
  EXPECT_EQ(enemy->wavesPower, (std::vector<int32_t>{7, 10, 12}));
  // One flag for each entry of waves, all still unset after the first tick.
  EXPECT_EQ(enemy->wavesSendFlag, (std::vector<bool>{false, false, false}));
  // Comes from the endless block, not from the length of waves: the file gives 4 there and lists
  // only three waves.
  EXPECT_EQ(enemy->numberOfWaves, 4);
  EXPECT_EQ(enemy->shared().totalBasesInTheScene.size(), 3u) << "created after the bases";

  outlanderMastermind* outlanders = the<outlanderMastermind>(game);
  ASSERT_NE(outlanders, nullptr);
  EXPECT_FLOAT_EQ(outlanders->checkPeriod, 6.0f);
  EXPECT_FLOAT_EQ(outlanders->chanceForWildSelection, 0.5f);
  EXPECT_TRUE(outlanders->outlanderIsInTheScene) << "the map has an outlander base";
  EXPECT_TRUE(outlanders->object().activeSelf());
  EXPECT_EQ(outlanders->totalBasesInTheScene.size(), 3u);

  // The templates build what the wave code looks for.
  ASSERT_TRUE(enemy->troops);
  // The templates are instantiated by hand, so the test need not wait for a wave to begin. The
  // assertion before each one stops the test if the template was left unset.
  Object& column = game.instantiate(enemy->troops, {0.0f, 0.0f, 0.0f});
  EXPECT_NE(column.get<troopMover>(), nullptr);
  ASSERT_TRUE(enemy->waveCircle);
  Object& ring = game.instantiate(enemy->waveCircle, {0.0f, 0.0f, 0.0f});
  EXPECT_NE(ring.get<waveCircleManager>(), nullptr);
  EXPECT_NE(ring.get<Renderer>(), nullptr);
  ASSERT_TRUE(enemy->sirenPlane);
  Object& siren = game.instantiate(enemy->sirenPlane, {0.0f, 1.0f, 0.0f});
  ASSERT_NE(siren.get<sirenPlaneManager>(), nullptr);
  EXPECT_FALSE(siren.get<sirenPlaneManager>()->sirenSfx.empty());
  ASSERT_NE(siren.getInChildren<Renderer>(), nullptr);
  EXPECT_EQ(siren.getInChildren<Renderer>()->material.mainTexture, "fx/siren");

  // The endless counter points at the commander and at its own 3D text.
  endlessManager* endless = the<endlessManager>(game);
  ASSERT_NE(endless, nullptr);
  EXPECT_EQ(endless->enemyAI.get(), &enemy->object());
  ASSERT_NE(endless->wave3dText.get(), nullptr);
  // Gives the counter another frame to write its text before it is read.
  game.tick(kFrame);
  EXPECT_EQ(endless->wave3dText->get<TextMesh>()->text, "4 Wave to go");
}

TEST(MapCommandersLoader, WithoutSettingsTheCommandersTakeTheirDefaults) {
  json map = smallMap();
  // Turns the only outlander base neutral and keeps the three bases and their paths, so the map
  // stays whole but has nothing for the outlanders to command.
  map["bases"][1]["side"] = "neutral";
  Game game;
  loadMap(game, map);
  enemyMastermind* enemy = the<enemyMastermind>(game);
  ASSERT_NE(enemy, nullptr) << "every map has an enemy commander";
  EXPECT_FLOAT_EQ(enemy->checkPeriod, 5.0f);
  EXPECT_FLOAT_EQ(enemy->chanceForWildSelection, 0.1f);
  EXPECT_FALSE(enemy->useNewWave);
  EXPECT_EQ(enemy->newWaveStartSleep, 60);
  EXPECT_EQ(enemy->waveSendCooldownDelay, 20);
  EXPECT_TRUE(enemy->wavesPower.empty());
  EXPECT_EQ(enemy->numberOfWaves, 1);
  outlanderMastermind* outlanders = the<outlanderMastermind>(game);
  ASSERT_NE(outlanders, nullptr);
  EXPECT_FALSE(outlanders->outlanderIsInTheScene) << "no outlander base";
  // The commander is still created without an outlander base, only inactive, and its settings can
  // be read as usual.
  EXPECT_FALSE(outlanders->object().activeSelf());
  EXPECT_FLOAT_EQ(outlanders->checkPeriod, 4.0f);
  EXPECT_FLOAT_EQ(outlanders->chanceForWildSelection, 0.2f);
  // Unlike the two commanders, the endless counter and the bot player exist only when the file
  // asks for them.
  EXPECT_EQ(the<endlessManager>(game), nullptr);
  EXPECT_EQ(the<botPlayer>(game), nullptr);
}

// The run with the commander on is the control: it shows that a column would have appeared in this
// time, so its absence in the other run means something.
TEST(MapCommandersLoader, OutlandersSwitchedOffNeverMove) {
  // The same map with the outlander commander on and off: on, its strong base attacks.
  for (bool enabled : {true, false}) {
    json map = smallMap();
    // Indexing a key that is missing creates it, so the commanders block need not be in the small
    // map.
    map["commanders"]["outlanders"]["enabled"] = enabled;
    map["commanders"]["enemy"]["period"] = 600;  // keep the enemy out of it
    Game game;
    loadMap(game, map);
    bool outlanderColumn = false;
    // 60 * 20 ticks are 20 s of game time, in which the outlanders' default period of 4 fits
    // several times and the enemy's 600 does not fit once.
    for (int frame = 0; frame < 60 * 20; ++frame) {
      game.tick(kFrame);
      // Looked at after each tick and remembered, since a column may be gone again before the run
      // ends.
      for (Object* o : game.findAllWithTag("Troop"))
        if (const troopMover* m = o->get<troopMover>(); m && m->troopAlliance == troopSide::outlander)
          outlanderColumn = true;
    }
    EXPECT_EQ(outlanderColumn, enabled) << (enabled ? "on" : "off");
    // Here the map does have an outlander base, so it is the setting alone that makes the
    // commander inactive.
    EXPECT_EQ(the<outlanderMastermind>(game)->object().activeSelf(), enabled);
  }
}

// Holds the loader to an order: the bot's object must stand earlier in the game's object list than
// the touch manager's. Keep this when moving the code that creates either of them.
TEST(MapCommandersLoader, TheBotPlayerComesBeforeTheCommandInput) {
  json map = smallMap();
  map["commanders"]["player"] = {{"bot", true}, {"thinkPeriod", 0.5}};
  Game game;
  loadMap(game, map);
  botPlayer* bot = the<botPlayer>(game);
  ASSERT_NE(bot, nullptr);
  EXPECT_FLOAT_EQ(bot->thinkPeriod, 0.5f);
  globalTouchManager* input = the<globalTouchManager>(game);
  ASSERT_NE(input, nullptr);
  EXPECT_LT(indexOf(game, &bot->object()), indexOf(game, &input->object()));
}

// --- The shipped maps ------------------------------------------------------------------

struct ShippedMap {
  std::string file;
  // Kept whole, faults included, so that a map that cannot be read fails a test with its reason
  // instead of being left out.
  MapReadResult read;
};

// Reads the directory anew on each call, without subdirectories. The order of the entries is
// unspecified, so callers must not rely on it and find maps by scene name.
std::vector<ShippedMap> shippedMaps() {
  std::vector<ShippedMap> maps;
  for (const auto& entry : fs::directory_iterator(OUTPOSTS_ASSET_DIR "/maps"))
    if (entry.path().extension() == ".json")
      maps.push_back({entry.path().filename().string(),
                      readMapFile(entry.path().string(), entry.path().filename().string())});
  return maps;
}

TEST(ShippedMaps, EachLoadsWithItsBasesAndCommandersAndFitsTheScreen) {
  std::vector<ShippedMap> maps = shippedMaps();
  // The maps named in the next test add up to this: eight campaign levels, four skirmishes, the
  // endless map and the demo. It also keeps the loop from passing on an empty directory.
  ASSERT_GE(maps.size(), 14u);
  for (const ShippedMap& m : maps) {
    SCOPED_TRACE(m.file);
    // The message is evaluated only on failure, so front() is not called for a map that was read
    // without faults.
    ASSERT_TRUE(m.read.ok()) << m.read.faults.front();
    const std::vector<MapBase>& bases = m.read.map.bases;
    for (size_t i = 0; i < bases.size(); ++i) {
      // A base's disc must be on the screen whole, below the clock, and apart from the others.
      EXPECT_LE(std::abs(bases[i].position.x), 8.0f) << "node " << bases[i].node;
      EXPECT_LE(std::abs(bases[i].position.y), 4.2f) << "node " << bases[i].node;
      // Starting at i + 1 compares each pair once and no base with itself; 14 bases make 91 pairs.
      for (size_t j = i + 1; j < bases.size(); ++j)
        EXPECT_GE(glm::distance(bases[i].position, bases[j].position), 1.8f)
            << "nodes " << bases[i].node << " and " << bases[j].node;
    }
    // A fresh game for each map, loaded by the scene name its file gives, so this also checks that
    // the scene is registered under that name.
    Game game;
    registerScenes(game, shippedData());
    game.loadScene(m.read.map.scene);
    game.tick(kFrame);
    ASSERT_EQ(game.activeSceneName(), m.read.map.scene);
    EXPECT_EQ(game.findAllWithTag("Base").size(), bases.size());
    EXPECT_NE(the<enemyMastermind>(game), nullptr);
    EXPECT_EQ(the<endlessManager>(game) != nullptr, m.read.map.commanders.endless.has_value());
  }
}

TEST(ShippedMaps, TheCampaignGrowsFromFiveToFourteenBases) {
  std::map<std::string, MapData> byScene;
  // Copied, because the vector being walked lives only as long as the loop.
  for (ShippedMap& m : shippedMaps()) byScene[m.read.map.scene] = m.read.map;
  size_t previous = 0;
  for (int level = 11; level <= 18; ++level) {
    const std::string scene = "scene" + std::to_string(level);
    // Must come before the lookup below, as operator[] would insert an empty map for a missing
    // scene.
    ASSERT_TRUE(byScene.count(scene)) << scene;
    const MapData& map = byScene[scene];
    // Neighbouring levels may have the same number of bases, but none may have fewer than the one
    // before; the two ends are pinned to 5 and 14 after the loop.
    EXPECT_GE(map.bases.size(), previous) << scene;
    previous = map.bases.size();
    // Levels 11 to 13 must be without outlanders and 14 to 18 with them.
    EXPECT_EQ(map.outlandersEnabled(), level >= 14) << scene;
  }
  EXPECT_EQ(byScene["scene11"].bases.size(), 5u);
  EXPECT_EQ(byScene["scene18"].bases.size(), 14u);
  EXPECT_TRUE(byScene["scene18"].commanders.enemy.useNewWave);
  for (int level = 1; level <= 4; ++level) EXPECT_TRUE(byScene.count("sceneTwo" + std::to_string(level))) << level;
  ASSERT_TRUE(byScene.count("endless-01"));
  ASSERT_TRUE(byScene["endless-01"].commanders.endless.has_value());
  EXPECT_TRUE(byScene["endless-01"].commanders.enemy.useNewWave);
  // The loader takes the two numbers independently, so a shipped endless map has to keep its count
  // equal to the length of its wave list.
  EXPECT_EQ(byScene["endless-01"].commanders.endless->numberOfWaves,
            static_cast<int32_t>(byScene["endless-01"].commanders.enemy.waves.size()));
  ASSERT_TRUE(byScene.count("Multiplayer demo"));
  EXPECT_TRUE(byScene["Multiplayer demo"].commanders.playerBot.has_value());
}

TEST(ShippedMaps, TheDemoPlaysItselfToAnEnd) {
  Game game;
  registerScenes(game, shippedData());
  game.loadScene("Multiplayer demo");
  game.tick(kFrame);
  ASSERT_EQ(game.activeSceneName(), "Multiplayer demo");
  // A reference, so the loop condition sees the referee's state change from frame to frame.
  const auto& state = game.shared<gameManager::Shared>();
  bool playerColumn = false;
  // Bounded by game time, not real time: 600 s is about 36000 ticks at most.
  while (!state.GameIsFinished && game.clock().timeSinceLevelLoad() < 600.0f) {
    game.input().beginFrame();  // no one touches the screen
    game.tick(kFrame);
    if (!playerColumn)
      for (Object* o : game.findAllWithTag("Troop"))
        if (const troopMover* m = o->get<troopMover>(); m && m->troopAlliance == troopSide::player) playerColumn = true;
    // Gives up early when the bot has sent nothing by 120 s, rather than playing out the other
    // 480.
    if (game.clock().timeSinceLevelLoad() > 120.0f && !playerColumn) break;
  }
  EXPECT_TRUE(playerColumn) << "the bot sent nothing in the first 120 s";
  // Ties the player's columns to the bot, as no touch was fed in.
  EXPECT_GT(the<botPlayer>(game)->bot().ordersPlaced(), 0);
  EXPECT_TRUE(state.GameIsFinished) << "still playing after 600 s";
}

}  // namespace
}  // namespace outposts
