// What a player reads off a castle battle as the levels build it: units drawn large enough
// at the start view, no part of a unit drawn on the interface, the bounty rising over a
// fallen unit, the marker of a move order, and the ground where units may be placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Models.h"
#include "castle/CharacterManager.h"
#include "castle/Character.h"
#include "castle/Manager.h"
#include "effects/RisingText.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

// The tests build whole levels in a Game without a window, step it by hand in frames of this
// length, and measure what stands in the scene or where it falls on the screen. Most place their
// units straight from makeUnitTemplate, so neither gold nor a click is involved, and then change
// lives or selection directly to reach the moment they need. Tests of a running battle go through
// loadAndStart first; the size test stays at the start view and never starts the battle.
constexpr double kFrame = 1.0 / 60.0;
// The two literals are joined while compiling, so the macro must expand to a quoted string.
const std::string kLevels = OUTPOSTS_ASSET_DIR "/levels";

// Suits frames without new input. A test that presses a button calls beginFrame and tick itself
// and puts the event between the two.
void frame(Game& game, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    game.input().beginFrame();
    game.tick(kFrame);
  }
}

LevelData shippedLevel(const std::string& scene) {
  // The failure message is built only when the check fails, so front() is not called on the fault
  // list of a good read.
  const LevelReadResult read = readLevelFile(kLevels + "/" + scene + ".json", scene + ".json");
  EXPECT_TRUE(read.ok()) << read.faults.front();
  return read.level;
}

// A level loaded and started, its start panel faded out.
void loadAndStart(Game& game, const std::string& scene) {
  // The new scene is looked at only after a frame has run, and the battle is started after that.
  // The 90 frames are 1.5 seconds for the panel to fade. A failed ASSERT here leaves this helper
  // only, and the calling test goes on.
  game.loadScene(scene);
  frame(game);
  ASSERT_EQ(game.activeSceneName(), scene);
  game.find("Manager")->get<Manager>()->startGame();
  frame(game, 90);
  ASSERT_EQ(game.clock().timeScale(), 1.0f);
}

TEST(CastleReadability, AUnitInTheMiddleOfTheFieldReadsAtTheStartViewOfEveryLevel) {
  for (int n = 1; n <= 10; ++n) {
    const std::string scene = "scene" + std::to_string(n);
    Game game;
    registerScenes(game, shippedData());
    game.loadScene(scene);
    frame(game);
    const LevelData level = shippedLevel(scene);
    Object& unit = game.instantiate(makeUnitTemplate(level.roster.front(), true), {0.0f, 0.0f, 0.0f});
    ModelCache models;
    const Model* model = models.find(unit.get<Renderer>()->mesh);
    ASSERT_NE(model, nullptr) << scene;
    // The unit's height and half its width in model units, measured from its feet at the origin.
    // Parts on a joint count for the height but not for the width, so a limb or anything else that
    // moves cannot make a thin body pass.
    float top = 0.0f, half = 0.0f;
    for (const ModelPart& part : model->parts)
      for (const ModelVertex& v : part.triangles) {
        top = std::max(top, v.position.y);
        if (part.joint == Joint::None) half = std::max(half, std::abs(v.position.x));
      }
    // As the drawer draws it: its model's drawScale times its size, about its feet.
    Camera& camera = *Camera::main(game);
    // The three points are projected separately because the size in pixels depends on the level's
    // camera. Screen y grows upwards here, so the head minus the feet is positive.
    const glm::vec3 feet = camera.worldToScreenPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 head = camera.worldToScreenPoint({0.0f, model->drawScale * top, 0.0f});
    const glm::vec3 side = camera.worldToScreenPoint({model->drawScale * half, 0.0f, 0.0f});
    // The camera stands further back on the larger fields: about 40 pixels tall on the first
    // level's, 29 on the last's (drawn at their true size they would be a third of that).
    EXPECT_GE(head.y - feet.y, 28.0f) << scene << ": a unit is too small to read";
    // The projected side is only half the body, hence the doubling: 5 pixels from the middle to
    // the side just meet the limit of 10.
    EXPECT_GE(2.0f * (side.x - feet.x), 10.0f) << scene << ": a unit's body is too narrow to read";
    EXPECT_LE(head.y - feet.y, 160.0f) << scene << ": a unit hides the field";
  }
}

TEST(CastleReadability, NoPartOfAHurtUnitDrawsOnTheInterface) {
  Game game;
  registerScenes(game, shippedData());
  loadAndStart(game, "scene2");
  const LevelData level = shippedLevel("scene2");
  Object& unit = game.instantiate(makeUnitTemplate(level.enemies.front(), false), {0.0f, 0.0f, 10.0f});
  frame(game);
  // Half the lives makes the unit hurt but not dead. The health display must be showing before the
  // search below, or finding nothing drawn would prove little.
  unit.get<Character>()->lives *= 0.5f;
  frame(game, 2);
  ASSERT_TRUE(unit.findChild("Health")->activeInHierarchy()) << "the rules' health display is on";
  std::vector<const Object*> all{&unit};
  // The list grows while it is walked, which collects the whole tree below the unit. An index is
  // used because push_back can move the storage and invalidate an iterator.
  for (size_t i = 0; i < all.size(); ++i)
    for (const Object* child : all[i]->children()) all.push_back(child);
  for (const Object* o : all)
    for (const auto& component : o->components())
      if (const auto* rect = dynamic_cast<const UIRect*>(component.get())) {
        EXPECT_FALSE(rect->enabled()) << o->name() << " would be drawn on the screen, far from its unit";
      }
}

TEST(CastleReadability, AFallenUnitsBountyRisesOverIt) {
  Game game;
  registerScenes(game, shippedData());
  loadAndStart(game, "scene2");
  // The two units differ only in their bounty and stand 12 apart across the field, so the text's
  // position tells which of them it belongs to.
  LevelUnit paying = shippedLevel("scene2").enemies.front();
  paying.bounty = 20;
  LevelUnit free = paying;
  free.bounty = 0;
  Object& a = game.instantiate(makeUnitTemplate(paying, false), {6.0f, 0.0f, 10.0f});
  Object& b = game.instantiate(makeUnitTemplate(free, false), {-6.0f, 0.0f, 10.0f});
  frame(game);
  const int gold = game.shared<CharacterState>().gold;
  a.get<Character>()->lives = 0.0f;
  b.get<Character>()->lives = 0.0f;
  frame(game);
  EXPECT_EQ(game.shared<CharacterState>().gold, gold + 20);
  std::vector<Object*> texts;
  // The whole object list is searched because the number of texts matters: a second one, over the
  // unit that pays nothing, would go unnoticed by a search for the first.
  for (const auto& o : game.objects())
    if (o->name() == "Bounty text" && !o->isRemoved()) texts.push_back(o.get());
  ASSERT_EQ(texts.size(), 1u) << "one text, over the unit whose death paid";
  Object& text = *texts.front();
  EXPECT_EQ(text.get<TextMesh>()->text, "+20");
  EXPECT_NE(text.get<RisingText>(), nullptr);
  EXPECT_NEAR(text.position().x, 6.0f, 0.5f);
  EXPECT_NEAR(text.position().z, 10.0f, 0.5f);
  EXPECT_GT(text.position().y, 5.4f) << "it clears the unit's head as the unit is drawn";
  const float first = text.position().y;
  // 20 frames are a third of a second, so the text has to climb at more than 1.5 units a second on
  // average.
  frame(game, 20);
  EXPECT_GT(text.position().y, first + 0.5f) << "it rises";
}

TEST(CastleReadability, AMoveOrderPutsDownAMarkerThatFades) {
  Game game;
  registerScenes(game, shippedData());
  loadAndStart(game, "scene2");
  Object& unit = game.instantiate(makeUnitTemplate(shippedLevel("scene2").roster.front(), true),
                                  {0.0f, 0.0f, -20.0f});
  frame(game);
  // Selection is switched on in the manager and the unit is then marked directly, so the order
  // below has someone to obey it.
  game.find("Manager")->get<CharacterManager>()->selectCharacters();
  unit.get<Character>()->selected = true;
  const glm::vec3 aim{8.0f, 0.0f, 0.0f};
  const std::optional<glm::vec2> at = game.physics().worldToScreenPoint(aim);
  ASSERT_TRUE(at);
  // The press and the release go into separate frames, each event after its beginFrame and before
  // its tick.
  game.input().beginFrame();
  game.input().mouseMoved(*at);
  game.input().mouseButtonDown(MouseButton::Secondary);
  game.tick(kFrame);
  game.input().beginFrame();
  game.input().mouseButtonUp(MouseButton::Secondary);
  game.tick(kFrame);
  Object* target = game.find("target");
  ASSERT_NE(target, nullptr) << "the marker shows where the order points";
  EXPECT_NEAR(glm::distance(target->position(), aim), 0.0f, 0.1f);
  const float strength = target->get<Renderer>()->material.color.a;
  EXPECT_GT(strength, 0.5f);
  // 45 frames are 0.75 seconds, enough to see the marker weaker but still there. After the next 90
  // it must be gone, so target may not be used beyond that point.
  frame(game, 45);
  ASSERT_TRUE(game.find("target"));
  EXPECT_LT(target->get<Renderer>()->material.color.a, strength) << "it fades";
  frame(game, 90);
  EXPECT_EQ(game.find("target"), nullptr) << "and goes";
  EXPECT_TRUE(unit.get<Character>()->goingToClickedPos()) << "the order itself runs on";
}

// The first level with `zone` as its placement zone (none: left out), alone in a folder.
std::string levelWithZone(const std::string& folder, const nlohmann::json* zone) {
  // The test's name is part of the path, so tests running at the same time do not write over each
  // other's level. Cases within one test share the folder and replace the file in turn.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = testing::TempDir() + "/" + folder + "-" + test->name() + "/levels";
  std::filesystem::create_directories(dir);
  std::ifstream in(kLevels + "/scene2.json");
  nlohmann::json level = nlohmann::json::parse(in);
  if (zone) level["placementZone"] = *zone;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the folder is handed back.
  std::ofstream(dir + "/scene2.json") << level.dump(2);
  return dir;
}

TEST(CastleReadability, ThePlacementZoneLiesWhereTheLevelPutsIt) {
  // Two opposite corners, as x and z. The centre is their mean, (0, -28.5), and the size their
  // difference, 60 by 37, which are the figures the first case expects.
  const nlohmann::json zone = {{"from", {-30, -47}}, {"to", {30, -10}}};
  struct Case {
    const char* what;
    const nlohmann::json* zone;
    glm::vec2 centre, size;
  };
  for (const Case& c : {Case{"the level's", &zone, {0.0f, -28.5f}, {60.0f, 37.0f}},
                        Case{"the whole ground", nullptr, {0.0f, 0.0f}, {84.0f, 94.0f}}}) {
    Game game;
    registerLevelScenes(game.scenes(), levelWithZone("zone", c.zone));
    loadAndStart(game, "scene2");
    Object* look = game.find("Placement zone");
    ASSERT_NE(look, nullptr) << c.what << ": shown while a unit would be placed";
    EXPECT_NEAR(look->position().x, c.centre.x, 1e-4f) << c.what;
    // The case's second coordinate is compared with world z, since the zone lies flat on the
    // ground.
    EXPECT_NEAR(look->position().z, c.centre.y, 1e-4f) << c.what;
    EXPECT_NEAR(look->localScale().x, c.size.x, 1e-4f) << c.what;
    EXPECT_NEAR(look->localScale().z, c.size.y, 1e-4f) << c.what;
    EXPECT_EQ(look->get<Renderer>()->material.mainTexture, "fx/zone");
    // A click at the enemy's gate: refused, and the player is told why, only in a zone.
    const std::optional<glm::vec2> gate = game.physics().worldToScreenPoint({0.0f, 0.0f, 30.0f});
    ASSERT_TRUE(gate);
    const size_t before = game.find("Characters")->childCount();
    game.input().beginFrame();
    game.input().mouseMoved(*gate);
    game.input().mouseButtonDown(MouseButton::Primary);
    game.tick(kFrame);
    game.input().beginFrame();
    game.input().mouseButtonUp(MouseButton::Primary);
    game.tick(kFrame);
    const Object* warning = game.find("placement warning");
    // The gate's z of 30 is outside the zone, which ends at -10, but inside the whole ground,
    // which reaches 47. The first click therefore adds no unit and the second adds one.
    EXPECT_EQ(game.find("Characters")->childCount(), before + (c.zone ? 0u : 1u)) << c.what;
    EXPECT_EQ(warning != nullptr, c.zone != nullptr) << c.what;
    if (warning) {
      EXPECT_EQ(warning->get<UIText>()->text, "Place units inside the marked zone");
    }
  }
}

}  // namespace
}  // namespace outposts
