#include "scenes/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "castle/Arrow.h"
#include "castle/CamController.h"
#include "castle/CastleUi.h"
#include "castle/CastleStory.h"
#include "castle/Castle.h"
#include "castle/Character.h"
#include "castle/CharacterManager.h"
#include "castle/EnemySpawner.h"
#include "castle/Manager.h"
#include "castle/Mobile.h"
#include "castle/Settings.h"
#include "castle/StoneThrower.h"
#include "castle/archer.h"
#include "castle/camrotate.h"
#include "castle/stone.h"
#include "effects/DeleteParticles.h"
#include "frontend/fixButtonPositionOnAllResolutions.h"  // buttonStats
#include "effects/FxSoundPlayer.h"
#include "effects/MarkerFade.h"
#include "effects/RisingText.h"
#include "frontend/levelmenu.h"
#include "game/GameSpeed.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneCatalogue.h"
#include "platform/UI.h"
#include "scenes/CastleLayout.h"
#include "scenes/CastleLevelMenu.h"
#include "scenes/CastleOverlays.h"
#include "scenes/CastleSettingsMenu.h"
#include "scenes/InterfaceBuild.h"
#include "scenes/JsonFaults.h"
#include "scenes/SceneFiles.h"

namespace outposts {

namespace {

constexpr float kAgentRadius = 0.5f;
constexpr float kPieceSeconds = 6.0f;  // broken pieces lie this long
constexpr float kBlastSeconds = 1.0f;  // the bomb's blast shows this long (its boom is shorter)
constexpr float kGroundLift = 0.05f;   // pictures lying on the battle ground sit this high over it
// The bounty over a fallen unit: above where its death effect is made (2 m up), so that it
// clears the unit's head as the unit is drawn; a line this tall, in the gold counter's gold.
constexpr float kBountyTextHeight = 4.5f;
constexpr float kBountyTextSize = 2.8f;
constexpr Color kBountyGold{1.0f, 0.85f, 0.25f, 1.0f};
// The move-order marker's width on the ground (world units): about a unit's drawn width.
constexpr float kMoveMarkerSize = 5.0f;

// The size of each part's model as the device draws it at scale 1 (width, height, depth).
glm::vec3 partModelSize(CastlePartKind kind) {
  switch (kind) {
    case CastlePartKind::tower: return {2.4f, 5.0f, 2.4f};
    case CastlePartKind::gate: return {3.0f, 3.5f, 1.0f};
    default: return {4.0f, 2.5f, 1.0f};
  }
}

const char* partMesh(CastlePartKind kind) {
  switch (kind) {
    case CastlePartKind::tower: return "model/tower";
    case CastlePartKind::gate: return "model/gate";
    default: return "model/wall";
  }
}

glm::quat yawTurn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// --- Interface elements: placed by anchors in their parent's rectangle ---

using interfacebuild::button;
using interfacebuild::element;
using interfacebuild::fullPanel;
using interfacebuild::kClear;
using interfacebuild::kDarkText;
using interfacebuild::kLightText;
using interfacebuild::label;
using interfacebuild::onManager;
using interfacebuild::panel;

// A collider on the ray through the element's centre, so that a script's "tap NAME" lands
// on the element (taps by name aim at a collider as the main camera sees it).
void makeTappable(Game& g, Object& o) {
  Camera* camera = Camera::main(g);
  UIRect* rect = o.get<UIRect>();
  if (!camera || !rect) return;
  Rect r = rect->screenRect();
  Ray ray = camera->screenPointToRay({r.x + r.width / 2, r.y + r.height / 2});
  o.setPosition(ray.origin + ray.direction * 2.0f);
  BoxCollider& c = o.add<BoxCollider>();
  c.size = glm::vec3(0.05f);
  c.isTrigger = true;
}

// A touch pan button of the touch scheme: held while a touch (or the primary mouse button)
// rests on it, which it passes on to Mobile as a press and a release of its direction.
class PanButton : public Component {
 public:
  std::string direction;
  bool held = false;

  void update() override {
    const UIRect* rect = object().get<UIRect>();
    const Input& input = game().input();
    bool now = false;
    if (rect && object().activeInHierarchy()) {
      for (const Touch& t : input.touches())
        now = now || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && rect->contains(t.position));
      now = now || (input.mouseHeld(MouseButton::Primary) && rect->contains(input.mousePosition()));
    }
    if (now == held) return;
    held = now;
    if (Object* o = game().find("Mobile"))
      if (Mobile* mobile = o->get<Mobile>()) {
        if (held)
          mobile->moveCameraButtonDown(direction);
        else
          mobile->moveCameraButtonUp(direction);
      }
  }
};

// Keeps the navigation mesh cut around the castle parts that still stand: when a part has
// broken (and gone), the mesh is baked again without it, so that the walkers pass its gap.
class CastleNavigation : public Component {
 public:
  NavMeshSource ground;  // the walkable field, without obstacles

  void start() override { rebuild(); }
  void update() override {
    game().findAllWithTag("Player Castle", found_);
    size_t standing = found_.size();
    game().findAllWithTag("Enemy Castle", found_);
    standing += found_.size();
    if (standing != parts_) rebuild();
  }

 private:
  void rebuild() {
    NavMeshSource source = ground;
    parts_ = 0;
    for (const char* tag : {"Player Castle", "Enemy Castle"}) {
      game().findAllWithTag(tag, found_);
      for (Object* part : found_) {
        const glm::vec3 size = part->localScale();
        const glm::vec3 at = part->position();
        source.obstacles.push_back(Box{{at.x, at.y + size.y / 2, at.z}, part->rotation(), size / 2.0f});
        ++parts_;
      }
    }
    game().navigation().build(source);
  }

  std::vector<Object*> found_;
  size_t parts_ = 0;
};

// Keeps a unit's "bar" strip filled to its lives over the lives it started with, shown only
// from the first hit on (a unit at full lives shows none).
class LivesBar : public Component {
 public:
  ObjectRef bar;  // the child with the "bar" Renderer

  void start() override {
    if (const Character* c = object().get<Character>()) startLives_ = c->lives;
    refresh();
  }
  void update() override { refresh(); }

 private:
  void refresh() {
    const Character* c = object().get<Character>();
    Object* o = bar.get();
    Renderer* look = o ? o->get<Renderer>() : nullptr;
    if (!c || !look) return;
    look->material.textureScale.x = startLives_ > 0.0f ? std::clamp(c->lives / startLives_, 0.0f, 1.0f) : 0.0f;
    const bool hit = c->lives < startLives_;
    if (look->enabled() != hit) look->setEnabled(hit);
  }

  float startLives_ = 0.0f;
};

// --- Templates ---

Prefab dustEffect(const std::string& name) {
  return Prefab{name, [](Object& root) {
                  Renderer& r = root.add<Renderer>();
                  r.mesh = "quad";
                  r.material.mainTexture = "fx/dust";
                  root.game().remove(root, 1.0f);
                }};
}

// Where a unit falls: its dust and, when its death pays the player, the bounty rising over
// it ("+20", in gold), high enough to clear the unit as it is drawn.
Prefab dieEffect(int32_t bounty) {
  return Prefab{"Die effect", [bounty](Object& root) {
                  dustEffect("Die effect").build(root);
                  if (bounty <= 0) return;
                  Object& text = root.game().createObject("Bounty text", &root);
                  text.setLocalPosition({0.0f, kBountyTextHeight, 0.0f});
                  TextMesh& words = text.add<TextMesh>();
                  words.text = "+" + std::to_string(bounty);
                  words.characterSize = kBountyTextSize;
                  words.anchor = TextAnchor::MiddleCenter;
                  words.alignment = TextAlignment::Center;
                  words.color = kBountyGold;
                  text.add<RisingText>();
                }};
}

// The bomb's blast where it falls: the burst picture as wide as the bomb reaches (half its
// range around the point) and its boom, gone after kBlastSeconds.
Prefab blastEffect(float range) {
  return Prefab{"Explosion", [range](Object& root) {
                  root.add<AudioSource>();
                  root.add<FxSoundPlayer>().sfx = "sfx/boom";
                  root.add<DeleteParticles>().lifetime = kBlastSeconds;
                  Object& burst = root.game().createObject("Blast", &root);
                  burst.setLocalPosition({0.0f, 2.0f * kGroundLift, 0.0f});
                  burst.setLocalScale({range, 1.0f, range});
                  Renderer& look = burst.add<Renderer>();
                  look.mesh = "quad";
                  look.material.mainTexture = "fx/burst";
                }};
}

Prefab fractureTemplate(const LevelCastlePart& part) {
  return Prefab{part.name + " broken", [part](Object& root) {
                  Game& g = root.game();
                  const float w = part.size.x, h = part.size.y, d = part.size.z;
                  for (int i = 0; i < 4; ++i) {
                    Object& piece = g.createObject("Piece " + std::to_string(i), &root);
                    const float dx = (i % 2 ? 0.25f : -0.25f) * w, dy = (i < 2 ? 0.25f : 0.75f) * h;
                    piece.setLocalPosition({dx, dy, 0.0f});
                    piece.setLocalScale({w / 2, h / 2, d});
                    piece.add<BoxCollider>();
                    piece.add<RigidBody>().mass = 50.0f;
                    Renderer& r = piece.add<Renderer>();
                    r.mesh = "cube";
                    r.material.mainTexture = "castle/stone";
                  }
                  g.remove(root, kPieceSeconds);
                }};
}

Prefab arrowTemplate() {
  return Prefab{"Arrow", [](Object& root) {
                  RigidBody& body = root.add<RigidBody>();
                  body.mass = 0.1f;
                  body.drag = 0.05f;
                  SphereCollider& c = root.add<SphereCollider>();
                  c.radius = 0.1f;
                  c.isTrigger = true;
                  root.add<Renderer>().mesh = "model/arrow";
                  root.add<Arrow>();
                }};
}

// A stone thrown from a tower: a lump on a free-flying body, gone 0.8 s after it was made.
Prefab stoneTemplate() {
  return Prefab{"Stone", [](Object& root) {
                  RigidBody& body = root.add<RigidBody>();
                  body.mass = 2.0f;
                  root.add<Renderer>().mesh = "model/stone";
                  root.add<stone>();
                }};
}

void buildCastlePart(Game& g, const LevelCastlePart& part, bool player) {
  Object& o = g.createObject(part.name);
  o.setTag(player ? "Player Castle" : "Enemy Castle");
  o.setPosition({part.position.x, 0.0f, part.position.y});
  o.setRotation(yawTurn(part.yaw));
  o.setLocalScale(part.size);
  BoxCollider& c = o.add<BoxCollider>();
  c.size = glm::vec3(1.0f);
  c.center = {0.0f, 0.5f, 0.0f};
  // The part's object is scaled to its size (its collider is a unit box); the model has a
  // size of its own, so its look sits on a child that undoes that size.
  Object& look = g.createObject(part.name + " look", &o);
  const glm::vec3 native = partModelSize(part.kind);
  look.setLocalScale(1.0f / native);
  Renderer& r = look.add<Renderer>();
  r.mesh = partMesh(part.kind);
  r.material.mainTexture = player ? "castle/player" : "castle/enemy";
  Castle& castle = o.add<Castle>();
  castle.lives = part.lives;
  castle.size = 0.5f * std::max(part.size.x, part.size.z) + kAgentRadius;
  castle.fracture = fractureTemplate(part);
  // Towers defend their castle with stones thrown at the opposing units below them.
  if (part.kind == CastlePartKind::tower) {
    StoneThrower& thrower = o.add<StoneThrower>();
    thrower.attackTag = player ? "Enemy" : "Knight";
    thrower.stoneTemplate = stoneTemplate();
    thrower.height = part.size.y;
  }
}

// The ground where units may be placed, tinted while the roster shows it: the level's zone,
// or the whole battle ground.
void buildPlacementZone(Game& g, const LevelData& level) {
  const glm::vec2 half = 0.5f * level.battlefield;
  const LevelZone zone = level.placementZone.value_or(LevelZone{-half, half});
  Object& look = g.createObject("Placement zone");
  const glm::vec2 centre = 0.5f * (zone.min + zone.max), size = zone.max - zone.min;
  look.setPosition({centre.x, kGroundLift, centre.y});
  look.setLocalScale({size.x, 1.0f, size.y});
  Renderer& r = look.add<Renderer>();
  r.mesh = "quad";
  r.material.mainTexture = "fx/zone";
  r.material.color = Color{0.55f, 0.85f, 1.0f, 0.8f};
  r.sortingOrder = -9;  // on the ground, under the units' rings and the markers
}

// The camera, the light, the battle ground with its navigation, both castles, the spawn
// points, the move-order marker and the bomb's range light with its blast circle.
void buildBattlefield(Game& g, const LevelData& level) {
  const float w = level.battlefield.x, d = level.battlefield.y;

  // The camera stands high above the player's castle (at -z) and looks steeply down the
  // field: the castle lies along the bottom edge without hiding the ground in front of it,
  // the enemy castle along the top (its place scales with the field); the player pans and
  // zooms from there.
  Object& cam = g.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.setPosition({0.0f, 0.5f * d, -0.66f * d});
  cam.setEulerAngles({48.0f, 0.0f, 0.0f});
  Camera& camera = cam.add<Camera>();
  camera.fieldOfView = 60.0f;
  camera.farClip = 4.0f * std::max(w, d) + 100.0f;
  cam.add<CamController>().fieldHalfSize = {0.5f * w, 0.5f * d};

  Object& sun = g.createObject("Directional Light");
  sun.setEulerAngles({50.0f, -30.0f, 0.0f});
  sun.add<Light>().intensity = 1.0f;

  Object& ground = g.createObject("Battle ground");
  ground.setTag("Battle ground");
  ground.setLocalScale({w, 1.0f, d});
  BoxCollider& groundBox = ground.add<BoxCollider>();
  groundBox.size = {1.0f, 0.2f, 1.0f};
  groundBox.center = {0.0f, -0.1f, 0.0f};
  Renderer& groundLook = ground.add<Renderer>();
  groundLook.mesh = "quad";
  groundLook.material.mainTexture = "castle/ground";
  groundLook.material.color = Color::fromBytes(96, 128, 64);
  groundLook.sortingOrder = -10;

  // The mesh is baked once the parts exist, and again whenever one has broken.
  CastleNavigation& navigation = ground.add<CastleNavigation>();
  navigation.ground.agentRadius = kAgentRadius;
  navigation.ground.walkable = {Box{{0.0f, -0.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {w / 2, 0.5f, d / 2}}};

  for (const LevelCastlePart& p : level.playerCastle) buildCastlePart(g, p, true);
  for (const LevelCastlePart& p : level.enemyCastle) buildCastlePart(g, p, false);
  for (size_t i = 0; i < level.spawnPoints.size(); ++i) {
    Object& s = g.createObject("Spawn point " + std::to_string(i + 1));
    s.setTag("Enemy spawn position");
    s.setPosition({level.spawnPoints[i].x, 0.0f, level.spawnPoints[i].y});
  }
  // The move-order marker: the units put it down where an order points; it fades by itself.
  Object& target = g.createObject("target");
  target.setLocalScale({kMoveMarkerSize, 1.0f, kMoveMarkerSize});
  Renderer& targetLook = target.add<Renderer>();
  targetLook.mesh = "disc";
  targetLook.material.mainTexture = "fx/target";
  targetLook.material.color = Color{1.0f, 0.9f, 0.25f, 1.0f};
  g.createObject("Move marker fade").add<MarkerFade>().marker = ObjectRef(&target);
  buildPlacementZone(g, level);
  Object& range = g.createObject("Bomb range");
  Light& marker = range.add<Light>();
  marker.type = Light::Type::Spot;
  marker.range = 100.0f;
  marker.color = Color{1.0f, 0.3f, 0.2f, 1.0f};
  // The roster holds the marker high over the aim and shows it while the bomb is pending;
  // the ring under it lies on the ground and shows the blast's reach, half the range.
  Object& circle = g.createObject("Blast circle", &range);
  circle.setLocalPosition({0.0f, kGroundLift - CharacterManager::kRangeMarkerHeight, 0.0f});
  circle.setLocalScale({level.bomb.range, 1.0f, level.bomb.range});
  Renderer& ring = circle.add<Renderer>();
  ring.mesh = "ring";
  ring.material.mainTexture = "fx/wavecircle";
  ring.material.color = Color{1.0f, 0.3f, 0.2f, 1.0f};
}

// The start panel with the level's title and mission; returns its Start button.
Object& buildStartPanel(Game& g, const LevelData& level) {
  Object& start = fullPanel(g, "Start panel", nullptr, Color{0.05f, 0.05f, 0.08f, 0.9f});
  start.get<UIImage>()->layer = interfacebuild::kMenuLayer;  // over the unit cards made at the start
  const size_t digits = level.scene.find_first_of("0123456789");
  label(g, "Level title", &start, digits == std::string::npos ? level.scene : "Level " + level.scene.substr(digits),
        {0.5f, 0.75f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 36);
  label(g, "Mission briefing", &start, level.missionText, {0.5f, 0.55f}, {0.0f, 0.0f}, {800.0f, 160.0f}, 22);
  Object& startButton =
      button(g, "Start button", &start, "Start", {0.5f, 0.3f}, {0.0f, 0.0f}, {220.0f, 64.0f}, onManager(g, &Manager::startGame));
  return startButton;
}

// The in-play display: unit buttons, counts, strengths, gold, the bomb and the buttons
// along the edges; returns the panel.
Object& buildGamePanel(Game& g) {
  Object& play = fullPanel(g, "Game panel", nullptr, kClear);
  play.get<UIImage>()->raycastTarget = false;
  Object& characters = panel(g, "Character panel", &play, {0.5f, 0.0f}, {0.0f, 60.0f}, {740.0f, 110.0f});
  UIRect& list = element<UIRect>(g, "Character buttons", &characters, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 100.0f});
  list.raycastTarget = false;
  Object& units = button(g, "Show/hide units", &play, "", {0.5f, 0.0f}, {-390.0f, 60.0f}, {32.0f, 32.0f},
                         onManager(g, &Manager::showHideUnits));
  label(g, "Text", &units, "-", {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f, 32.0f}, 18, kDarkText);
  Object& minimapToggle = button(g, "Show/hide minimap", &play, "", {1.0f, 0.0f}, {-20.0f, 240.0f}, {32.0f, 32.0f},
                                 onManager(g, &Manager::showHideMinimap));
  label(g, "Text", &minimapToggle, "+", {0.5f, 0.5f}, {0.0f, 0.0f}, {32.0f, 32.0f}, 18, kDarkText);
  Object& count = panel(g, "Amount of units label", &play, {0.5f, 1.0f}, {0.0f, -20.0f}, {700.0f, 30.0f}, kClear);
  count.get<UIImage>()->raycastTarget = false;
  label(g, "Text", &count, "", {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 30.0f}, 16);
  for (int side = 0; side < 2; ++side) {
    const bool player = side == 0;
    const glm::vec2 anchor{player ? 0.0f : 1.0f, 1.0f};
    const glm::vec2 at{player ? 170.0f : -170.0f, -30.0f};
    const std::string who = player ? "Player" : "Enemy";
    Object& back = panel(g, who + " castle strength frame", &play, anchor, at, {300.0f, 24.0f});
    back.get<UIImage>()->raycastTarget = false;
    UIImage& bar = element<UIImage>(g, who + " castle strength bar", &back, {0.5f, 0.5f}, {0.0f, 0.0f}, {296.0f, 20.0f});
    bar.fillMethod = UIImage::FillMethod::Horizontal;
    bar.color = player ? Color{0.2f, 0.5f, 1.0f, 1.0f} : Color{1.0f, 0.3f, 0.2f, 1.0f};
    bar.raycastTarget = false;
    label(g, who + " castle strength text", &back, "", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 24.0f}, 14);
  }
  Object& gold = panel(g, "Gold", &play, {0.0f, 1.0f}, {90.0f, -70.0f}, {160.0f, 36.0f});
  label(g, "gold text", &gold, "0", {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 36.0f}, 20);
  label(g, "added gold text", &gold, "+" + std::to_string(CharacterManager::kIncome), {0.5f, 0.5f}, {110.0f, 0.0f},
        {80.0f, 36.0f}, 20);
  label(g, "gold warning", &play, "Not enough gold", {0.5f, 0.5f}, {0.0f, 120.0f}, {400.0f, 40.0f}, 26);
  label(g, "placement warning", &play, "Place units inside the marked zone", {0.5f, 0.5f}, {0.0f, 170.0f},
        {520.0f, 40.0f}, 26);
  // The bomb stands above the minimap's corner (see the minimap's viewport below).
  button(g, "Bomb button", &play, "Bomb", {1.0f, 0.0f}, {-80.0f, 300.0f}, {120.0f, 60.0f},
         onManager(g, &CharacterManager::placeBomb));
  UIImage& loading = element<UIImage>(g, "Loading bar", &play, {1.0f, 0.0f}, {-80.0f, 340.0f}, {120.0f, 10.0f});
  loading.fillMethod = UIImage::FillMethod::Horizontal;
  loading.raycastTarget = false;
  button(g, "Character selection button", &play, "Select", {0.0f, 0.0f}, {80.0f, 60.0f}, {120.0f, 60.0f},
         onManager(g, &CharacterManager::selectCharacters));
  button(g, "Mission button", &play, "Mission", {0.0f, 1.0f}, {60.0f, -120.0f}, {100.0f, 36.0f},
         onManager(g, &Manager::openMissionPanel));
  button(g, "Surrender button", &play, "Surrender", {0.0f, 1.0f}, {60.0f, -160.0f}, {100.0f, 36.0f},
         onManager(g, &Manager::surrender));
  // The game's speed, shown on the button it is chosen with (under the level menu's Pause).
  Object& speed = button(g, "Speed button", &play, "", {0.0f, 1.0f}, {60.0f, -240.0f}, {100.0f, 36.0f},
                         [&g] { nextGameSpeed(g); });
  GameSpeedCaption& caption = speed.add<GameSpeedCaption>();
  caption.caption = &label(g, "Speed button caption", &speed, "Speed " + gameSpeedText(1), {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 36.0f}, 16,
                           kDarkText).object();
  caption.prefix = "Speed ";
  button(g, "Camera half turn button", &play, "180", {1.0f, 1.0f}, {-60.0f, -70.0f}, {80.0f, 36.0f},
         onManager(g, &Manager::camrotate));
  button(g, "Camera reset button", &play, "Reset", {1.0f, 1.0f}, {-60.0f, -112.0f}, {80.0f, 36.0f}, [&g] {
    if (Object* camera = castleUi::mainCameraObject(g))
      if (CamController* c = camera->get<CamController>()) c->resetView();
  });
  Object& quarter = button(g, "Camera turn button", &play, "90", {1.0f, 1.0f}, {-150.0f, -70.0f}, {80.0f, 36.0f}, {});
  camrotate& turner = quarter.add<camrotate>();
  quarter.get<UIButton>()->addListener([&turner] { turner.camrotation(); });
  return play;
}

// The mission panel, over the battle's own interface.
void buildMissionPanel(Game& g) {
  Object& mission = panel(g, "Mission", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 240.0f});
  mission.get<UIImage>()->layer = interfacebuild::kMenuLayer;
  label(g, "Mission text", &mission, "", {0.5f, 0.6f}, {0.0f, 0.0f}, {560.0f, 120.0f}, 22);
  button(g, "Mission close button", &mission, "OK", {0.5f, 0.15f}, {0.0f, 0.0f}, {120.0f, 40.0f},
         [&g] {
           if (Object* m = g.find("Mission")) m->setActive(false);
         });
}

Object& buildMinimap(Game& g, float depth) {
  Object& minimap = g.createObject("Minimap view");
  Camera& minimapCamera = minimap.add<Camera>();
  minimapCamera.orthographic = true;
  minimapCamera.orthographicSize = depth / 2;
  minimapCamera.depth = 1;
  // The bottom-right inset that Manager frames (its GUI box), not the whole screen.
  minimapCamera.viewport = {0.795f, 0.0f, 0.205f, 0.31f};
  minimap.setPosition({0.0f, 100.0f, 0.0f});
  minimap.setEulerAngles({90.0f, 0.0f, 0.0f});
  return minimap;
}

// Switches a desktop level's touch scheme on at the first touch, or at once when the
// preference "touchControls" is 1: the "Mobile" object, built switched off, comes on and the
// battle is played by touch from then on.
class TouchSchemeSwitch : public Component {
 public:
  ObjectRef mobile;

  void update() override {
    Object* m = mobile.get();
    if (!m) return;
    if (game().input().touchCount() == 0 && game().prefs().getInt("touchControls") != 1) return;
    m->setActive(true);
    setEnabled(false);
  }
};

// The touch scheme: the "Mobile" object, its mode buttons, pan buttons and joystick.
Object& buildTouchControls(Game& g) {
  Object& mobileObject = g.createObject("Mobile");
  Mobile& mobile = mobileObject.add<Mobile>();
  UIRect& group = element<UIRect>(g, "Buttons", &mobileObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  group.anchorMin = {0.0f, 0.0f};
  group.anchorMax = {1.0f, 1.0f};
  group.raycastTarget = false;
  Object& buttons = group.object();
  button(g, "Deploy units button", &buttons, "Deploy", {0.0f, 0.0f}, {80.0f, 140.0f}, {120.0f, 60.0f},
         [&mobile] { mobile.toggleDeployMode(); });
  button(g, "Switch selection mode button", &buttons, "Move", {0.0f, 0.0f}, {80.0f, 210.0f}, {120.0f, 60.0f},
         [&mobile] { mobile.switchSelectionMode(); });
  const std::pair<const char*, glm::vec2> pads[] = {
      {"right", {-60.0f, 460.0f}}, {"left", {-180.0f, 460.0f}}, {"up", {-120.0f, 520.0f}}, {"down", {-120.0f, 400.0f}}};
  for (const auto& [direction, at] : pads)
    button(g, std::string("Pan ") + direction, &buttons, direction, {1.0f, 0.0f}, at, {56.0f, 56.0f}, {})
        .add<PanButton>()
        .direction = direction;
  buildJoystick(g, mobileObject, buttons);
  return mobileObject;
}

void buildEnemySpawner(Game& g, const LevelData& level) {
  EnemySpawner& spawner = g.createObject("Enemy spawner").add<EnemySpawner>();
  spawner.enemy = makeUnitTemplate(level.enemies[0], false);
  spawner.enemy2 = makeUnitTemplate(level.enemies[1], false);
  spawner.enemy3 = makeUnitTemplate(level.enemies[2], false);
  spawner.startEnemyCount = level.spawner.startEnemyCount;
  spawner.spawnWait = level.spawner.spawnWait;
  spawner.waveWait = level.spawner.waveWait;
  spawner.startWait = level.spawner.startWait;
  spawner.extraEnemiesPerWave = level.spawner.extraEnemiesPerWave;
  spawner.randomSpawnPositions = level.spawner.randomSpawnPositions;
}

// The "Manager" object with the roster and the battle manager, built last: they find
// everything else by name.
void buildManager(Game& g, const LevelData& level, Object& minimap) {
  Object& managerObject = g.createObject("Manager");
  managerObject.add<AudioSource>();
  // The roster starts first, while the game panel that holds its displays still shows.
  CharacterManager& roster = managerObject.add<CharacterManager>();
  roster.button = Prefab{"Unit button", [](Object& root) {
                           // The first button's place at the row's left end; the roster
                           // sets the others beside it.
                           interfacebuild::placed(root.add<UIButton>(), {0.0f, 0.5f}, {55.0f, 0.0f},
                                                  {100.0f, 96.0f});
                           interfacebuild::placed(root.add<UIImage>(), {0.0f, 0.5f}, {55.0f, 0.0f},
                                                  {100.0f, 96.0f});
                           root.add<UIOutline>();
                           UIText& t = interfacebuild::stretched<UIText>(root.game(), "Text", &root,
                                                                         glm::vec4(4.0f));
                           t.alignment = TextAnchor::MiddleLeft;
                           t.color = kDarkText;
                           t.raycastTarget = false;
                           t.fontSize = 12;
                           // The unit's figures above the card while the pointer is over it
                           // (the roster writes them; buttonStats shows them).
                           Object& stats = root.game().createObject("Stats", &root);
                           UIImage& back = interfacebuild::placed(stats.add<UIImage>(), {0.5f, 1.0f}, {0.0f, 8.0f},
                                                                  {180.0f, 128.0f});
                           back.pivot = {0.5f, 0.0f};
                           back.color = Color{0.08f, 0.08f, 0.1f, 0.92f};
                           back.raycastTarget = false;
                           UIText& figures = interfacebuild::stretched<UIText>(root.game(), "Stats text", &stats,
                                                                               {8.0f, 6.0f, 8.0f, 6.0f});
                           figures.alignment = TextAnchor::MiddleLeft;
                           figures.color = kLightText;
                           figures.raycastTarget = false;
                           figures.fontSize = 14;
                           stats.setActive(false);
                           root.add<buttonStats>();
                         }};
  roster.newUnitEffect = dustEffect("New unit effect");
  roster.bombExplosion = blastEffect(level.bomb.range);
  roster.bombLoadingSpeed = level.bomb.loadingSpeed;
  roster.BombRange = level.bomb.range;
  if (level.placementZone) roster.placementZone = PlacementZone{level.placementZone->min, level.placementZone->max};
  // The selection box: a faint veil in its frame, so that the units inside stay in sight.
  roster.rectangleStyle.name = "selection box";
  roster.rectangleStyle.background = Color{1.0f, 1.0f, 1.0f, 0.3f};
  for (const LevelUnit& u : level.roster)
    roster.troops.push_back(Troop{makeUnitTemplate(u, true), u.price, std::string("button/") + unitKindName(u.unit), {}});
  Manager& manager = managerObject.add<Manager>();
  manager.destroyCastle = level.missions.destroyCastle;
  manager.killEnemies = level.missions.killEnemies;
  manager.timeSeconds = level.missions.timeSeconds;
  manager.fadespeed = level.missions.fadespeed;
  manager.Minimap = ObjectRef(&minimap);
  manager.minimap.name = "minimap frame";
  manager.minimap.background = Color{1.0f, 1.0f, 1.0f, 0.0f};  // a frame only: the map shows through
  // Beside the manager, whose update they follow: the battle's story and its speed keys.
  managerObject.add<CastleStory>();
  managerObject.add<GameSpeedKeys>();
}

}  // namespace

Prefab makeUnitTemplate(const LevelUnit& unit, bool player) {
  const std::string kind = unitKindName(unit.unit);
  const std::string name = (player ? "" : "Enemy ") + kind;
  return Prefab{name, [unit, player, kind](Object& root) {
                  Game& g = root.game();
                  root.setTag(player ? "Knight" : "Enemy");
                  NavAgent& agent = root.add<NavAgent>();
                  agent.speed = unit.speed;
                  agent.stoppingDistance = unit.stoppingDistance;
                  agent.radius = kAgentRadius;
                  CapsuleCollider& body = root.add<CapsuleCollider>();
                  body.radius = 0.4f;
                  body.height = 1.8f;
                  body.center = {0.0f, 0.9f, 0.0f};
                  Renderer& look = root.add<Renderer>();
                  look.mesh = player ? "model/" + kind : "model/enemy_" + kind;
                  Animator& animator = root.add<Animator>();
                  animator.addClip({"Idle", 1.0f, true});
                  animator.addClip({"Running", 0.8f, true});
                  animator.addClip({"Attacking", 1.0f, true});
                  animator.addClip({"Die", 1.0f, false});
                  Object& health = g.createObject("Health", &root);
                  health.setLocalPosition({0.0f, 2.5f, 0.0f});
                  // The unit's lives for the rules to keep; the "Health bar" below shows them
                  // in the world, so this slider is switched off and never drawn on the screen.
                  UISlider& bar = g.createObject("Healthbar", &health).add<UISlider>();
                  bar.raycastTarget = false;
                  bar.interactable = false;
                  // It keeps the lives for the rules; the "Health bar" strip below shows them
                  // over the unit. Drawn, this screen element would sit in the screen's middle.
                  bar.setEnabled(false);
                  Object& lifeBar = g.createObject("Health bar", &root);
                  lifeBar.setLocalPosition({0.0f, 2.3f, 0.0f});
                  lifeBar.setLocalScale({1.2f, 1.2f, 1.0f});
                  Renderer& lifeLook = lifeBar.add<Renderer>();
                  lifeLook.mesh = "bar";
                  lifeLook.material.color = player ? Color{0.2f, 0.85f, 0.3f, 1.0f} : Color{0.9f, 0.2f, 0.15f, 1.0f};
                  root.add<LivesBar>().bar = ObjectRef(&lifeBar);
                  // The selection ring: a bright ground ring wider than the unit, read at a glance.
                  Object& ring = g.createObject("selected object", &root);
                  ring.setLocalPosition({0.0f, kGroundLift, 0.0f});
                  ring.setLocalScale({2.4f, 1.0f, 2.4f});
                  Renderer& ringLook = ring.add<Renderer>();
                  ringLook.mesh = "ring";
                  ringLook.material.mainTexture = "fx/selection";
                  ringLook.material.color = Color{1.0f, 0.9f, 0.25f, 1.0f};
                  Character& c = root.add<Character>();
                  c.lives = unit.lives;
                  c.damage = unit.damage;
                  c.minAttackDistance = unit.attackDistance;
                  c.castleStoppingDistance = unit.castleStoppingDistance;
                  c.addGold = unit.bounty;
                  c.attackTag = player ? "Enemy" : "Knight";
                  c.attackCastleTag = player ? "Enemy Castle" : "Player Castle";
                  c.dieParticles = dieEffect(unit.bounty);
                  if (unit.unit == UnitKind::archer) {
                    Object& spawner = g.createObject("Arrow spawner", &root);
                    spawner.setLocalPosition({0.0f, 1.5f, 0.6f});
                    Object& held = g.createObject("Animation arrow", &root);
                    held.setLocalPosition({0.0f, 1.5f, 0.3f});
                    held.add<Renderer>().mesh = "model/arrow";
                    archer& a = root.add<archer>();
                    a.arrow = arrowTemplate();
                    a.arrowSpawner = ObjectRef(&spawner);
                    a.animationArrow = ObjectRef(&held);
                  }
                }};
}

void buildLevelScene(Game& g, const LevelReadResult& read) {
  if (!read.ok()) {
    g.log("castle level not built: " + read.faults.front());
    return;
  }
  const LevelData& level = read.level;
  // In this order: the interface's later elements lie over its earlier ones.
  buildBattlefield(g, level);
  Object& startButton = buildStartPanel(g, level);
  Object& play = buildGamePanel(g);
  buildMissionPanel(g);
  Object& minimap = buildMinimap(g, level.battlefield.y);
  buildSettingsMenu(g, play);
  buildLevelMenu(g, play, level.scene);
  Object& mobile = buildTouchControls(g);
  if (!level.touch) {
    mobile.setActive(false);
    g.createObject("Touch scheme switch").add<TouchSchemeSwitch>().mobile = ObjectRef(&mobile);
  }
  buildEnemySpawner(g, level);
  buildManager(g, level, minimap);
  buildTutorial(g, level.tutorial, "TutorialSeen_" + level.scene);  // last, so that its pictures lie over everything
  // After the Manager, whose roster makes the unit cards as it starts.
  CastleLayout& layout = g.createObject("Interface layout").add<CastleLayout>();
  layout.startPanel = ObjectRef(g.find("Start panel"));
  layout.gamePanel = ObjectRef(&play);
  layout.mission = ObjectRef(g.find("Mission"));
  layout.mobile = ObjectRef(&mobile);
  layout.tutorial = ObjectRef(g.find("Tutorial"));
  layout.settingsMenu = ObjectRef(g.find("Settings menu content"));
  if (Object* menu = g.find("Level menu")) layout.pauseMenu = menu->get<levelmenu>()->pausemenu;  // hidden: no find
  makeTappable(g, startButton);
}

SceneFileFormat levelFileFormat() {
  return {"level", [](std::string_view text, std::string_view shown) { return parseLevel(text, shown).faults; },
          [](Game& game, const std::string& path, const std::string& shown) {
            buildLevelScene(game, readLevelFile(path, shown));
          }};
}

std::vector<SceneFileEntry> registerLevelScenes(SceneCatalogue& catalogue, const std::string& levelDir,
                                               FileCheck check) {
  return registerSceneFiles(catalogue, levelDir, levelFileFormat(), check);
}

}  // namespace outposts
