#include "scenes/MapLoader.h"

#include "scenes/BattlePresentation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "battle/ConquestStory.h"
#include "battle/baseManager.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "battle/globalTextMeshManager.h"
#include "battle/globalTouchManager.h"
#include "battle/pathManager.h"
#include "battle/sceneGraph.h"
#include "battle/seatBotPlayer.h"
#include "battle/seatView.h"
#include "battle/troopMover.h"
#include "commanders/endlessManager.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "commanders/sirenPlaneManager.h"
#include "commanders/waveCircleManager.h"
#include "effects/CloudMover.h"
#include "effects/DeleteParticles.h"
#include "effects/FXCreator.h"
#include "effects/FxSoundPlayer.h"
#include "effects/battleTension.h"
#include "effects/troopAudioManager.h"
#include "frontend/musicPlayer.h"
#include "game/MatchSeats.h"
#include "game/GameSpeed.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/KeepsUpright.h"
#include "platform/TopDownFit.h"
#include "platform/ViewCover.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneCatalogue.h"
#include "platform/TapTarget.h"
#include "scenes/BattleViewBox.h"
#include "scenes/SceneFiles.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

// Text lies in the ground plane, read from the camera above (which is turned the same way).
const glm::vec3 kFlat{90.0f, 0.0f, 0.0f};

// Ground 1, aerial 1, ground 2, aerial 2, ground 3, aerial 3, pictured by side.
BaseLooks looksFor(baseSide side) {
  BaseLooks looks;
  for (int level = 1; level <= 3; ++level)
    for (baseType kind : {baseType::ground, baseType::aerial}) {
      Material& m = looks[static_cast<size_t>((level - 1) * 2 + static_cast<int>(kind))];
      // The side's colour is in the picture: the base's tints and pulses work on a white
      // material colour, which a selection sets and clears.
      m.name = std::string("base/") + mapSideName(side) + "/" + mapKindName(kind) + "/" + std::to_string(level);
      m.mainTexture = m.name;
    }
  return looks;
}

TextMesh& addText(Object& object, float characterSize, Color color) {
  object.setLocalEulerAngles(kFlat);
  TextMesh& text = object.add<TextMesh>();
  text.characterSize = characterSize;
  text.color = color;
  text.anchor = TextAnchor::MiddleCenter;
  text.alignment = TextAlignment::Center;
  return text;
}

// Quads lie in the ground plane (x-z, facing up) already: no turn needed.
Renderer& addFlatQuad(Object& object, const std::string& texture, int sortingOrder) {
  Renderer& r = object.add<Renderer>();
  r.mesh = "quad";
  r.material.name = texture;
  r.material.mainTexture = texture;
  r.sortingOrder = sortingOrder;
  return r;
}

// The base's children sit above it; its own y scale is 0.001 (a flat disc), so their local
// heights are given in thousandths.
constexpr float kAboveBase = 1000.0f;

// Text heights in world units (a line is characterSize × its scales tall): a base's counter
// (kCounterTextSize) sits under the base's own scale (about 2) and the size class's counter
// scale (about 0.4).
constexpr float kSelectionTextSize = 0.7f;
constexpr float kClockTextSize = 0.45f;
constexpr float kColumnTextSize = 0.4f;
constexpr float kWaveTextSize = 0.4f;
// The clock and the endless counter under it hang from the middle of the screen's top edge,
// placed as on the 16:9 screen (and kept clear of the HUD's buttons, HudTopRow).
constexpr float kClockZ = 4.55f;
constexpr float kWaveTextZ = 4.0f;
const glm::vec2 kTopMiddle{0.0f, 1.0f};

Object& buildBase(Game& game, const MapBase& data, const Prefab& columnTemplate) {
  Object& base = game.createObject("Base " + std::to_string(data.node));
  base.setTag("Base");
  base.setPosition({data.position.x, 0.0f, data.position.y});
  BaseSize size = baseSizeFor(data.capacity);
  base.setLocalScale(glm::vec3(size.base, 0.001f, size.base) * data.scaleCorrection);

  BoxCollider& collider = base.add<BoxCollider>();
  collider.size = {1.0f, 100.0f, 1.0f};  // 0.1 thick once scaled: a tap from above hits it
  base.add<TapTarget>();

  // Turned with a quarter-turned view, and with it the counter, bubble and selected count.
  base.add<KeepsUpright>();

  BaseLooks looks = looksFor(data.side);
  Renderer& renderer = base.add<Renderer>();
  renderer.mesh = "disc";
  renderer.material = looks[static_cast<size_t>((data.fortification - 1) * 2 + static_cast<int>(data.kind))];

  Object& population = game.createObject("populationCounter", &base);
  population.setLocalPosition({0.0f, 0.3f * kAboveBase, 0.0f});
  population.setLocalScale(glm::vec3(size.counter));
  addText(population, kCounterTextSize, Color{}).text = std::to_string(data.population);

  Object& bubble = game.createObject("selectedUnitBubble", &base);
  bubble.setLocalPosition({0.35f, 0.25f * kAboveBase, 0.35f});
  bubble.setLocalScale({0.3f, 1.0f, 0.3f});
  Renderer& bubbleLook = bubble.add<Renderer>();
  bubbleLook.mesh = "disc";
  bubbleLook.material.name = "base/bubble";
  bubbleLook.material.mainTexture = "base/bubble";
  bubbleLook.sortingOrder = 1;
  bubble.setActive(false);  // shown while a player's selection is on the base

  Object& selected = game.createObject("selectedUnitCounter", &base);
  selected.setLocalPosition({0.35f, 0.32f * kAboveBase, 0.35f});
  selected.setLocalScale(glm::vec3(0.3f));
  addText(selected, kSelectionTextSize, Color{0.0f, 0.0f, 0.0f, 1.0f}).text = "0";
  selected.setActive(false);

  baseManager& b = base.add<baseManager>();
  b.baseAlliance = data.side;
  b.baseAppliance = data.kind;
  b.nodeID = data.node;
  b.nodesInReach = data.reach;
  b.baseCapacity = data.capacity;
  b.baseStartingPopulation = data.population;
  b.baseCurrentPopulation = data.population;
  b.baseProductionSpeed = data.productionSpeed;
  b.baseFortification = data.fortification;
  b.baseScaleCorrection = data.scaleCorrection;
  b.goodRetreatTimer = data.goodRetreatTimer;
  b.populationCounter = &population;
  b.selectedUnitBubble = &bubble;
  b.selectedUnitCounter = &selected;
  b.troops = columnTemplate;
  b.neutralBaseMeterial = looksFor(baseSide::neutral);
  b.capturedBaseMeterial = looksFor(baseSide::captured);
  b.enemyBaseMeterial = looksFor(baseSide::enemy);
  b.outlanderBaseMeterial = looksFor(baseSide::outlander);
  return base;
}

// The faint dashed line of a route on the ground, from `from` to `to` (map x-z), as a child
// of the waypoint it leads to, so the path's own children stay its waypoints.
void addRouteSegment(Game& game, Object& marker, glm::vec2 from, glm::vec2 to) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  if (length < 1e-4f) return;
  Object& segment = game.createObject("routeSegment", &marker);
  const glm::vec2 middle = (from + to) * 0.5f;
  segment.setPosition({middle.x, -0.45f, middle.y});  // just above the ground
  segment.setRotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0.0f, 1.0f, 0.0f)));
  segment.setLocalScale({0.12f, 1.0f, length});
  Renderer& r = addFlatQuad(segment, "fx/route", -5);
  r.material.color = Color{1.0f, 1.0f, 1.0f, 0.3f};
  r.staticLayer = true;
  r.material.textureScale = {1.0f, length / 0.35f};  // a dash every 0.35 units
}

Object& buildPath(Game& game, const MapPath& data, std::optional<glm::vec2> start) {
  Object& path = game.createObject("Path " + std::to_string(data.from) + " to " + std::to_string(data.to));
  pathManager& route = path.add<pathManager>();
  route.fromNodeID = data.from;
  route.toNodeID = data.to;
  for (size_t i = 0; i < data.waypoints.size(); ++i) {
    Object& marker = game.createObject("Waypoint " + std::to_string(i), &path);
    marker.setLocalPosition({data.waypoints[i].x, kGroundWaypointHeight, data.waypoints[i].y});
    route.waypoints.emplace_back(&marker);
    if (i > 0)
      addRouteSegment(game, marker, data.waypoints[i - 1], data.waypoints[i]);
    else if (start)
      addRouteSegment(game, marker, *start, data.waypoints[i]);
  }
  return path;
}

Prefab captureEffect() {
  return {"baseCaptureFx", [](Object& root) {
            Object& ring = root.game().createObject("ring", &root);
            ring.setLocalScale({2.5f, 1.0f, 2.5f});
            Renderer& r = ring.add<Renderer>();
            r.mesh = "ring";
            r.material.name = "fx/capture";
            r.material.mainTexture = "fx/capture";
            r.sortingOrder = 3;
            root.add<AudioSource>();
            root.add<FxSoundPlayer>().sfx = "capture";
            root.add<DeleteParticles>().lifetime = 1.5f;
          }};
}

// A light veil of puffs drifting high over the map: faint enough that the counters of the
// bases it passes stay readable through it.
Prefab cloudTemplate() {
  return {"cloudFX", [](Object& root) {
            root.setLocalScale({6.0f, 1.0f, 3.5f});
            Renderer& r = addFlatQuad(root, "fx/cloud", 5);
            r.material.color = Color{1.0f, 1.0f, 1.0f, 0.3f};
            root.add<CloudMover>();
          }};
}

Material troopMaterial(const std::string& texture) {
  Material m;
  m.name = texture;
  m.mainTexture = texture;
  m.textureScale = {1.0f / 6.0f, 1.0f / 6.0f};  // one frame of the 6 x 6 sheet
  return m;
}

// The commanders come after the bases, whose list they take at their creation.
void buildCommanders(Game& game, const MapData& map, const Prefab& columns, Object& topRow) {
  const MapEnemyCommander& e = map.commanders.enemy;
  Object& enemyObject = game.createObject("EnemyAI");
  enemyMastermind& enemy = enemyObject.add<enemyMastermind>();
  enemy.troops = columns;
  enemy.waveCircle = makeWaveCircleTemplate();
  enemy.sirenPlane = makeSirenPlaneTemplate();
  enemy.checkPeriod = e.period;
  enemy.chanceForWildSelection = e.wildSelectionChance;
  enemy.useNewWave = e.useNewWave;
  enemy.newWaveStartSleep = e.waveStartDelay;
  enemy.waveSendCooldownDelay = e.waveCooldown;
  enemy.wavesPower = e.waves;
  enemy.wavesSendFlag.assign(e.waves.size(), false);
  if (map.commanders.endless) enemy.numberOfWaves = map.commanders.endless->numberOfWaves;

  const MapOutlanderCommander& o = map.commanders.outlanders;
  outlanderMastermind& outlanders = game.createObject("OutlanderAI").add<outlanderMastermind>();
  outlanders.troops = columns;
  outlanders.checkPeriod = o.period;
  outlanders.chanceForWildSelection = o.wildSelectionChance;
  outlanders.outlanderIsInTheScene = map.outlandersEnabled();

  if (map.commanders.endless) {
    Object& text = game.createObject("Wave3DText", &topRow);
    text.setLocalPosition({0.0f, 1.0f, kWaveTextZ});
    TextMesh& counter = addText(text, kWaveTextSize, Color::fromBytes(255, 210, 90));
    counter.anchor = TextAnchor::UpperCenter;
    counter.text = remainingWaveText(enemy.numberOfWaves);
    endlessManager& endless = game.createObject("EndlessManager").add<endlessManager>();
    endless.enemyAI = &enemyObject;
    endless.wave3dText = &text;
  }
}

// The battle's own music, over the front end's (the device plays the newest track), and
// what makes it tense.
void addBattleMusic(Game& game) {
  Object& music = game.createObject("BattleMusic");
  music.add<AudioSource>();
  music.add<bgAudioManager>().bgMusicArray = {"music/battle"};
  music.add<battleTension>();
}

}  // namespace

Prefab makeRetreatTextTemplate() {
  return {"retreatFX", [](Object& root) {
            // The floating text animates characterSize from 0.035: a font size of 100 makes
            // that a line of a third to three quarters of a unit.
            addText(root, 0.035f, Color::fromBytes(255, 230, 120)).fontSize = 100;
            Renderer& r = root.add<Renderer>();  // carries the fade; the text itself is drawn
            r.visible = false;
            r.mesh = "quad";
            r.material.name = "fx/retreat";
            r.material.mainTexture = "fx/retreat";
            r.sortingOrder = 4;
            root.add<AudioSource>();
            root.add<FxSoundPlayer>().sfx = "retreat";
            root.add<globalTextMeshManager>();
          }};
}

Prefab makeWaveCircleTemplate() {
  return {"waveCircle", [](Object& root) {
            Renderer& r = root.add<Renderer>();
            r.mesh = "ring";
            r.material.name = "fx/wavecircle";
            r.material.mainTexture = "fx/wavecircle";
            r.material.color = Color::fromBytes(255, 80, 60, 220);
            r.sortingOrder = 3;
            root.add<waveCircleManager>();
          }};
}

Prefab makeSirenPlaneTemplate() {
  return {"sirenPlane", [](Object& root) {
            // A red veil over the whole screen, flashed by its manager.
            Object& plane = root.game().createObject("sirenPlaneQuad", &root);
            plane.setLocalScale({2.0f * kMapHalfWidth, 1.0f, 2.0f * kMapHalfHeight});
            plane.add<ViewCover>();  // the whole screen on every shape
            plane.setPerScreen(true);
            Renderer& r = plane.add<Renderer>();
            r.mesh = "quad";
            r.material.name = "fx/siren";
            r.material.mainTexture = "fx/siren";
            r.material.color = Color{1.0f, 0.1f, 0.05f, 0.0f};
            r.sortingOrder = 20;
            root.add<AudioSource>();
            root.add<sirenPlaneManager>().sirenSfx = "sfx/siren";
          }};
}

Prefab makeColumnTemplate() {
  return {"troops", [](Object& root) {
            Game& game = root.game();
            root.setTag("Troop");
            Object& indicator = game.createObject("troopNumberIndicator", &root);
            indicator.setLocalPosition({0.0f, 0.1f, 0.5f});
            addText(indicator, kColumnTextSize, Color{});
            indicator.add<KeepsUpright>().turnsPlace = true;  // above its column on the screen
            Object& body = game.createObject("troopBody", &root);
            body.setLocalScale({0.85f, 1.0f, 0.85f});
            Renderer& bodyLook = addFlatQuad(body, "troop/sheet", 2);
            bodyLook.material.textureScale = {1.0f / 6.0f, 1.0f / 6.0f};
            Object& dummy = game.createObject("rotationDummy", &root);
            Object& smoke = game.createObject("smokeFX", &root);
            smoke.setLocalPosition({0.0f, -0.01f, -0.25f});
            smoke.setLocalScale({0.3f, 1.0f, 0.3f});
            addFlatQuad(smoke, "fx/smoke", 1);
            Object& trailL = game.createObject("trailFX_L", &root);
            trailL.setLocalPosition({-0.15f, -0.01f, -0.25f});
            trailL.setLocalScale({0.08f, 1.0f, 0.4f});
            addFlatQuad(trailL, "fx/trail", 1);
            Object& trailR = game.createObject("trailFX_R", &root);
            trailR.setLocalPosition({0.15f, -0.01f, -0.25f});
            trailR.setLocalScale({0.08f, 1.0f, 0.4f});
            addFlatQuad(trailR, "fx/trail", 1);

            troopMover& mover = root.add<troopMover>();
            mover.troopNumberIndicator = &indicator;
            mover.troopBody = &body;
            mover.rotationDummy = &dummy;
            mover.smokeFX = &smoke;
            mover.trailFX_L = &trailL;
            mover.trailFX_R = &trailR;
            mover.baseCaptureFx = captureEffect();
            mover.retreatFX = makeRetreatTextTemplate();
            mover.troopMaterials = {troopMaterial("troop/tank"), troopMaterial("troop/plane")};
            mover.startDelay = 0.0f;
            mover.waypointRadius = kColumnWaypointRadius;
            root.add<AudioSource>();
            troopAudioManager& sound = root.add<troopAudioManager>();
            sound.tauntArray = {"cry"};
            sound.defaultPlaneSfx = {"plane"};
            sound.defaultTankSfx = {"tank"};
          }};
}

void buildMapScene(Game& game, const MapReadResult& read) {
  if (!read.ok()) {
    game.log("The map cannot be built: " + read.faults.front());
    return;
  }
  const MapData& map = read.map;
  // First of all: its fit runs before every other update of a frame.
  GroundFitRequest view = battleViewRequest(map);
  view.mayTurn = !game.shared<MatchSeats>().networked;
  addTopDownCamera(game).add<TopDownFit>().request = std::move(view);

  Object& ground = game.createObject("Ground");
  ground.setTag("Deactivator");
  ground.setPosition({0.0f, -0.5f, 0.0f});
  ground.setLocalScale({20.0f, 1.0f, 12.0f});  // wider than the 16:9 screen; grown to cover others
  ground.add<ViewCover>();
  ground.setPerScreen(true);  // sized by the screen
  Renderer& groundLook = ground.add<Renderer>();
  groundLook.mesh = "quad";
  groundLook.material.name = "ground/conquest";
  groundLook.material.mainTexture = "ground/conquest";
  groundLook.material.color = Color::fromBytes(70, 110, 60);
  groundLook.sortingOrder = -10;
  groundLook.staticLayer = true;
  ground.add<BoxCollider>().size = {1.0f, 0.02f, 1.0f};

  Prefab columns = makeColumnTemplate();
  std::vector<baseManager*> bases;
  for (const MapBase& data : map.bases) bases.push_back(buildBase(game, data, columns).get<baseManager>());
  std::vector<Object*> paths;
  for (const MapPath& data : map.paths) {
    std::optional<glm::vec2> start;
    for (const MapBase& b : map.bases)
      if (b.node == data.from) start = b.position;
    paths.push_back(&buildPath(game, data, start));
  }
  for (baseManager* b : bases)
    for (size_t p = 0; p < map.paths.size(); ++p)
      if (map.paths[p].from == b->nodeID) b->pathsToNodesInReach.emplace_back(paths[p]);

  // The name marks a battle scene for the experience bar, which re-reads after a battle.
  game.createObject("___SceneGraph").add<sceneGraph>();

  Object& clockAnchor = addScreenAnchor(game, "GUIClockAnchor", kTopMiddle, kHudButtonSize);
  Object& clock = game.createObject("GUIClockText", &clockAnchor);
  clock.setLocalPosition({0.0f, 1.0f, kClockZ});
  TextMesh& clockText = addText(clock, kClockTextSize, Color{});
  clockText.anchor = TextAnchor::UpperCenter;
  clockText.text = "00 : 00";
  gameManager& referee = game.createObject("GameManager").add<gameManager>();
  referee.checkPeriod = map.checkPeriod;
  referee.GUIClockText = &clock;
  // Beside the referee: the battle's story, sampled after its status check, and its speed keys.
  referee.object().add<ConquestStory>();
  referee.object().add<GameSpeedKeys>();

  buildCommanders(game, map, columns, clockAnchor);

  Object& ring = game.createObject("SelectionCircle");
  ring.setPosition({kRingParkX, kRingParkY, kRingParkZ});
  Renderer& ringLook = ring.add<Renderer>();
  ringLook.mesh = "ring";
  ringLook.material.name = "fx/selection";
  ringLook.material.mainTexture = "fx/selection";
  ringLook.material.color = Color{1.0f, 1.0f, 1.0f, 0.8f};
  if (map.commanders.playerBot) {
    // Before the command input: its taps are read in the frame it makes them.
    game.createObject("BotPlayer").add<botPlayer>().thinkPeriod = map.commanders.playerBot->thinkPeriod;
  }
  Object& input = game.createObject("GlobalTouchManager");
  input.setTag("GlobalTouchManager");
  input.add<globalTouchManager>().selectionCircle = &ring;
  if (game.shared<MatchSeats>().networked) {
    // The player's seat without a person is the seat bot's, and each peer shows its own
    // seat's side as the player's.
    game.createObject("SeatBotPlayer").add<seatBotPlayer>();
    game.createObject("SeatView").add<seatView>();
  }
  addBattlePresentation(game, map.scene, &clockAnchor);

  game.createObject("FXCreator").add<FXCreator>().cloudFX = {cloudTemplate()};
  addBattleMusic(game);
}

SceneFileFormat mapFileFormat() {
  return {"map", [](std::string_view text, std::string_view shown) { return parseMap(text, shown).faults; },
          [](Game& game, const std::string& path, const std::string& shown) {
            buildMapScene(game, readMapFile(path, shown));
          }};
}

std::vector<SceneFileEntry> registerMapScenes(SceneCatalogue& catalogue, const std::string& mapDir,
                                               FileCheck check) {
  return registerSceneFiles(catalogue, mapDir, mapFileFormat(), check);
}

}  // namespace outposts
