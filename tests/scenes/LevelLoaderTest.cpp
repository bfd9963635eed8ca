// The castle level loader: the objects the battle components look for, the levels in the
// catalogue, every shipped level, and a headless start of the first level.
#include "scenes/LevelLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/ValidateCommand.h"
#include "castle/CharacterManager.h"
#include "castle/EnemySpawner.h"
#include "castle/Manager.h"
#include "castle/Castle.h"
#include "castle/Character.h"
#include "platform/UI.h"
#include "castle/CamController.h"
#include "castle/Joystick.h"
#include "scenes/CastleOverlays.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Script.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

// Sixty frames make one second, and the loop counts below rest on that: 300 frames are 5 s, 60 * 9
// are 9 s.
constexpr double kFrame = 1.0 / 60.0;
const std::string kLevels = OUTPOSTS_ASSET_DIR "/levels";

// A folder of the running test's own under the temporary directory: the tests run side by
// side (ctest -j), and two of them writing level files into one folder read each other's
// half-written files.
std::string testFolder(const std::string& name) {
  // GoogleTest gives null here when no test is running, so this folder name can be asked for only
  // from a test or its SetUp, not from a global's initialiser.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name together are unique, so the folder is too: "levels-broken" in the test of
  // a refused level becomes "levels-broken-LevelLoaderTest-ALevelWithAFaultIsRefusedAtLoad".
  return testing::TempDir() + "/" + name + "-" + test->test_suite_name() + "-" + test->name();
}

// One frame without new input. Tests that send touches or play a script write the two calls out
// themselves, because their input goes between beginFrame and tick.
void frame(Game& game) {
  game.input().beginFrame();
  game.tick(kFrame);
}

// Gives each test a fresh Game that knows the shipped scenes but has none loaded yet; a test loads
// what it needs.
class LevelLoaderTest : public testing::Test {
 protected:
  void SetUp() override { registerScenes(game, shippedData()); }
  // Asks for the scene and runs the one frame in which the change takes place.
  void load(const std::string& scene) {
    game.loadScene(scene);
    frame(game);
    // A refused scene leaves the former one active, so the name has to be compared. An ASSERT in a
    // helper returns from the helper alone; the calling test goes on after it.
    ASSERT_EQ(game.activeSceneName(), scene);
  }
  Game game;
};

// Fixes the levels' places in the scene list: they follow one another without gaps and scene11
// comes straight after. With scene1 at index f, scene2 is at f + 1, scene10 at f + 9 and scene11
// at f + 10.
TEST_F(LevelLoaderTest, LevelsTakeTheirPlaceBetweenTheLevelListAndTheConquestBattles) {
  const int first = game.scenes().indexOf("scene1");
  ASSERT_GT(first, game.scenes().indexOf("levelselect"));
  for (int n = 2; n <= 10; ++n) EXPECT_EQ(game.scenes().indexOf("scene" + std::to_string(n)), first + n - 1);
  EXPECT_EQ(game.scenes().indexOf("scene11"), first + 10);
}

// The battle components find their objects by name and tag, so a renamed object breaks them
// without any compile error; this test holds the names in place.
TEST_F(LevelLoaderTest, TheSceneHoldsWhatTheComponentsLookFor) {
  load("scene1");
  // Reads the same file a second time, so the counts below are compared with the level's own data
  // and not with fixed numbers.
  LevelReadResult read = readLevelFile(kLevels + "/scene1.json", "scene1.json");
  ASSERT_TRUE(read.ok());
  for (const char* name : {"Manager", "Start panel", "Start button", "Mission briefing", "Game over panel",
                           "Victory panel", "Game panel", "Mission", "Mission text", "Character panel",
                           "Character buttons", "Show/hide units", "Show/hide minimap", "Amount of units label",
                           "Player castle strength text", "Enemy castle strength text", "Player castle strength bar",
                           "Enemy castle strength bar", "Character selection button", "gold text", "Loading bar",
                           "Bomb button", "Bomb range", "target", "Settings", "Battle ground", "Minimap view"}) {
    // Walks all objects instead of calling find, which passes over hidden ones: the game panel is
    // among the names and is still hidden while the start panel shows.
    bool found = false;
    for (const auto& o : game.objects()) found = found || o->name() == name;
    EXPECT_TRUE(found) << name;
  }
  Camera* camera = Camera::main(game);
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->orthographic);
  EXPECT_NE(camera->object().get<CamController>(), nullptr);
  // The tags are compared by count, so each entry of the file must give exactly one tagged object.
  EXPECT_EQ(game.findAllWithTag("Player Castle").size(), read.level.playerCastle.size());
  EXPECT_EQ(game.findAllWithTag("Enemy Castle").size(), read.level.enemyCastle.size());
  EXPECT_EQ(game.findAllWithTag("Enemy spawn position").size(), read.level.spawnPoints.size());
  for (Object* part : game.findAllWithTag("Enemy Castle")) {
    ASSERT_NE(part->get<Castle>(), nullptr);
    EXPECT_TRUE(part->get<Castle>()->fracture) << part->name();
    // rfind from position 0 matches only at the very start, so this asks whether the mesh name
    // begins with "model/".
    EXPECT_EQ(part->getInChildren<Renderer>()->mesh.rfind("model/", 0), 0u) << part->name();
  }
  Object* ground = game.findWithTag("Battle ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->get<Renderer>()->material.mainTexture, "castle/ground");
  EXPECT_TRUE(game.navigation().hasMesh());
  Object* manager = game.find("Manager");
  ASSERT_NE(manager, nullptr);
  const CharacterManager& roster = *manager->get<CharacterManager>();
  // An ASSERT, since the first troop and its button are indexed further down.
  ASSERT_EQ(roster.troops.size(), read.level.roster.size());
  ASSERT_TRUE(roster.characterList) << "found while the game panel still showed";
  ASSERT_EQ(roster.characterList->children().size(), read.level.roster.size()) << "one button a unit";
  // The expected caption is made by the same function as the real one, so this checks that the
  // first button got the first roster entry's numbers, not how the caption is worded.
  EXPECT_EQ(roster.characterList->children()[0]->getInChildren<UIText>()->text,
            CharacterManager::buttonText(read.level.roster[0].price, read.level.roster[0].damage,
                                         read.level.roster[0].lives));
  EXPECT_EQ(game.find("Mission briefing")->get<UIText>()->text, read.level.missionText);
  EXPECT_EQ(game.clock().timeScale(), 0.0f) << "the start panel holds the game";
  EXPECT_TRUE(game.find("Start panel")->activeSelf());
}

// Builds one unit for both sides. The side decides tag, model and the castle to attack, while
// speed, distances and bounty stay as given.
TEST_F(LevelLoaderTest, AUnitTemplateCarriesItsNumbersAndModel) {
  // Fields not set below keep their defaults; those set have values that differ from each other,
  // so a mix-up, say of stopping distance 9 and attack distance 13, would show.
  LevelUnit u;
  u.unit = UnitKind::archer;
  u.speed = 4.5f;
  u.stoppingDistance = 9.0f;
  u.attackDistance = 13.0f;
  u.bounty = 7;
  for (bool player : {true, false}) {
    Object& o = game.instantiate(makeUnitTemplate(u, player), {0.0f, 0.0f, 0.0f});
    // The player's units carry the tag "Knight" whatever their kind; here it is an archer.
    EXPECT_EQ(o.tag(), player ? "Knight" : "Enemy");
    EXPECT_EQ(o.get<Renderer>()->mesh, player ? "model/archer" : "model/enemy_archer");
    EXPECT_FLOAT_EQ(o.get<NavAgent>()->speed, 4.5f);
    EXPECT_FLOAT_EQ(o.get<NavAgent>()->stoppingDistance, 9.0f);
    Character& c = *o.get<Character>();
    // The attack distance of the level file ends up in minAttackDistance, the stopping distance in
    // the agent.
    EXPECT_FLOAT_EQ(c.minAttackDistance, 13.0f);
    EXPECT_EQ(c.addGold, 7);
    EXPECT_EQ(c.attackCastleTag, player ? "Enemy Castle" : "Player Castle");
  }
}

TEST_F(LevelLoaderTest, EveryShippedLevelValidatesAndLoads) {
  std::ostringstream out, err;
  std::vector<std::string> files;
  for (int n = 1; n <= 10; ++n) files.push_back(kLevels + "/scene" + std::to_string(n) + ".json");
  // The validate command writes its fault lines to out, so a failure prints which level is wrong
  // and why.
  EXPECT_EQ(runValidateCommand(files, shippedData(), out, err), 0) << out.str();
  // All ten are loaded into the same Game in turn, so each level also has to replace the one
  // before it.
  for (int n = 1; n <= 10; ++n) {
    load("scene" + std::to_string(n));
    EXPECT_NE(game.find("Enemy spawner")->get<EnemySpawner>(), nullptr);
    EXPECT_FALSE(game.findAllWithTag("Enemy Castle").empty());
  }
}

// A level file can change after the scenes were registered. It is read again at load, and when it
// has a fault the scene that was active stays.
TEST_F(LevelLoaderTest, ALevelWithAFaultIsRefusedAtLoad) {
  const std::string dir = testFolder("levels-broken");
  std::filesystem::create_directories(dir);
  // A good file lies in the folder while the scenes are registered; the faulty text comes only
  // later, so the refusal is the load's and not the registration's.
  std::filesystem::copy_file(kLevels + "/scene1.json", dir + "/scene1.json",
                             std::filesystem::copy_options::overwrite_existing);
  // A Game of its own, because the fixture's already has a scene1, the shipped one.
  Game own;
  // An empty scene to fall back on: still being in it afterwards is the proof of the refusal.
  own.scenes().add("start", [](Game&) {});
  registerLevelScenes(own.scenes(), dir);
  own.loadScene("start");
  frame(own);
  // The stream is a temporary, so the file is closed and written out at the end of this statement,
  // before the load reads it. Opening it this way also empties the good copy.
  std::ofstream(dir + "/scene1.json") << "{\"scene\": \"scene1\"}";
  own.loadScene("scene1");
  frame(own);
  EXPECT_EQ(own.activeSceneName(), "start");
}

// A number too large for a double is a fault of its own: nlohmann reports it with another
// exception than a syntax error, and it must end as a logged refusal like any other fault.
TEST_F(LevelLoaderTest, ALevelChangedToHoldANumberOutOfRangeIsRefusedAtLoad) {
  const std::string dir = testFolder("levels-out-of-range");
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kLevels + "/scene1.json", dir + "/scene1.json",
                             std::filesystem::copy_options::overwrite_existing);
  Game own;
  own.scenes().add("start", [](Game&) {});
  registerLevelScenes(own.scenes(), dir);
  own.loadScene("start");
  frame(own);
  // 400 nines are far beyond the largest double, about 1.8e308. On the third line the brace is at
  // column 15, the quoted killEnemies takes 16 to 28, then come a colon and a space, so the number
  // starts at 31, the column the log must name.
  std::ofstream(dir + "/scene1.json") << "{\n  \"scene\": \"scene1\",\n  \"missions\": {\"killEnemies\": " +
                                             std::string(400, '9') + "}\n}";
  own.loadScene("scene1");
  // The load happens inside the frame, so an exception that the loader let through would come out
  // here.
  ASSERT_NO_THROW(frame(own));
  EXPECT_EQ(own.activeSceneName(), "start");
  EXPECT_TRUE(own.log().contains(
      "Scene \"scene1\" cannot be loaded: scene1.json: line 3, column 31: number out of range"));
}

TEST_F(LevelLoaderTest, ATapOnStartLetsTheGameRunAndTheGoldRises) {
  load("scene2");  // scene1 opens with its tutorial, whose pages catch the tap first
  // Eight seconds take in the incomes at 1 s and 6 s, while the next, at 11 s, stays out of reach.
  ScriptParseResult script = parseScript("tap Start button\nwait 8\n");
  ASSERT_TRUE(script.ok);
  ScriptPlayer player(script.commands, scriptHooksFor(game));
  frame(game);
  // Read before the script starts, because what is measured is the rise and not the level's
  // starting gold.
  const int startGold = game.shared<CharacterState>().gold;
  // The cap of 540 frames, 9 s, is a second more than the script waits, so a script that hangs
  // ends the loop instead of the test run.
  for (int i = 0; i < 60 * 9 && player.status() == ScriptPlayer::Status::Running; ++i) {
    game.input().beginFrame();
    // The step stands between beginFrame and tick, so the tap it makes belongs to the frame that
    // tick then plays.
    player.step(game.input(), static_cast<float>(kFrame));
    game.tick(kFrame);
  }
  ASSERT_NE(player.status(), ScriptPlayer::Status::Failed) << player.error();
  EXPECT_EQ(game.clock().timeScale(), 1.0f);
  // The button still exists; find gives null because it is switched off.
  EXPECT_FALSE(game.find("Start button")) << "the start controls are switched off";
  // +100 at 1 s and every 5 s: two incomes within 8 s, less any unit placed (none here).
  EXPECT_EQ(game.shared<CharacterState>().gold, startGold + 2 * CharacterManager::kIncome);
}

// Checks where each part's own position falls on the 1280 by 720 screen, not its whole outline, so
// a tower may still reach over the edge. Only the first and the last level are looked at.
TEST_F(LevelLoaderTest, TheCameraSeesBothCastles) {
  for (const char* scene : {"scene1", "scene10"}) {
    load(scene);
    for (const char* tag : {"Player Castle", "Enemy Castle"})
      for (Object* part : game.findAllWithTag(tag)) {
        std::optional<glm::vec2> at = game.physics().worldToScreenPoint(part->position());
        // The result is dereferenced below; a position without a screen point has to stop the test
        // here.
        ASSERT_TRUE(at.has_value()) << scene << " " << part->name();
        EXPECT_GT(at->x, 0.0f) << scene << " " << part->name();
        EXPECT_LT(at->x, 1280.0f) << scene << " " << part->name();
        EXPECT_GT(at->y, 0.0f) << scene << " " << part->name();
        EXPECT_LT(at->y, 720.0f) << scene << " " << part->name();
      }
  }
}

// A standing castle part blocks the way; once broken it must open it, or units would go on walking
// round an empty spot.
TEST_F(LevelLoaderTest, ABrokenPartIsCutOutOfTheNavigationMeshNoMore) {
  load("scene1");
  const size_t parts = game.findAllWithTag("Player Castle").size() + game.findAllWithTag("Enemy Castle").size();
  // Equality shows that the castle parts are the only obstacles at the start, so the count minus
  // one below can only mean the broken part.
  ASSERT_EQ(game.navigation().source().obstacles.size(), parts);
  // Sets the lives directly instead of fighting the part down; the part has to notice it by
  // itself.
  game.findAllWithTag("Enemy Castle").front()->get<Castle>()->lives = 0.0f;
  // Two frames, to let the broken part leave and the navigation take in the change.
  frame(game);
  frame(game);
  EXPECT_EQ(game.navigation().source().obstacles.size(), parts - 1);
  EXPECT_TRUE(game.navigation().hasMesh());
}

// Each level asks more than the one before: enemies no weaker and no slower to come, an
// enemy castle no weaker.
TEST(LevelLadder, EveryLevelIsHarderThanTheOneBefore) {
  // Adds up one field over all the units, the field chosen by member pointer. Sums are compared,
  // so a single enemy may be weaker than before when the others make up for it: lives of 90, 80
  // and 110 count as 280.
  auto strength = [](const std::vector<LevelUnit>& units, float LevelUnit::*field) {
    float sum = 0.0f;
    for (const LevelUnit& u : units) sum += u.*field;
    return sum;
  };
  auto castle = [](const std::vector<LevelCastlePart>& parts) {
    float sum = 0.0f;
    for (const LevelCastlePart& p : parts) sum += p.lives;
    return sum;
  };
  // Empty in the first round, which is why the comparisons start with the second level.
  LevelData before;
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "scene" + std::to_string(n) + ".json";
    LevelReadResult read = readLevelFile(kLevels + "/" + name, name);
    ASSERT_TRUE(read.ok()) << read.faults.front();
    const LevelData& l = read.level;
    // The scene named inside the file must match its file name.
    EXPECT_EQ(l.scene, "scene" + std::to_string(n));
    if (n > 1) {
      const float livesBefore = strength(before.enemies, &LevelUnit::lives);
      const float livesNow = strength(l.enemies, &LevelUnit::lives);
      const float damageBefore = strength(before.enemies, &LevelUnit::damage);
      const float damageNow = strength(l.enemies, &LevelUnit::damage);
      // Lives or damage has to grow strictly; the two checks after it let the other stay equal but
      // not fall. Lives up with the same damage passes, lives up with less damage fails.
      EXPECT_TRUE(livesNow > livesBefore || damageNow > damageBefore) << name << ": stronger enemies";
      EXPECT_GE(livesNow, livesBefore) << name;
      EXPECT_GE(damageNow, damageBefore) << name;
      // A shorter wait is the harder one, so the waits may only shrink or stay, while the counts
      // below may only grow or stay.
      EXPECT_LE(l.spawner.spawnWait, before.spawner.spawnWait) << name;
      EXPECT_LE(l.spawner.waveWait, before.spawner.waveWait) << name;
      EXPECT_GE(l.spawner.startEnemyCount, before.spawner.startEnemyCount) << name;
      EXPECT_GE(l.spawner.extraEnemiesPerWave, before.spawner.extraEnemiesPerWave) << name;
      EXPECT_GE(castle(l.enemyCastle), castle(before.enemyCastle)) << name;
    }
    // Comes last, since the checks above still need the former level.
    before = l;
  }
}

// A level as a touch level, in a folder of its own.
std::string touchLevelDir() {
  // Writes into the running test's own folder, so the shipped level stays as it is.
  const std::string dir = testFolder("levels-touch") + "/levels";
  std::filesystem::create_directories(dir);
  std::ifstream in(kLevels + "/scene1.json");
  nlohmann::json level = nlohmann::json::parse(in);
  level["touch"] = true;
  level.erase("tutorial");  // its pages would hold the time the touch tests play in
  // The temporary stream closes with the statement, so the file is complete before the caller
  // registers the folder.
  std::ofstream(dir + "/scene1.json") << level.dump(2);
  return dir;
}

// Holds a finger on a pan button for about half a second and measures the camera's way, then lets
// go and checks that it stops.
TEST(LevelTouch, APanButtonHeldMovesTheCameraAndTheDeployButtonIsThere) {
  Game game;
  registerLevelScenes(game.scenes(), touchLevelDir());
  game.loadScene("scene1");
  frame(game);
  ASSERT_NE(game.find("Mobile"), nullptr);
  EXPECT_EQ(game.find("Pan right"), nullptr) << "the touch buttons hide behind the start panel";
  // Starts the game through the manager rather than by a tap, so the test doesn't depend on the
  // start button.
  game.find("Manager")->get<Manager>()->startGame();
  // The game panel can be found only once it shows, after the start panel has faded; 300 frames
  // allow 5 s for it.
  for (int i = 0; i < 300 && !game.find("Game panel"); ++i) frame(game);
  frame(game);
  ASSERT_NE(game.find("Deploy units button"), nullptr);
  Object* pad = game.find("Pan right");
  ASSERT_NE(pad, nullptr);
  Object& camera = Camera::main(game)->object();
  // Place and direction are noted before the touch, since the movement is measured against them
  // afterwards.
  const glm::vec3 from = camera.position();
  const glm::vec3 right = camera.right();
  const Rect r = pad->get<UIRect>()->screenRect();
  const glm::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  // The touch is sent between beginFrame and tick and never sent again: the same finger stays down
  // through the next 30 frames until touchEnded with the same id.
  game.input().beginFrame();
  game.input().touchBegan(1, at);
  game.tick(kFrame);
  for (int i = 0; i < 30; ++i) frame(game);
  game.input().beginFrame();
  game.input().touchEnded(1, at);
  game.tick(kFrame);
  const glm::vec3 moved = camera.position() - from;
  // The dot product with the camera's right gives the distance moved to that side, whichever way
  // the camera faces in the level.
  EXPECT_GT(glm::dot(moved, right), 1.0f) << "the camera moved to its right";
  // Taken after the frame of the release; the exact comparison below then allows no gliding on.
  const glm::vec3 stopped = camera.position();
  for (int i = 0; i < 10; ++i) frame(game);
  EXPECT_EQ(camera.position(), stopped) << "released, it stays";
}

// Two rectangles overlap when they do so on both axes. The comparisons are strict, so rectangles
// that only share an edge do not count: one from 0 to 10 and one starting at 10 are clear of each
// other.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Climbs from an object to its parents and answers true when it meets root, also when the object
// is root itself. A null object gives false.
bool under(const Object* o, const Object& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// Two things in one battle: the joystick's ring lies on the screen and over no other control, and
// a drag on it pans the camera without reaching the field or the buttons.
TEST(LevelTouch, TheJoystickShowsWithTheTouchButtonsClearOfThemAndPansTheCamera) {
  Game game;
  registerLevelScenes(game.scenes(), touchLevelDir());
  game.loadScene("scene1");
  frame(game);
  ASSERT_NE(game.find("Mobile")->get<Joystick>(), nullptr);
  EXPECT_EQ(game.find("Joystick"), nullptr) << "hidden with the touch buttons behind the start panel";
  game.find("Manager")->get<Manager>()->startGame();
  for (int i = 0; i < 300 && !game.find("Game panel"); ++i) frame(game);
  frame(game);
  Object* ring = game.find("Joystick");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(game.find("Joystick knob"), nullptr);
  const Rect r = ring->get<UIRect>()->screenRect();
  EXPECT_GE(r.x, 0.0f);
  EXPECT_GE(r.y, 0.0f);
  EXPECT_LE(r.x + r.width, static_cast<float>(game.screen().width));
  EXPECT_LE(r.y + r.height, static_cast<float>(game.screen().height));
  // Counts the elements that were really compared, or the loop would also pass with nothing on the
  // screen.
  size_t others = 0;
  for (const auto& o : game.objects()) {
    const UIRect* e = o->get<UIRect>();
    // Leaves out what cannot take a touch just now, that is elements that are no raycast target,
    // switched off or hidden, and the joystick's own parts.
    if (!e || !e->raycastTarget || !e->enabled() || !o->activeInHierarchy() || under(o.get(), *ring)) continue;
    ++others;
    EXPECT_FALSE(overlap(r, e->screenRect())) << "the joystick lies over " << o->name();
  }
  EXPECT_GT(others, 10u) << "the battle's buttons were looked at";

  Object& camera = Camera::main(game)->object();
  // Noted before the drag, as the movement is measured from here along the direction the camera
  // had.
  const glm::vec3 from = camera.position();
  const glm::vec3 forward = camera.forward();
  const glm::vec2 centre = r.center();
  // Drags from the ring's centre straight up by the ring's whole height, so the pointer ends well
  // outside the ring. The script gets whole pixels, hence the casts.
  ScriptParseResult script = parseScript("drag " + std::to_string(static_cast<int>(centre.x)) + " " +
                                         std::to_string(static_cast<int>(centre.y)) + " " +
                                         std::to_string(static_cast<int>(centre.x)) + " " +
                                         std::to_string(static_cast<int>(centre.y + r.height)) + " 1\n");
  ASSERT_TRUE(script.ok) << script.error;
  ScriptPlayer player(script.commands, scriptHooksFor(game));
  // Two seconds of frames for a drag of one; the status check after the loop tells a finished
  // script from one cut off here.
  for (int i = 0; i < 120 && player.status() == ScriptPlayer::Status::Running; ++i) {
    game.input().beginFrame();
    player.step(game.input(), static_cast<float>(kFrame));
    game.tick(kFrame);
  }
  ASSERT_EQ(player.status(), ScriptPlayer::Status::Finished) << player.error();
  EXPECT_EQ(game.prefs().getInt("camera"), 1) << "the quarter-turn button's start";
  EXPECT_GT(glm::dot(camera.position() - from, forward), 1.0f) << "pushed up, the camera went ahead";
  EXPECT_TRUE(game.findAllWithTag("Knight").empty()) << "the drag placed no unit";
  EXPECT_EQ(game.find("Joystick knob")->get<UIRect>()->anchoredPosition, glm::vec2(0.0f)) << "released";
}

TEST_F(LevelLoaderTest, ADesktopLevelHasNoJoystick) {
  load("scene1");
  EXPECT_EQ(game.find("Mobile"), nullptr);
  // find passes over hidden objects, so all of them are walked to show that no joystick exists at
  // all, not even a hidden one.
  for (const auto& o : game.objects()) EXPECT_NE(o->name(), "Joystick");
}

// Covers both uses of the command: without arguments it takes the shipped folders, and with a file
// it chooses between level and map rules by the folder the file lies in.
TEST(LevelValidate, WithoutFilesEveryMapAndLevelIsCheckedAndAFileUnderLevelsIsALevel) {
  // Counted from the folders themselves, so the expected total grows by itself with each new map
  // or level.
  size_t files = 0;
  for (const char* dir : {"/maps", "/levels"})
    for (const auto& e : std::filesystem::directory_iterator(OUTPOSTS_ASSET_DIR + std::string(dir)))
      files += e.path().extension() == ".json";
  std::ostringstream out, err;
  EXPECT_EQ(runValidateCommand({}, shippedData(), out, err), 0) << out.str();
  // The summary goes to the error stream while fault lines go to out.
  EXPECT_EQ(err.str(), std::to_string(files) + " files, 0 faults\n");

  const std::string dir = testFolder("validate-rule");
  std::filesystem::create_directories(dir + "/levels");
  std::filesystem::create_directories(dir + "/other");
  // The same text goes into both folders, so only the folder can make the difference: read as a
  // level, "bases" is an unknown field; read as a map, it is known but must be a list.
  const std::string text = "{\"scene\": \"x\", \"bases\": 1}";
  for (const char* sub : {"/levels/a.json", "/other/a.json"}) std::ofstream(dir + sub) << text;
  struct Case {
    const char* file;
    const char* faultStart;  // of the first fault line after the file name
  };
  for (const Case& c : {Case{"/levels/a.json", ": level: unknown field \"bases\""},
                        Case{"/other/a.json", ": map: bases must be a list"}}) {
    std::ostringstream o, e;
    const std::string path = dir + c.file;
    // A single file with faults makes the command return 1, against 0 for the clean run above.
    EXPECT_EQ(runValidateCommand({path}, shippedData(), o, e), 1);
    // Compares only the start of the output, so further faults after the first may change freely.
    EXPECT_EQ(o.str().rfind(path + c.faultStart, 0), 0u) << o.str();
  }
}

// Runs the scene through the headless runner from options to report. The scene is expected before
// and after the tap, so the script must neither fail nor leave the level.
TEST(LevelHeadless, AScriptTapsStartInTheFirstLevel) {
  HeadlessOptions options;
  options.data = shippedData();
  options.scene = "scene1";
  options.prefsPath = ":memory:";
  options.scriptText = "expect-scene scene1\ntap Start button\nwait 2\nexpect-scene scene1\n";
  std::ostringstream out, err;
  EXPECT_EQ(runHeadless(options, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("scene: scene1"), std::string::npos) << out.str();
}

// Light enough against dark: the brightness of a colour as the eye weighs it.
float brightness(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Tells whether an object would draw something: active with its parents, its image or text enabled
// and not fully transparent, and a text not empty. With both an image and a text, the image
// decides; with neither, the answer is false. It does not look at whether something else covers
// it.
bool showsOnScreen(const Object& o) {
  if (!o.activeInHierarchy()) return false;
  if (const UIImage* image = o.get<UIImage>()) return image->enabled() && image->color.a > 0.0f;
  if (const UIText* text = o.get<UIText>()) return text->enabled() && text->color.a > 0.0f && !text->text.empty();
  return false;
}

// The difference is taken with its sign, so the texts must be lighter than the panel and not
// merely different. The weights add up to 1: white on a grey of 0.3 gives 0.7 and passes, a grey
// of 0.7 on it gives 0.4 and fails.
TEST_F(LevelLoaderTest, TheStartPanelTextsReadAgainstThePanel) {
  load("scene1");
  const Color back = game.find("Start panel")->get<UIImage>()->color;
  for (const char* name : {"Level title", "Mission briefing"}) {
    const UIText* text = game.find(name)->get<UIText>();
    EXPECT_GT(brightness(text->color) - brightness(back), 0.5f) << name;
  }
}

TEST_F(LevelLoaderTest, AfterStartTheBattleInterfaceShowsAndABoughtUnitStandsWithItsLivesBar) {
  load("scene2");  // scene1 opens with its tutorial
  ScriptParseResult started = parseScript("tap Start button\nwait 3\n");
  ASSERT_TRUE(started.ok);
  ScriptPlayer player(started.commands, scriptHooksFor(game));
  // Plays a script for at most 600 frames, 10 s. The ASSERT inside returns from the lambda alone,
  // so after a failure the test still runs on.
  auto play = [this](ScriptPlayer& p) {
    for (int i = 0; i < 60 * 10 && p.status() == ScriptPlayer::Status::Running; ++i) {
      game.input().beginFrame();
      p.step(game.input(), static_cast<float>(kFrame));
      game.tick(kFrame);
    }
    ASSERT_EQ(p.status(), ScriptPlayer::Status::Finished) << p.error();
  };
  play(player);

  const CharacterManager& roster = *game.find("Manager")->get<CharacterManager>();
  ASSERT_TRUE(roster.characterList);
  // The buttons stand in the order of the roster; the checks of their places and the purchase
  // below rely on it.
  const auto& buttons = roster.characterList->children();
  ASSERT_EQ(buttons.size(), roster.troops.size());
  const Rect row = game.find("Character panel")->get<UIRect>()->screenRect();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Object& b = *buttons[i];
    EXPECT_TRUE(showsOnScreen(b)) << "button " << i;
    const UIText* caption = b.getInChildren<UIText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(showsOnScreen(caption->object())) << "caption " << i;
    const Rect r = b.get<UIRect>()->screenRect();
    EXPECT_GE(r.x, row.x) << "button " << i << " inside the row";
    EXPECT_LE(r.x + r.width, row.x + row.width) << "button " << i << " inside the row";
    // Each button is compared with the one to its left, which is enough to keep the whole row
    // apart and in order.
    if (i > 0) {
      const Rect before = buttons[i - 1]->get<UIRect>()->screenRect();
      EXPECT_GE(r.x, before.x + before.width) << "button " << i << " beside, not over, the one before";
    }
  }
  Object* goldText = roster.goldText.get();
  ASSERT_NE(goldText, nullptr);
  EXPECT_TRUE(showsOnScreen(*goldText));
  EXPECT_EQ(goldText->get<UIText>()->text, std::to_string(game.shared<CharacterState>().gold));
  // The gold is judged against the image of its parent, the panel it stands on.
  EXPECT_GT(brightness(goldText->get<UIText>()->color) - brightness(goldText->parent()->get<UIImage>()->color), 0.5f)
      << "the gold reads against its panel";
  for (const char* name : {"Player castle strength bar", "Enemy castle strength bar", "Bomb button"})
    EXPECT_TRUE(showsOnScreen(*game.find(name))) << name;

  // Buy the second unit and put it on the middle of the field.
  ASSERT_GE(buttons.size(), 2u);
  // The middle of the field depends on the camera, so its pixel is asked for and not written down.
  const std::optional<glm::vec2> field = game.physics().worldToScreenPoint({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(field.has_value());
  const int goldBefore = game.shared<CharacterState>().gold;
  // Without enough gold the purchase would fail for a reason this test isn't about.
  ASSERT_GE(goldBefore, roster.troops[1].troopCosts);
  // The first click must choose troop 1, counted from 0, the second places it. The wait is kept
  // short for two reasons: the unit hardly walks away, and the battle, some 3 s old, stays before
  // the income at 6 s, so the gold falls by exactly the price.
  ScriptParseResult placing = parseScript("click 1\nclick " + std::to_string(static_cast<int>(field->x)) + " " +
                                          std::to_string(static_cast<int>(field->y)) + "\nwait 0.1\n");
  ASSERT_TRUE(placing.ok) << placing.error;
  ScriptPlayer placer(placing.commands, scriptHooksFor(game));
  play(placer);
  EXPECT_EQ(roster.selectedUnit, 1);
  const std::vector<Object*> units = game.findAllWithTag("Knight");
  // Exactly one unit, so the click that placed it did not place another.
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(game.shared<CharacterState>().gold, goldBefore - roster.troops[1].troopCosts);
  // Some room is left, as the pixel was cut to whole numbers and the unit may already have taken a
  // few steps.
  EXPECT_LT(glm::distance(units[0]->position(), glm::vec3(0.0f)), 3.0f);
  Object* bar = units[0]->findChild("Health bar");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->activeInHierarchy());
  const Renderer* look = bar->get<Renderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->mesh, "bar");
  // The horizontal texture scale is the share of lives left, 1 for an unhurt unit.
  EXPECT_FLOAT_EQ(look->material.textureScale.x, 1.0f);
  Character& unit = *units[0]->get<Character>();
  // A quarter of the lives must bring the bar to 0.25 within one frame.
  unit.lives *= 0.25f;
  frame(game);
  EXPECT_NEAR(look->material.textureScale.x, 0.25f, 1e-4f) << "the bar follows the lives";
}

// A copy of the first level, changed, as the only level of a folder of its own.
std::string changedLevelDir(const std::string& folder, const std::function<void(nlohmann::json&)>& change) {
  const std::string dir = testFolder(folder) + "/levels";
  std::filesystem::create_directories(dir);
  std::ifstream in(kLevels + "/scene1.json");
  nlohmann::json level = nlohmann::json::parse(in);
  // The change gets the whole level before it is written, so a test can add, replace or remove any
  // field.
  change(level);
  std::ofstream(dir + "/scene1.json") << level.dump(2);
  return dir;
}

// The tutorial written for the first level.
nlohmann::json firstLevelTutorial() {
  // Comes from the tests' own folder, not from the shipped level. at throws when the key is
  // missing, so a wrong file is noticed at once.
  std::ifstream in(OUTPOSTS_TEST_DIR "/scenes/tutorial/scene1-tutorial.json");
  return nlohmann::json::parse(in).at("tutorial");
}

// Puts in the tests' tutorial whatever the shipped level holds, so the pages expected below are
// the ones loaded.
std::string tutorialLevelDir() {
  return changedLevelDir("levels-tutorial", [](nlohmann::json& level) { level["tutorial"] = firstLevelTutorial(); });
}

// Starts each test in a level that has just opened on its first tutorial page, and offers the
// means to play scripts, to see which page shows and to measure game time.
class LevelTutorialTest : public testing::Test {
 protected:
  void SetUp() override {
    registerLevelScenes(game.scenes(), tutorialLevelDir());
    game.loadScene("scene1");
    frame(game);
    ASSERT_EQ(game.activeSceneName(), "scene1");
    // Taken after the loading frame; elapsed counts from here, so 0 means that game time has stood
    // still since.
    loaded = game.clock().time();
  }
  // Game time since the scene was built.
  float elapsed() { return game.clock().time() - loaded; }
  // Plays a script to its end, a frame at a time.
  void play(const std::string& text) {
    ScriptParseResult script = parseScript(text);
    ASSERT_TRUE(script.ok) << script.error;
    ScriptPlayer player(script.commands, scriptHooksFor(game));
    // At most 30 s of frames. A script that is still running then fails the check below just like
    // one that went wrong.
    for (int i = 0; i < 60 * 30 && player.status() == ScriptPlayer::Status::Running; ++i) {
      game.input().beginFrame();
      player.step(game.input(), static_cast<float>(kFrame));
      game.tick(kFrame);
    }
    ASSERT_EQ(player.status(), ScriptPlayer::Status::Finished) << player.error();
  }
  // The numbers of the pictures that show, 1 to 6.
  std::vector<int> shownPages() {
    // Relies on find passing over hidden objects: only the pictures that show are listed. A list
    // rather than one number lets a test notice two pages showing at once, or none.
    std::vector<int> out;
    for (int n = 1; n <= 6; ++n)
      if (game.find("Tutorial picture " + std::to_string(n))) out.push_back(n);
    return out;
  }
  Game game;
  float loaded = 0.0f;
};

TEST_F(LevelTutorialTest, TheFirstPageShowsOverEverythingWithTheGameStill) {
  EXPECT_EQ(shownPages(), std::vector<int>{1});
  EXPECT_EQ(game.clock().timeScale(), 0.0f);
  EXPECT_TRUE(game.find("Start panel")->activeSelf()) << "under the tutorial";
  const nlohmann::json pages = firstLevelTutorial();
  const Object& text = *game.find("Tutorial text 1");
  const std::string shown = text.get<UIText>()->text;
  // Only the first 20 characters are compared, because the shown text is broken into lines and
  // later spaces may have become line breaks.
  EXPECT_EQ(shown.substr(0, 20), pages[0].get<std::string>().substr(0, 20));
  EXPECT_GT(brightness(text.get<UIText>()->color) - brightness(game.find("Tutorial picture 1")->get<UIImage>()->color),
            0.5f)
      << "the page reads against its picture";
  // Every point of the screen, the Start button's and the battle ground's too, is the picture's.
  const Rect start = game.find("Start button")->get<UIRect>()->screenRect();
  const std::optional<glm::vec2> field = game.physics().worldToScreenPoint({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(field.has_value());
  // The Start button's centre, the middle of the field and two points 5 pixels in from opposite
  // corners of the 1280 by 720 screen stand for the whole of it.
  for (glm::vec2 at : {start.center(), *field, glm::vec2(5.0f, 5.0f), glm::vec2(1275.0f, 715.0f)}) {
    const UIRect* top = game.ui().elementAt(at);
    ASSERT_NE(top, nullptr) << at.x << " " << at.y;
    // The topmost element may be a text or button on the picture, so the loop climbs until the
    // parent is "Tutorial". An element from elsewhere ends at its own topmost object, whose name
    // then fails the check.
    const Object* o = &top->object();
    while (o->parent() && o->parent()->name() != "Tutorial") o = o->parent();
    EXPECT_EQ(o->name(), "Tutorial picture 1") << at.x << " " << at.y;
  }
}

// Turns the pages one by one, then presses Play. The script's waits count the frame time given to
// step and not the game clock, which is why they end although the game stands still.
TEST_F(LevelTutorialTest, PagesTurnByTheirButtonsAndHoldTheGameUntilPlay) {
  for (int n = 1; n <= 5; ++n) {
    play("click Tutorial next button " + std::to_string(n) + "\nwait 1\n");
    // Comparing the list shows both that the next page came and that the former one went: after
    // page 1 it must be just 2.
    EXPECT_EQ(shownPages(), std::vector<int>{n + 1}) << "after page " << n;
    EXPECT_EQ(elapsed(), 0.0f) << "after page " << n;
    EXPECT_TRUE(game.find("Start button")) << "the start panel waits under the tutorial";
  }
  // The caption can be found because page 6 shows by now; it is the one button that starts the
  // battle.
  EXPECT_EQ(game.find("Tutorial next button 6 caption")->get<UIText>()->text, "Play");
  const int gold = game.shared<CharacterState>().gold;
  // The last page's button has to close the tutorial and start the battle in one press; the Start
  // button itself is not tapped here.
  play("click Tutorial next button 6\nwait 2\n");
  EXPECT_TRUE(shownPages().empty());
  EXPECT_EQ(game.clock().timeScale(), 1.0f);
  // Somewhat less than the 2 s waited, to leave room for the start of the clock.
  EXPECT_GT(elapsed(), 1.5f);
  EXPECT_FALSE(game.find("Start button")) << "Play started the battle";
  EXPECT_EQ(game.shared<CharacterState>().gold, gold + CharacterManager::kIncome) << "the income at 1 s came";
}

// Input must not fall through the pictures. A unit is chosen first, since only then would a click
// that reached the field place one and be noticed.
TEST_F(LevelTutorialTest, ClicksBehindThePicturesReachNeitherTheBattleGroundNorStart) {
  const std::optional<glm::vec2> field = game.physics().worldToScreenPoint({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(field.has_value());
  const std::string at = std::to_string(static_cast<int>(field->x)) + " " + std::to_string(static_cast<int>(field->y));
  // A unit chosen, then clicks and taps on the field: the tutorial takes them all.
  game.find("Manager")->get<CharacterManager>()->selectUnit(0);
  play("click " + at + "\ntap " + at + "\nclick " + at + "\nwait 1\n");
  EXPECT_TRUE(game.findAllWithTag("Knight").empty());
  EXPECT_EQ(shownPages(), std::vector<int>{1});
  // A tap aimed at Start lands on the page's own button, which stands on Start's spot.
  play("tap Start button\nwait 0.5\n");
  // One tap, one page: it turned the tutorial instead of starting the battle.
  EXPECT_EQ(shownPages(), std::vector<int>{2});
  EXPECT_TRUE(game.find("Start button")) << "Start itself was not pressed";
  EXPECT_EQ(elapsed(), 0.0f);
}

// Presses the start panel's Start button from code in every frame's updates, as a bot or
// a stray handler might.
class StartPresser : public Component {
 public:
  // click calls the button directly and so goes round the pointer and whatever covers the button,
  // which is the point of this helper. Once the start controls are off, find gives null and the
  // pressing ends.
  void update() override {
    if (Object* start = game().find("Start button")) start->get<UIButton>()->click();
  }
};

// Here the pictures cannot catch the press, so the tutorial itself has to hold the time still, for
// 30 frames and while paging on. Only the last page may let it go.
TEST_F(LevelTutorialTest, StartPressedBehindThePagesLetsNoTimeRun) {
  game.createObject("Start presser").add<StartPresser>();
  for (int i = 0; i < 30; ++i) frame(game);
  EXPECT_EQ(elapsed(), 0.0f);
  EXPECT_EQ(game.clock().timeScale(), 0.0f);
  play("click Tutorial next button 1\nwait 0.5\nclick Tutorial next button 2\nwait 0.5\n");
  EXPECT_EQ(elapsed(), 0.0f) << "paging on with Start pressed behind";
  // All the remaining pages in one go; the second waited at the end must then show as game time.
  play("click Tutorial next button 3\nclick Tutorial next button 4\nclick Tutorial next button 5\n"
       "click Tutorial next button 6\nwait 1\n");
  EXPECT_GT(elapsed(), 0.5f) << "the last page lets time run";
}

TEST_F(LevelTutorialTest, PagesAreBrokenIntoLinesThatFitTheirPicture) {
  const nlohmann::json pages = firstLevelTutorial();
  // The pictures other than the first are hidden: read their texts through the tutorial.
  const Object& root = *game.find("Tutorial");
  // The pages are reached by their place among the children, so the count is checked before they
  // are indexed.
  ASSERT_EQ(root.children().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const Object* text = root.children()[i]->findChild("Tutorial text " + std::to_string(i + 1));
    ASSERT_NE(text, nullptr) << i;
    const std::string shown = text->get<UIText>()->text;
    // Takes the shown text apart at its line breaks to measure every line on its own.
    std::istringstream lines(shown);
    std::string line, words;
    size_t count = 0;
    while (std::getline(lines, line)) {
      ++count;
      EXPECT_LE(line.size(), kTutorialLineLength) << "page " << i + 1 << ": " << line;
      // Joins the lines again with single spaces. The result equals the written page only when
      // each break stands exactly where a space was: "Buy a" and "unit." must give "Buy a unit."
      words += (words.empty() ? "" : " ") + line;
    }
    // More than two lines shows that the text was really broken up; a page left as one long line
    // would fail here as well.
    EXPECT_GT(count, 2u) << "page " << i + 1;
    EXPECT_EQ(words, pages[i].get<std::string>()) << "every word kept, in order";
  }
}

// Erasing a key that is absent does nothing in nlohmann, so the test holds whether or not the
// shipped level has a tutorial.
TEST(LevelTutorial, ALevelWithoutATutorialShowsNone) {
  Game game;
  registerLevelScenes(game.scenes(),
                      changedLevelDir("levels-no-tutorial", [](nlohmann::json& level) { level.erase("tutorial"); }));
  game.loadScene("scene1");
  frame(game);
  ASSERT_EQ(game.activeSceneName(), "scene1");
  EXPECT_EQ(game.find("Tutorial"), nullptr);
  EXPECT_EQ(game.find("Tutorial picture 1"), nullptr);
  // Start can be found at once, with no picture to close first.
  EXPECT_TRUE(game.find("Start button"));
}

}  // namespace
}  // namespace outposts
