#include "scenes/MapLoader.h"

#include "scenes/BattlePresentation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "battle/ConquestStory.h"
#include "battle/SeatPlayers.h"
#include "battle/ReachMarks.h"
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
#include "effects/AnimatedTextureUV.h"
#include "effects/CloudMover.h"
#include "effects/DeleteParticles.h"
#include "effects/DestroyDelayed.h"
#include "effects/FXCreator.h"
#include "effects/FxSoundPlayer.h"
#include "effects/SideSheet.h"
#include "effects/battleFeedback.h"
#include "effects/battleTension.h"
#include "effects/followTarget.h"
#include "effects/resetMaterialColor.h"
#include "effects/troopAudioManager.h"
#include "frontend/musicPlayer.h"
#include "game/ColourVision.h"
#include "game/DrawLayers.h"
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
#include "scenes/RouteLooks.h"
#include "scenes/SceneFiles.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

// Text lies in the ground plane, read from the camera above (which is turned the same way).
const glm::vec3 kFlat{90.0f, 0.0f, 0.0f};

// Ground 1, aerial 1, ground 2, aerial 2, ground 3, aerial 3, pictured by side in the
// palette that `vision` names ("" or "/" and a colour vision's word, game/ColourVision.h).
BaseLooks looksFor(baseSide side, const std::string& vision) {
  BaseLooks looks;
  for (int level = 1; level <= 3; ++level)
    for (baseType kind : {baseType::ground, baseType::aerial}) {
      Material& m = looks[static_cast<size_t>((level - 1) * 2 + static_cast<int>(kind))];
      // The side's colour is in the picture: the base's tints and pulses work on a white
      // material colour, which a selection sets and clears.
      m.name = std::string("base/") + mapSideName(side) + "/" + mapKindName(kind) + "/" + std::to_string(level) + vision;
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

// A renderer drawing the picture `texture` (its material's name too) on `mesh` in a draw layer.
// The quad, disc and ring meshes lie in the ground plane (x-z, facing up) already: no turn
// needed.
Renderer& addPicture(Object& object, const std::string& texture, int sortingOrder, const char* mesh = "quad") {
  Renderer& r = object.add<Renderer>();
  r.mesh = mesh;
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
// The demo's label hangs below the HUD's buttons, across the middle of the screen.
constexpr float kDemoTextSize = 0.26f;
constexpr float kDemoTextZ = 3.75f;
const char* const kDemoText = "DEMO: the computer plays\nTo play: II, then Menu";
const glm::vec2 kTopMiddle{0.0f, 1.0f};

constexpr float kBaseTapSide = 0.8862269f;  // sqrt(pi) / 2

Object& buildBase(Game& game, const MapBase& data, const Prefab& columnTemplate, const std::string& vision) {
  Object& base = game.createObject("Base " + std::to_string(data.node));
  base.setTag("Base");
  base.setPosition({data.position.x, 0.0f, data.position.y});
  BaseSize size = baseSizeFor(data.capacity);
  base.setLocalScale(glm::vec3(size.base, 0.001f, size.base) * data.scaleCorrection);

  BoxCollider& collider = base.add<BoxCollider>();
  // A square of the disc's own area (sqrt(pi) / 2 of its width): it takes in the disc but
  // for slivers of its rim and leaves out most of the corners a square as wide would add,
  // so that two bases whose discs stand clear of each other diagonally never share a tap.
  // 0.1 thick once scaled: a tap from above hits it.
  collider.size = {kBaseTapSide, 100.0f, kBaseTapSide};
  base.add<TapTarget>();

  // Turned with a quarter-turned view, and with it the counter, bubble and selected count.
  base.add<KeepsUpright>();

  BaseLooks looks = looksFor(data.side, vision);
  Renderer& renderer = base.add<Renderer>();
  renderer.mesh = "disc";
  renderer.material = looks[static_cast<size_t>((data.fortification - 1) * 2 + static_cast<int>(data.kind))];

  Object& population = game.createObject("populationCounter", &base);
  population.setLocalPosition({0.0f, 0.3f * kAboveBase, 0.0f});
  population.setLocalScale(glm::vec3(size.counter));
  TextMesh& count = addText(population, kCounterTextSize, Color{});
  count.text = std::to_string(data.population);
  count.sortingOrder = drawLayer::kCounter;

  Object& bubble = game.createObject("selectedUnitBubble", &base);
  bubble.setLocalPosition({0.35f, 0.25f * kAboveBase, 0.35f});
  bubble.setLocalScale({0.3f, 1.0f, 0.3f});
  addPicture(bubble, "base/bubble", drawLayer::kCounter, "disc");
  bubble.setActive(false);  // shown while a player's selection is on the base

  Object& selected = game.createObject("selectedUnitCounter", &base);
  selected.setLocalPosition({0.35f, 0.32f * kAboveBase, 0.35f});
  selected.setLocalScale(glm::vec3(0.3f));
  TextMesh& selectedCount = addText(selected, kSelectionTextSize, Color{0.0f, 0.0f, 0.0f, 1.0f});
  selectedCount.text = "0";
  selectedCount.sortingOrder = drawLayer::kCounterText;
  selected.setActive(false);

  // The flash of an impact or an attack, over the base and under its counter: one screen's,
  // tinted and shown by the battle's feedback, put back to white when it is over.
  Object& flash = game.createObject("baseFlash", &base);
  flash.setPerScreen(true);
  flash.setLocalPosition({0.0f, 0.05f * kAboveBase, 0.0f});
  flash.setLocalScale({1.25f, 1.0f, 1.25f});
  Renderer& flashLook = addPicture(flash, "fx/flash", drawLayer::kBaseFlash, "disc");
  flashLook.visible = false;
  flash.add<resetMaterialColor>();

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
  b.neutralBaseMeterial = looksFor(baseSide::neutral, vision);
  b.capturedBaseMeterial = looksFor(baseSide::captured, vision);
  b.enemyBaseMeterial = looksFor(baseSide::enemy, vision);
  b.outlanderBaseMeterial = looksFor(baseSide::outlander, vision);
  return base;
}

// A stretch of a route's line on the ground, from `from` to `to` (map x-z), as a child of
// the waypoint it leads to, so the path's own children stay its waypoints: chevrons
// pointing from `from` to `to` on a one-way route, an even band on a two-way road. The
// quad's z axis runs along the stretch, and with it the pictures' v.
void addRouteSegment(Game& game, Object& marker, glm::vec2 from, glm::vec2 to, RouteLook look) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  if (length < 1e-4f || look == RouteLook::hidden) return;
  const bool road = look == RouteLook::road;
  Object& segment = game.createObject("routeSegment", &marker);
  const glm::vec2 middle = (from + to) * 0.5f;
  segment.setPosition({middle.x, -0.45f, middle.y});  // just above the ground
  segment.setRotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0.0f, 1.0f, 0.0f)));
  segment.setLocalScale({road ? 0.22f : 0.26f, 1.0f, length});
  Renderer& r = addPicture(segment, road ? "fx/road" : "fx/route_arrow", drawLayer::kRoute);
  r.material.color = Color{1.0f, 1.0f, 1.0f, road ? 0.4f : 0.6f};
  r.staticLayer = true;
  r.material.textureScale = {1.0f, road ? 1.0f : length / 0.45f};  // a chevron every 0.45 units
}

Object& buildPath(Game& game, const MapPath& data, std::optional<glm::vec2> start, RouteLook look) {
  Object& path = game.createObject("Path " + std::to_string(data.from) + " to " + std::to_string(data.to));
  pathManager& route = path.add<pathManager>();
  route.fromNodeID = data.from;
  route.toNodeID = data.to;
  for (size_t i = 0; i < data.waypoints.size(); ++i) {
    Object& marker = game.createObject("Waypoint " + std::to_string(i), &path);
    marker.setLocalPosition({data.waypoints[i].x, kGroundWaypointHeight, data.waypoints[i].y});
    route.waypoints.emplace_back(&marker);
    if (i > 0)
      addRouteSegment(game, marker, data.waypoints[i - 1], data.waypoints[i], look);
    else if (start)
      addRouteSegment(game, marker, *start, data.waypoints[i], look);
  }
  return path;
}

Prefab captureEffect() {
  return {"baseCaptureFx", [](Object& root) {
            Object& ring = root.game().createObject("ring", &root);
            ring.setLocalScale({2.5f, 1.0f, 2.5f});
            addPicture(ring, "fx/capture", drawLayer::kEffect, "ring");
            // Its sound is the battle's feedback's: one for a base won, another for one lost.
            root.add<DeleteParticles>().lifetime = 1.5f;
          }};
}

// A puff of dust where a column leaves its base, and the flash of its arrival: one screen's
// short-lived effects, grown and faded by the battle's feedback while their timers run.
Prefab puffEffect() {
  return {"dustPuff", [](Object& root) {
            root.setLocalScale({1.4f, 1.0f, 1.1f});  // wider than the column on its base
            Renderer& r = addPicture(root, "fx/cloud", drawLayer::kEffect);
            r.material.color = Color::fromBytes(235, 225, 200, 240);
            root.add<KeepsUpright>();  // its flat underside down on a turned view too
            root.add<DeleteParticles>().lifetime = 0.8f;
          }};
}

Prefab impactEffect() {
  return {"impactFx", [](Object& root) {
            root.setLocalScale({0.8f, 1.0f, 0.8f});
            Renderer& r = addPicture(root, "fx/selection", drawLayer::kEffect, "ring");
            r.material.color = Color::fromBytes(255, 240, 200, 230);
            root.add<DeleteParticles>().lifetime = 0.45f;
          }};
}

// A light veil of puffs drifting high over the map, under the counters of the bases it
// passes.
Prefab cloudTemplate() {
  return {"cloudFX", [](Object& root) {
            root.setLocalScale({6.0f, 1.0f, 3.5f});
            Renderer& r = addPicture(root, "fx/cloud", drawLayer::kCloud);
            r.material.color = Color{1.0f, 1.0f, 1.0f, 0.3f};
            root.add<CloudMover>();
          }};
}

// A plane's exhaust trail: the dust sheet drawn thin and fast, so the trail flickers.
void addExhaust(Object& trail) {
  Renderer& look = addPicture(trail, "fx/dust_sheet", drawLayer::kColumnTrail);
  look.material.textureScale = {0.25f, 0.25f};
  look.material.color = Color::fromBytes(255, 235, 210, 220);
  AnimatedTextureUV& flicker = trail.add<AnimatedTextureUV>();
  flicker.uvAnimationTileX = 4;
  flicker.uvAnimationTileY = 4;
  flicker.framesPerSecond = 24.0f;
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
    counter.sortingOrder = drawLayer::kHud;
    counter.anchor = TextAnchor::UpperCenter;
    counter.text = remainingWaveText(enemy.numberOfWaves);
    endlessManager& endless = game.createObject("EndlessManager").add<endlessManager>();
    endless.enemyAI = &enemyObject;
    endless.wave3dText = &text;
  }
}

// A battle the computer plays for the player too says so, and how to get one's own.
Object& addDemoLabel(Game& game) {
  Object& anchor = addScreenAnchor(game, "DemoAnchor", kTopMiddle, kHudButtonSize);
  Object& demo = game.createObject("DemoText", &anchor);
  demo.setLocalPosition({0.0f, 1.0f, kDemoTextZ});
  TextMesh& text = addText(demo, kDemoTextSize, Color::fromBytes(255, 210, 90));
  text.anchor = TextAnchor::UpperCenter;
  text.text = kDemoText;
  text.sortingOrder = drawLayer::kHud;
  return anchor;
}

// The battle's own music, over the front end's (the device plays the newest track), and
// what makes it tense.
void addBattleMusic(Game& game) {
  Object& music = game.createObject("BattleMusic");
  music.add<AudioSource>();
  music.add<bgAudioManager>().bgMusicArray = {"music/battle"};
  music.add<battleTension>();
}

// The glow under the selected base: a sheet that shimmers, following the selection.
Object& buildSelectionGlow(Game& game) {
  Object& glow = game.createObject("selectionGlow");
  glow.setPerScreen(true);
  Renderer& r = addPicture(glow, "fx/glow_sheet", drawLayer::kSelectionGlow);
  r.material.textureScale = {0.25f, 0.25f};
  r.material.color = Color{1.0f, 0.85f, 0.35f, 0.95f};  // warm: apart from the white rings
  AnimatedTextureUV& shimmer = glow.add<AnimatedTextureUV>();
  shimmer.uvAnimationTileX = 4;
  shimmer.uvAnimationTileY = 4;
  shimmer.framesPerSecond = 12.0f;
  glow.add<followTarget>().offset = {0.0f, -0.05f, 0.0f};
  glow.setActive(false);  // shown while a base is selected
  return glow;
}

// Rings round this screen's own bases for the battle's first seconds: "these are yours".
std::vector<ObjectRef> buildHomeRings(Game& game) {
  std::vector<ObjectRef> rings;
  const baseSide own = sideOfSeat(localSeatOf(game));
  for (Object* b : game.findAllWithTag("Base")) {
    const baseManager* base = b->get<baseManager>();
    if (!base || base->baseAlliance != own) continue;
    Object& ring = game.createObject("homeRing", b);  // a base taken meanwhile loses it
    ring.setPerScreen(true);
    ring.setLocalPosition({0.0f, 0.02f * kAboveBase, 0.0f});
    ring.setLocalScale({1.6f, 1.0f, 1.6f});
    Renderer& r = addPicture(ring, "fx/selection", drawLayer::kReachMark, "ring");
    r.material.color = Color{1.0f, 1.0f, 1.0f, 0.7f};
    ring.add<DestroyDelayed>();
    rings.emplace_back(&ring);
  }
  return rings;
}

void addBattleFeedback(Game& game) {
  Object& glow = buildSelectionGlow(game);
  std::vector<ObjectRef> rings = buildHomeRings(game);
  Object& feedback = game.createObject("BattleFeedback");
  feedback.setPerScreen(true);
  feedback.add<AudioSource>();
  battleFeedback& f = feedback.add<battleFeedback>();
  f.puffFx = puffEffect();
  f.impactFx = impactEffect();
  f.selectionGlow = &glow;
  f.homeRings = std::move(rings);
}

}  // namespace

namespace {

// A floating battle text in `color`, sounding `sound` as it appears.
Prefab floatingTextTemplate(const std::string& name, Color color, const std::string& sound) {
  return {name, [color, sound](Object& root) {
            // The floating text animates characterSize from 0.035: a font size of 100 makes
            // that a line of a third to three quarters of a unit.
            TextMesh& text = addText(root, 0.035f, color);
            text.fontSize = 100;
            text.sortingOrder = drawLayer::kFloatingText;
            // Carries the fade; the text itself is drawn.
            Renderer& r = addPicture(root, "fx/retreat", drawLayer::kFloatingText);
            r.visible = false;
            root.add<AudioSource>();
            root.add<FxSoundPlayer>().sfx = sound;
            root.add<KeepsUpright>();  // reads upright on a quarter-turned view too
            root.add<globalTextMeshManager>();
          }};
}

}  // namespace

Prefab makeRetreatTextTemplate() { return floatingTextTemplate("retreatFX", Color::fromBytes(255, 230, 120), "retreat"); }

Prefab makeNoRouteTextTemplate() { return floatingTextTemplate("noRouteFX", Color::fromBytes(255, 150, 130), "locked"); }

Prefab makeWaveCircleTemplate() {
  return {"waveCircle", [](Object& root) {
            Renderer& r = addPicture(root, "fx/wavecircle", drawLayer::kEffect, "ring");
            r.material.color = Color::fromBytes(255, 80, 60, 220);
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
            Renderer& r = addPicture(plane, "fx/siren", drawLayer::kSiren);
            r.material.color = Color{1.0f, 0.1f, 0.05f, 0.0f};
            root.add<AudioSource>();
            root.add<sirenPlaneManager>().sirenSfx = "sfx/siren";
          }};
}

Prefab makeColumnTemplate(const std::string& visionSuffix) {
  // What every copy carries alike is made once, with the template: a battle copies it
  // thousands of times.
  const Prefab captureFx = captureEffect();
  const Prefab retreatFx = makeRetreatTextTemplate();
  const std::array<Material, 2> materials = {troopMaterial("troop/tank"), troopMaterial("troop/plane")};
  return {"troops", [visionSuffix, captureFx, retreatFx, materials](Object& root) {
            Game& game = root.game();
            root.reserve(6, 4);  // the six parts below, and the mover, sheet, source and sound
            root.setTag("Troop");
            Object& indicator = game.createObject("troopNumberIndicator", &root);
            indicator.setLocalPosition({0.0f, 0.1f, 0.5f});
            addText(indicator, kColumnTextSize, Color{}).sortingOrder = drawLayer::kColumnLabel;
            indicator.add<KeepsUpright>().turnsPlace = true;  // above its column on the screen
            Object& body = game.createObject("troopBody", &root);
            body.setLocalScale({0.85f, 1.0f, 0.85f});
            Renderer& bodyLook = addPicture(body, "troop/sheet", drawLayer::kColumn);
            bodyLook.material.textureScale = {1.0f / 6.0f, 1.0f / 6.0f};
            Object& dummy = game.createObject("rotationDummy", &root);
            dummy.setPerScreen(true);  // turned only for the sprite's frame, and only when seen
            Object& smoke = game.createObject("smokeFX", &root);
            smoke.setLocalPosition({0.0f, -0.01f, -0.25f});
            smoke.setLocalScale({0.35f, 1.0f, 0.35f});
            // Dust churned up behind the tracks: a sheet of sixteen frames, played in a loop.
            addPicture(smoke, "fx/dust_sheet", drawLayer::kColumnTrail).material.textureScale = {0.25f, 0.25f};
            AnimatedTextureUV& dust = smoke.add<AnimatedTextureUV>();
            dust.uvAnimationTileX = 4;
            dust.uvAnimationTileY = 4;
            dust.framesPerSecond = 14.0f;
            Object& trailL = game.createObject("trailFX_L", &root);
            trailL.setLocalPosition({-0.15f, -0.01f, -0.25f});
            trailL.setLocalScale({0.08f, 1.0f, 0.4f});
            addExhaust(trailL);
            Object& trailR = game.createObject("trailFX_R", &root);
            trailR.setLocalPosition({0.15f, -0.01f, -0.25f});
            trailR.setLocalScale({0.08f, 1.0f, 0.4f});
            addExhaust(trailR);

            troopMover& mover = root.add<troopMover>();
            mover.troopNumberIndicator = &indicator;
            mover.troopBody = &body;
            mover.rotationDummy = &dummy;
            mover.smokeFX = &smoke;
            mover.trailFX_L = &trailL;
            mover.trailFX_R = &trailR;
            mover.baseCaptureFx = captureFx;
            mover.retreatFX = retreatFx;
            mover.troopMaterials = materials;
            mover.startDelay = 0.0f;
            mover.waypointRadius = kColumnWaypointRadius;
            root.add<SideSheet>().visionSuffix = visionSuffix;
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
  Renderer& groundLook = addPicture(ground, "ground/conquest", drawLayer::kGround);
  groundLook.material.color = Color::fromBytes(70, 110, 60);
  groundLook.staticLayer = true;
  ground.add<BoxCollider>().size = {1.0f, 0.02f, 1.0f};

  // The palette is the one chosen when the battle starts; it shows the sides and changes
  // nothing else.
  const std::string vision = pictureVisionSuffix(storedColourVision(game.prefs()));
  Prefab columns = makeColumnTemplate(vision);
  std::vector<baseManager*> bases;
  for (const MapBase& data : map.bases) bases.push_back(buildBase(game, data, columns, vision).get<baseManager>());
  std::vector<Object*> paths;
  const std::vector<RouteLook> looks = routeLooks(map);
  for (size_t p = 0; p < map.paths.size(); ++p) {
    const MapPath& data = map.paths[p];
    std::optional<glm::vec2> start;
    for (const MapBase& b : map.bases)
      if (b.node == data.from) start = b.position;
    paths.push_back(&buildPath(game, data, start, looks[p]));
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
  clockText.sortingOrder = drawLayer::kHud;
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
  globalTouchManager& touch = input.add<globalTouchManager>();
  touch.selectionCircle = &ring;
  touch.noRouteText = makeNoRouteTextTemplate();
  Object& marks = game.createObject("ReachMarks");
  marks.setPerScreen(true);
  marks.add<ReachMarks>();
  if (game.shared<MatchSeats>().networked) {
    // The player's seat without a person is the seat bot's, and each peer shows its own
    // seat's side as the player's.
    game.createObject("SeatBotPlayer").add<seatBotPlayer>();
    game.createObject("SeatView").add<seatView>();
  }
  Object* demo = map.commanders.playerBot ? &addDemoLabel(game) : nullptr;
  addBattlePresentation(game, map.scene, &clockAnchor, demo);

  game.createObject("FXCreator").add<FXCreator>().cloudFX = {cloudTemplate()};
  addBattleMusic(game);
  addBattleFeedback(game);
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
