/*
 * Loads maps as scenes into a real Game and checks what stands there afterwards: bases, paths,
 * referee, input, ground, columns and drawn routes. MapLoaderTest registers the fixture maps and
 * then, through load, requests a scene and runs one frame before looking. MapCatalogueTest works
 * on a temporary folder instead, so that it can change a map between registration and loading. The
 * remaining tests use the shipped scenes and the validate command.
 */
#include "scenes/MapLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ValidateCommand.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/pathManager.h"
#include "battle/sceneGraph.h"
#include "battle/troopMover.h"
#include "game/ColourVision.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
const std::string kFixtures = OUTPOSTS_TEST_DIR "/scenes/maps";

// The tests look at a scene after one frame and not straight after the request, so work that
// objects do when they start, such as the aerial base filling its reach, is already done.
void load(Game& game, const std::string& scene) {
  game.loadScene(scene);
  game.tick(kFrame);
}

// Gives the first base with this number, which is enough because node numbers are unique in a map.
// Returns null when there is none, so callers that use the result directly rely on the fixture
// having that node.
baseManager* baseOfNode(Game& game, int32_t node) {
  for (Object* o : game.findAllWithTag("Base"))
    if (baseManager* b = o->get<baseManager>(); b && b->nodeID == node) return b;
  return nullptr;
}

// Direction counts: the path from 7 to 9 is not found when asked for 9 to 7. The game owns the
// object, so the pointer is good until the scene is replaced.
Object* pathObject(Game& game, int32_t from, int32_t to) {
  for (const auto& o : game.objects())
    if (pathManager* p = o->get<pathManager>(); p && p->fromNodeID == from && p->toNodeID == to) return o.get();
  return nullptr;
}

class MapLoaderTest : public testing::Test {
 protected:
  // The scenes must be registered before a test can load one by name. The screen has the shape
  // 16:9 because the map reader's limits, 8.88 across and 5 up, describe a screen of that shape,
  // and the tap test converts world points to pixels.
  void SetUp() override {
    registerMapScenes(game.scenes(), kFixtures);
    game.screen() = Screen{1280, 720};
  }
  Game game;
};

TEST_F(MapLoaderTest, FixturesAreRegisteredInNaturalOrderOfTheirScenes) {
  // Size first, since the next lines use what at() returns without checking it.
  ASSERT_EQ(game.scenes().size(), 2);
  EXPECT_EQ(game.scenes().at(0)->name, "fixture-route");
  EXPECT_EQ(game.scenes().at(1)->name, "fixture-two-bases");
}

TEST_F(MapLoaderTest, BasesCarryTheFileValues) {
  load(game, "fixture-route");
  ASSERT_EQ(game.activeSceneName(), "fixture-route");
  EXPECT_EQ(game.findAllWithTag("Base").size(), 3u);

  baseManager* b = baseOfNode(game, 7);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->baseAlliance, baseSide::captured);
  EXPECT_EQ(b->baseAppliance, baseType::ground);
  EXPECT_EQ(b->baseCapacity, 45);
  EXPECT_EQ(b->baseStartingPopulation, 12);
  EXPECT_FLOAT_EQ(b->baseProductionSpeed, 1.5f);
  EXPECT_EQ(b->baseFortification, 2);
  EXPECT_FLOAT_EQ(b->baseScaleCorrection, 0.8f);
  EXPECT_FLOAT_EQ(b->goodRetreatTimer, 3.0f);
  EXPECT_EQ(b->nodesInReach, (std::vector<int32_t>{9, 8}));
  // A map gives x and z; bases stand at height 0.
  EXPECT_EQ(b->object().position(), glm::vec3(-5.0f, 0.0f, -2.0f));
  ASSERT_NE(b->populationCounter.get(), nullptr);
  EXPECT_NE(b->populationCounter->get<TextMesh>(), nullptr);
  ASSERT_NE(b->selectedUnitCounter.get(), nullptr);
  EXPECT_NE(b->selectedUnitCounter->get<TextMesh>(), nullptr);
  ASSERT_NE(b->selectedUnitBubble.get(), nullptr);
  EXPECT_NE(b->selectedUnitBubble->get<Renderer>(), nullptr);
  EXPECT_TRUE(b->troops);
  EXPECT_NE(b->object().get<Collider>(), nullptr);

  // Looks: six per side, by kind and level; the side is in the picture, so that the
  // selection tint (which sets the colour) cannot wash it out.
  EXPECT_EQ(b->capturedBaseMeterial[2].mainTexture, "base/player/ground/2");
  // The six looks alternate between ground and aerial and rise in level: index = 2 * (level - 1),
  // plus 1 for aerial. Level 3 aerial is 2 * 2 + 1 = 5, and the base of this test, level 2 on the
  // ground, wears index 2.
  EXPECT_EQ(b->capturedBaseMeterial[5].mainTexture, "base/player/aerial/3");
  EXPECT_EQ(b->enemyBaseMeterial[0].mainTexture, "base/enemy/ground/1");
  EXPECT_EQ(b->outlanderBaseMeterial[1].mainTexture, "base/outlander/aerial/1");
  EXPECT_EQ(b->neutralBaseMeterial[4].mainTexture, "base/neutral/ground/3");
  EXPECT_EQ(b->renderer()->mesh, "disc");
  EXPECT_EQ(b->renderer()->material.mainTexture, "base/player/ground/2");  // fortification 2, ground

  // The aerial base replaced its reach with every other base when it started.
  baseManager* aerial = baseOfNode(game, 8);
  ASSERT_NE(aerial, nullptr);
  EXPECT_EQ(aerial->baseAlliance, baseSide::outlander);
  EXPECT_EQ(aerial->nodesInReach, (std::vector<int32_t>{7, 9}));
}

TEST_F(MapLoaderTest, DefaultsApplyToFieldsTheFileLeavesOut) {
  // The same defaults that the reader's own test expects, seen here on the finished components, so
  // a value lost between map and scene would show.
  load(game, "fixture-two-bases");
  baseManager* b = baseOfNode(game, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->baseAlliance, baseSide::captured);
  EXPECT_EQ(b->baseAppliance, baseType::ground);
  EXPECT_EQ(b->baseStartingPopulation, 0);
  EXPECT_FLOAT_EQ(b->baseProductionSpeed, 1.0f);
  EXPECT_EQ(b->baseFortification, 1);
  EXPECT_FLOAT_EQ(b->baseScaleCorrection, 1.0f);
  EXPECT_FLOAT_EQ(b->goodRetreatTimer, 2.0f);
  Object* referee = game.find("GameManager");
  ASSERT_NE(referee, nullptr);
  EXPECT_FLOAT_EQ(referee->get<gameManager>()->checkPeriod, 1.0f);
}

TEST_F(MapLoaderTest, PathsHoldTheirWaypointsInOrderAndBasesHoldTheirPaths) {
  load(game, "fixture-route");
  Object* route = pathObject(game, 7, 9);
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(route->childCount(), 3u);
  // The waypoints of the map with the height of the ground markers, 0.21, put between x and z.
  const glm::vec3 expected[] = {{-2.0f, 0.21f, -4.0f}, {2.0f, 0.21f, -4.0f}, {5.0f, 0.21f, -2.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(route->child(i)->position().x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(route->child(i)->position().y, expected[i].y, 1e-5f) << i;
    EXPECT_NEAR(route->child(i)->position().z, expected[i].z, 1e-5f) << i;
  }
  EXPECT_EQ(route->get<pathManager>()->waypoints.size(), 3u);

  baseManager* b = baseOfNode(game, 7);
  // The order here is 8, then 9, while nodesInReach of the same base is 9, 8. The two lists must
  // not be matched by index; getPath finds the path for a target.
  ASSERT_EQ(b->pathsToNodesInReach.size(), 2u);
  EXPECT_TRUE(b->pathsToNodesInReach[0].is(pathObject(game, 7, 8)));
  EXPECT_TRUE(b->pathsToNodesInReach[1].is(route));
  // The target comes first and the sending base second.
  EXPECT_EQ(b->getPath(&baseOfNode(game, 9)->object(), &b->object()), route);
  // Node 9 has no path leading out, which makes it the sender without a route in the arrival test
  // below.
  EXPECT_TRUE(baseOfNode(game, 9)->pathsToNodesInReach.empty());
}

TEST_F(MapLoaderTest, RegistryRefereeInputAndGroundAreInPlace) {
  load(game, "fixture-route");
  EXPECT_NE(Camera::main(game), nullptr);
  // Bases enter this shared list, and findObjectFromNodeID must give the object of the matching
  // base.
  EXPECT_EQ(game.shared<sceneGraph::Shared>().basesInTheScene.size(), 3u);
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(game, 9), &baseOfNode(game, 9)->object());

  Object* referee = game.find("GameManager");
  ASSERT_NE(referee, nullptr);
  gameManager* g = referee->get<gameManager>();
  EXPECT_FLOAT_EQ(g->checkPeriod, 0.5f);
  ASSERT_NE(g->GUIClockText.get(), nullptr);
  EXPECT_NE(g->GUIClockText->get<TextMesh>(), nullptr);

  Object* input = game.findWithTag("GlobalTouchManager");
  ASSERT_NE(input, nullptr);
  globalTouchManager* touch = input->get<globalTouchManager>();
  ASSERT_NE(touch, nullptr);
  ASSERT_NE(touch->selectionCircle.get(), nullptr);
  // Outside the screen, which ends at 8.88 in x and 5 in z, so the circle is out of sight until
  // something moves it.
  EXPECT_EQ(touch->selectionCircle->position(), glm::vec3(-12.0f, 0.19f, 10.0f));
  EXPECT_EQ(game.shared<globalTouchManager::Shared>().baseObjects.size(), 3u);

  Object* ground = game.findWithTag("Deactivator");
  ASSERT_NE(ground, nullptr);
  // The ground needs a collider of its own, so that a tap beside the bases hits something; the
  // next test depends on it.
  EXPECT_NE(ground->get<BoxCollider>(), nullptr);
  EXPECT_NE(ground->get<Renderer>(), nullptr);
}

TEST_F(MapLoaderTest, TapsHitTheBaseUnderThemAndTheGroundElsewhere) {
  load(game, "fixture-route");
  for (int32_t node : {7, 8, 9}) {
    Object& base = baseOfNode(game, node)->object();
    // Taps half a unit beside the centre, as the root of 0.4² + 0.3² is 0.5, so a collider that
    // covered little more than the middle of a base would fail.
    auto screen = game.physics().worldToScreenPoint(base.position() + glm::vec3(0.4f, 0.0f, 0.3f));
    ASSERT_TRUE(screen.has_value());
    auto hit = game.physics().raycastFromScreen(*screen);
    ASSERT_TRUE(hit.has_value()) << node;
    EXPECT_EQ(hit->object, &base) << node;
  }
  // Open ground: the middle, and the bottom-right and top-left corners (the HUD's buttons hold
  // the other two).
  for (glm::vec3 empty : {glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(8.5f, 0.0f, -4.8f), glm::vec3(-8.8f, 0.0f, 4.6f)}) {
    SCOPED_TRACE(empty.x);
    // The three points lie inside the screen limits of 8.88 and 5, close to the edges in two
    // cases, so the ground has to reach nearly into the corners.
    auto hit = game.physics().raycastFromScreen(*game.physics().worldToScreenPoint(empty));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->tag(), "Deactivator");
  }
}

TEST_F(MapLoaderTest, ColumnTemplateBuildsTheColumnTree) {
  load(game, "fixture-two-bases");
  // Built straight from the template, without a base sending it, so the parts are seen before a
  // launch changes them.
  Object& column = game.instantiate(makeColumnTemplate(), {1.0f, 0.0f, 1.0f});
  EXPECT_EQ(column.tag(), "Troop");
  troopMover* m = column.get<troopMover>();
  ASSERT_NE(m, nullptr);
  // Goes over pointers to the references inside the component, so the parts tested are the ones
  // the column itself uses. They must be its direct children, or they would not be parts of this
  // copy of the template.
  for (const ObjectRef* part : {&m->troopNumberIndicator, &m->troopBody, &m->rotationDummy, &m->smokeFX,
                                &m->trailFX_L, &m->trailFX_R}) {
    ASSERT_NE(part->get(), nullptr);
    EXPECT_EQ(part->get()->parent(), &column);
  }
  EXPECT_NE(m->troopNumberIndicator->get<TextMesh>(), nullptr);
  ASSERT_NE(m->troopBody->get<Renderer>(), nullptr);
  EXPECT_EQ(m->troopBody->get<Renderer>()->mesh, "quad");
  EXPECT_EQ(m->troopMaterials[0].mainTexture, "troop/tank");
  EXPECT_EQ(m->troopMaterials[1].mainTexture, "troop/plane");
  EXPECT_FLOAT_EQ(m->startDelay, 0.0f);

  Object& retreat = game.instantiate(m->retreatFX, {0.0f, 0.3f, 0.0f});
  EXPECT_NE(retreat.get<TextMesh>(), nullptr);
  EXPECT_NE(retreat.get<Renderer>(), nullptr);

  // An ObjectRef turns false once its object is destroyed, which makes it possible to ask for the
  // object after its end. A plain pointer would dangle.
  ObjectRef effect = &game.instantiate(m->baseCaptureFx, {0.0f, 0.2f, 0.0f});
  // The end of the effect is caught between two moments: after 12 steps of 0.1 s it must still
  // exist, and after 5 more, at 1.7 s, it must be gone.
  for (int i = 0; i < 12; ++i) game.tick(0.1);  // 1.2 s
  EXPECT_TRUE(effect) << "the capture effect went too early";
  for (int i = 0; i < 5; ++i) game.tick(0.1);
  EXPECT_FALSE(effect) << "the capture effect is still there after 1.7 s";
}

// The height decision: bases at y = 0, ground markers at 0.21, and a radius that lets a
// column flying at 0.25 (or a ground column without a route at 0.21) arrive.
// The route segments drawn on the ground, with the path each belongs to.
struct Segment {
  // Null when the segment has no renderer; the test checks it before use. The three pointers
  // belong to the loaded scene and are stale after the next load.
  const Renderer* look;
  const Object* object;
  const pathManager* path;
};
// A segment hangs below the waypoint it leads to, and the waypoint below its path, so the path is
// found two parents up. Segments without both parents are left out.
std::vector<Segment> routeSegments(Game& game) {
  std::vector<Segment> found;
  for (const auto& o : game.objects())
    if (o->name() == "routeSegment" && o->parent() && o->parent()->parent())
      found.push_back({o->get<Renderer>(), o.get(), o->parent()->parent()->get<pathManager>()});
  return found;
}

TEST_F(MapLoaderTest, OneWayRoutesPointTheWayAndARouteThereAndBackIsOneRoad) {
  load(game, "fixture-route");
  const std::vector<Segment> oneWay = routeSegments(game);
  // A route has as many segments as waypoints, since the first one starts at the base: 2 for the
  // way to 8 and 3 for the way to 9 make 5.
  ASSERT_EQ(oneWay.size(), 5u) << "7 to 8: base and two waypoints; 7 to 9: base and three";
  for (const Segment& s : oneWay) {
    ASSERT_NE(s.look, nullptr);
    ASSERT_NE(s.path, nullptr);
    EXPECT_EQ(s.look->material.mainTexture, "fx/route_arrow");
    // The chevrons point along the quad's z: towards the waypoint the segment leads to.
    const glm::vec3 towards = s.object->parent()->position() - s.object->position();
    // A positive dot product means less than 90 degrees between the arrow and the way to the
    // waypoint. Height is set to 0 so that only the direction on the ground counts.
    EXPECT_GT(glm::dot(s.object->forward(), glm::vec3(towards.x, 0.0f, towards.z)), 0.0f)
        << "a segment of the route from " << s.path->fromNodeID << " points back";
  }

  // This replaces the first scene, so the pointers in oneWay must not be used from here on.
  load(game, "fixture-two-bases");
  const std::vector<Segment> road = routeSegments(game);
  ASSERT_EQ(road.size(), 1u) << "the routes 1 to 2 and 2 to 1 are drawn once";
  EXPECT_EQ(road[0].look->material.mainTexture, "fx/road");
  EXPECT_EQ(road[0].path->fromNodeID, 1);
}

// The colour vision chosen in the store names the pictures of the bases and the columns, and
// changes nothing a rule sets: the body colour stays the side's.
TEST_F(MapLoaderTest, ColourVisionNamesTheSidesPicturesAndLeavesTheRulesColours) {
  for (ColourVision vision : {ColourVision::normal, ColourVision::deuteranopia, ColourVision::tritanopia}) {
    // Stored before the load, because the pictures are expected on the bases as soon as the scene
    // stands.
    storeColourVision(game.prefs(), vision);
    load(game, "fixture-two-bases");
    const std::string suffix = pictureVisionSuffix(vision);
    baseManager* player = baseOfNode(game, 1);
    baseManager* enemy = baseOfNode(game, 2);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(player->object().get<Renderer>()->material.mainTexture, "base/player/ground/1" + suffix);
    EXPECT_EQ(player->enemyBaseMeterial[0].mainTexture, "base/enemy/ground/1" + suffix) << "the look after a capture";

    // Sent by hand, so the test need not wait for a commander to attack.
    troopMover* column = launchColumn(game, enemy->troops, enemy->object(), player->object(), troopSide::enemy, 3);
    ASSERT_NE(column, nullptr);
    // The column pointer alone cannot tell whether the column still exists, so this reference is
    // asked before the pointer is used again after the ticks.
    const ObjectRef marching = &column->object();
    for (int i = 0; i < 6; ++i) game.tick(kFrame);  // past the column's start-up
    ASSERT_TRUE(marching) << "the column is gone";
    ASSERT_TRUE(column->troopBody);
    const Renderer* body = column->troopBody->get<Renderer>();
    ASSERT_NE(body, nullptr);
    // Once started, the body's picture names the side as well as the kind, and the colour vision
    // is added at the end. The colour below is compared with the same value for all three
    // settings.
    EXPECT_EQ(body->material.mainTexture, "troop/tank/enemy" + suffix);
    EXPECT_EQ(body->material.color, bodyColourOf(troopSide::enemy));
  }
}

TEST(MapLoaderArrival, ColumnsOfBothKindsArriveAtTheirTarget) {
  struct Case {
    int32_t from, to;
    int32_t units;
  };
  const Case cases[] = {{7, 9, 5}, {8, 7, 3}, {9, 7, 2}};  // routed ground, aerial, ground without a route
  for (const Case& c : cases) {
    // A new game for each case, so that an arrival cannot change the owner or the population of a
    // base used by the next one.
    Game game;
    registerMapScenes(game.scenes(), kFixtures);
    load(game, "fixture-route");
    baseManager* sender = baseOfNode(game, c.from);
    baseManager* target = baseOfNode(game, c.to);
    // The column's side is given by the caller and need not be that of the sending base; all three
    // cases march as outlanders.
    troopMover* mover = launchColumn(game, sender->troops, sender->object(), target->object(),
                                     troopSide::outlander, c.units);
    ASSERT_NE(mover, nullptr);
    ObjectRef column = &mover->object();
    // At most 60 * 30 = 1800 frames, which is 30 seconds of play. The loop ends as soon as the
    // column is destroyed, so the limit costs time only when one fails to arrive.
    for (int frame = 0; frame < 60 * 30 && column; ++frame) game.tick(kFrame);
    EXPECT_FALSE(column) << "the column from " << c.from << " to " << c.to << " never arrived";
  }
}

// --- The catalogue: check at load time -------------------------------------------------

class MapCatalogueTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so the tests of this fixture do not write into
    // each other's maps.
    dir = fs::temp_directory_path() / ("outposts-maps-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left behind; copy_file would fail on an m.json that
    // is already there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kFixtures + "/two-bases.json", dir / "m.json");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces an existing file. The stream is a temporary that closes at the end of the statement,
  // so the text is on disk before the next line runs.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(MapCatalogueTest, ABrokenMapIsRefusedAndTheSceneStays) {
  Game game;
  game.scenes().add("start", [](Game& g) { g.createObject("start marker"); });
  // Registration happens while m.json is still good, so the scene is in the catalogue and the
  // refusal must come from loading it.
  registerMapScenes(game.scenes(), dir.string());
  load(game, "start");
  ASSERT_EQ(game.activeSceneName(), "start");

  std::ifstream in(dir / "m.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string broken = text.str();
  // The text searched for is 14 characters long, and replace must take out exactly these. find
  // gives its first occurrence, which is why the fault names bases[0].
  broken.replace(broken.find("\"capacity\": 30"), 14, "\"capacity\": 0");
  write("m.json", broken);

  load(game, "fixture-two-bases");
  EXPECT_EQ(game.activeSceneName(), "start");
  EXPECT_NE(game.find("start marker"), nullptr);
  EXPECT_TRUE(game.log().contains("Scene \"fixture-two-bases\" cannot be loaded: m.json: bases[0] (node 1): capacity 0 is outside 1 to 1000000"));

  // With the good text back, the same catalogue entry loads. The map is therefore read and checked
  // again at each request, and one refusal does not bar the scene for good.
  write("m.json", text.str());
  load(game, "fixture-two-bases");
  EXPECT_EQ(game.activeSceneName(), "fixture-two-bases");
}

// The file was good when the game started and holds 1e400 when its scene is asked for: the
// check refuses it (before, the JSON library's out_of_range ended the game).
TEST_F(MapCatalogueTest, AMapChangedToHoldANumberOutOfRangeIsRefusedAndTheSceneStays) {
  Game game;
  game.scenes().add("start", [](Game& g) { g.createObject("start marker"); });
  registerMapScenes(game.scenes(), dir.string());
  load(game, "start");

  std::ifstream in(dir / "m.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string changed = text.str();
  // 1e400 is correct JSON but larger than a double can hold (about 1.8e308), so it gets past the
  // syntax and fails as a number.
  changed.replace(changed.find("\"capacity\": 30"), 14, "\"capacity\": 1e400");
  write("m.json", changed);

  ASSERT_NO_THROW(load(game, "fixture-two-bases"));
  EXPECT_EQ(game.activeSceneName(), "start");
  EXPECT_NE(game.find("start marker"), nullptr);
  EXPECT_TRUE(game.log().contains(
      "Scene \"fixture-two-bases\" cannot be loaded: m.json: line 4, column 51: number out of range"));
}

TEST_F(MapCatalogueTest, FilesWithoutASceneNameOrWithATakenOneAreNotRegistered) {
  write("noname.json", R"({"bases": []})");
  write("garbage.json", "{ not json");
  write("clash.json", R"({"scene": "splash", "bases": []})");
  write("notes.txt", R"({"scene": "notes"})");
  SceneCatalogue catalogue;
  // The name must be taken before the folder is registered, since clash.json is meant to meet an
  // existing "splash".
  catalogue.add("splash", [](Game&) {});
  registerMapScenes(catalogue, dir.string());
  // Two remain: "splash" itself and the map in m.json. The others drop out for having no scene,
  // not being JSON, using a taken name, and not ending in .json.
  ASSERT_EQ(catalogue.size(), 2);
  EXPECT_EQ(catalogue.at(1)->name, "fixture-two-bases");
}

TEST(MapSceneList, DemoScenesComeFirstAndTheCampaignMapIsListed) {
  Game game;
  registerScenes(game, shippedData());
  const SceneCatalogue& catalogue = game.scenes();
  ASSERT_GE(catalogue.size(), 3);
  EXPECT_EQ(catalogue.at(0)->name, "splash");
  EXPECT_EQ(catalogue.at(1)->name, "menu");
  EXPECT_GE(catalogue.indexOf("scene11"), 2);
}

TEST(MapSceneList, TheCampaignMapLoadsAsItIsAuthored) {
  Game game;
  registerScenes(game, shippedData());
  load(game, "scene11");
  ASSERT_EQ(game.activeSceneName(), "scene11");
  std::vector<Object*> bases = game.findAllWithTag("Base");
  ASSERT_EQ(bases.size(), 5u);
  int player = 0, enemy = 0, neutral = 0, aerial = 0;
  for (Object* o : bases) {
    baseManager* b = o->get<baseManager>();
    // A comparison adds 1 when true and 0 when false. Sides and kinds are counted separately, so
    // the aerial base is also counted under its side; 1 + 1 + 3 already make the five bases.
    player += b->baseAlliance == baseSide::captured;
    enemy += b->baseAlliance == baseSide::enemy;
    neutral += b->baseAlliance == baseSide::neutral;
    aerial += b->baseAppliance == baseType::aerial;
    // Aerial bases are skipped because their columns fly straight and need no path.
    if (b->baseAppliance == baseType::ground)
      for (int32_t node : b->nodesInReach) {
        Object* path = b->getPath(sceneGraph::findObjectFromNodeID(game, node), o);
        ASSERT_NE(path, nullptr) << b->nodeID << " to " << node;
        EXPECT_GE(path->childCount(), 2u) << "routes of the first map bend";
      }
  }
  EXPECT_EQ(player, 1);
  EXPECT_EQ(enemy, 1);
  EXPECT_EQ(neutral, 3);
  EXPECT_EQ(aerial, 1);
}

// --- outposts validate -----------------------------------------------------------------

TEST_F(MapCatalogueTest, ValidatePrintsEachFaultAndASummary) {
  // Capacity 0 is the intended fault. The base also leaves out its side and so becomes the
  // player's by default, which leaves the map without an opponent and gives the second line.
  write("bad.json", R"({"scene": "bad", "bases": [{"node": 1, "position": [0, 0], "capacity": 0}]})");
  std::ostringstream out, err;
  // Fault lines go to the first stream and the summary to the second. The good m.json prints
  // nothing but is counted, hence 2 files and 2 faults.
  int status = runValidateCommand({(dir / "m.json").string(), (dir / "bad.json").string()}, DataFolder{}, out, err);
  EXPECT_EQ(status, 1);
  std::string shown = (dir / "bad.json").string();
  EXPECT_EQ(out.str(), shown + ": bases[0] (node 1): capacity 0 is outside 1 to 1000000\n" + shown +
                           ": map: no base is the enemy's or the outlanders'; the battle would be won at once\n");
  EXPECT_EQ(err.str(), "2 files, 2 faults\n");

  std::ostringstream out2, err2;
  // Without faults the status is 0, and a count of one is written as "1 file".
  EXPECT_EQ(runValidateCommand({(dir / "m.json").string()}, DataFolder{}, out2, err2), 0);
  EXPECT_EQ(out2.str(), "");
  EXPECT_EQ(err2.str(), "1 file, 0 faults\n");
}

TEST(MapValidate, EveryShippedMapIsValid) {
  std::ostringstream out, err;
  // With no names given, the maps are taken from the data folder, so a newly shipped map is
  // checked without a change here.
  EXPECT_EQ(runValidateCommand({}, shippedData(), out, err), 0) << out.str();
  EXPECT_EQ(out.str(), "");
  // The blank before the 0 matters: without it "10 faults" would match as well.
  EXPECT_NE(err.str().find(" 0 faults"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("0 files"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace outposts
