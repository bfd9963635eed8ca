/*
 * Builds a castle battle scene in code and plays it frame by frame through simulated mouse input.
 * open() registers buildScene() under the setup's name and loads it; the builder lays out
 * interface and castle parts first and the "Manager" object last, since that one is wired to a
 * panel found by name. The click and drag helpers share one pattern: begin an input frame, post
 * the events, tick the game. The accessors look their object up by name on each call, so no
 * pointer is kept across a reload.
 */
#include "CastleBattleScene.h"

#include <gtest/gtest.h>

#include "castle/Mobile.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"

namespace outposts::castletest {

namespace {

// An interface element that leaves the pointer to the world.
template <class T>
T& element(Game& g, const std::string& name, Object* parent = nullptr) {
  T& e = g.createObject(name, parent).add<T>();
  e.raycastTarget = false;
  return e;
}

// element() returns the component, so the object is fetched again by its name. A panel's name must
// therefore be unique in the scene, or the reference may be to another object.
Object& panel(Game& g, const std::string& name, Object* parent = nullptr) {
  element<UIImage>(g, name, parent);
  return *g.find(name);
}

// The child is called "Text" under several parents, so it can't be told apart by name; reach it
// through its parent, as CastleBattle::text() does.
Object& withChildText(Game& g, const std::string& name) {
  Object& o = panel(g, name);
  element<UIText>(g, "Text", &o);
  return o;
}

Prefab unitButton() {
  return Prefab{"Unit button", [](Object& root) {
                  root.add<UIButton>().raycastTarget = false;
                  root.add<UIImage>().raycastTarget = false;
                  root.add<UIOutline>();
                  root.game().createObject("Text", &root).add<UIText>().raycastTarget = false;
                }};
}

void buildScene(Game& g, const SceneSetup& setup) {
  addTopDownCamera(g);
  castlefixture::battleGround(g);

  // Anchored from the left to the right end of the bottom edge, with a width delta of 0 and a
  // height of 40: it spans the screen's width and covers y 0 to 40, which holds interfacePoint()
  // at y = 10.
  Object& strip = g.createObject("Interface strip");
  UIRect& rect = strip.add<UIRect>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {0.0f, 40.0f};

  Object& start = panel(g, "Start panel");
  element<UIButton>(g, "Start button", &start);
  element<UIText>(g, "Start caption", &start);
  panel(g, "Game over panel");
  panel(g, "Victory panel");
  Object& play = panel(g, "Game panel");
  Object& mission = panel(g, "Mission");
  element<UIText>(g, "Mission text", &mission);
  panel(g, "Character panel", &play);
  withChildText(g, "Show/hide units");
  withChildText(g, "Show/hide minimap");
  withChildText(g, "Amount of units label");
  element<UIText>(g, "Player castle strength text");
  element<UIText>(g, "Enemy castle strength text");
  panel(g, "Player castle strength bar");
  panel(g, "Enemy castle strength bar");
  panel(g, "Minimap view");

  panel(g, "Character selection button");
  element<UIRect>(g, "Character buttons");
  element<UIText>(g, "gold text");
  element<UIText>(g, "added gold text");
  element<UIText>(g, "gold warning");
  element<UIText>(g, "placement warning");
  g.createObject("Placement zone").add<Renderer>().mesh = "quad";
  panel(g, "Loading bar");
  // The bomb button catches the pointer at the strip's right end and arms the bomb, as the
  // game's own does.
  UIButton& bomb = g.createObject("Bomb button").add<UIButton>();
  // Both anchors and the pivot sit in the bottom right corner, so the size extends left and up
  // from there. On a screen 1280 wide the button covers x 1180 to 1280, and its middle is (1230,
  // 20), as in bombButtonPoint().
  bomb.anchorMin = bomb.anchorMax = bomb.pivot = {1.0f, 0.0f};
  bomb.sizeDelta = {100.0f, 40.0f};
  // The manager is looked up at click time because its object doesn't exist yet when the listener
  // is added.
  bomb.addListener([&g] {
    if (Object* m = g.find("Manager")) m->get<CharacterManager>()->placeBomb();
  });
  Light& marker = g.createObject("Bomb range").add<Light>();
  marker.type = Light::Type::Spot;
  g.createObject("target");

  // Each side's parts stand in a row, 3 m apart from x = -6: three entries give x = -6, -3 and 0.
  // An empty list leaves that side without a castle.
  float x = -6.0f;
  for (float lives : setup.playerCastle) {
    castlefixture::addCastlePart(g, castlefixture::Side::Player, {x, 0.0f, 4.0f}, lives);
    x += 3.0f;
  }
  x = -6.0f;
  for (float lives : setup.enemyCastle) {
    castlefixture::addCastlePart(g, castlefixture::Side::Enemy, {x, 0.0f, -25.0f}, lives);
    x += 3.0f;
  }

  if (setup.mobile) {
    Object& mobile = g.createObject("Mobile");
    mobile.add<Mobile>();
    Object& buttons = panel(g, "Buttons", &mobile);
    panel(g, "Deploy units button", &buttons);
    panel(g, "Switch selection mode button", &buttons);
  }

  // Comes after the interface, because the Minimap reference below is resolved by name right here
  // and needs "Minimap view" to exist.
  Object& managerObject = g.createObject("Manager");
  managerObject.add<AudioSource>();
  Manager& m = managerObject.add<Manager>();
  m.destroyCastle = setup.destroyCastle;
  m.killEnemies = setup.killEnemies;
  m.timeSeconds = setup.timeSeconds;
  m.fadespeed = 8.0f;
  m.Minimap = ObjectRef(g.find("Minimap view"));
  CharacterManager& roster = managerObject.add<CharacterManager>();
  roster.button = unitButton();
  roster.highlightSelectedButton = setup.highlightSelectedButton;
  roster.bombLoadingSpeed = 0.5f;
  roster.BombRange = 4.0f;
  // Both effects are bare objects that carry just a name, enough for a test to find them.
  roster.newUnitEffect = Prefab{"New unit effect", [](Object&) {}};
  roster.bombExplosion = Prefab{"Explosion", [](Object&) {}};
  // Without a zone in the setup, the CharacterManager keeps its own default.
  if (setup.placementZone) roster.placementZone = *setup.placementZone;
  int i = 0;
  // One troop for each price, in order, with pictures numbered from 0: prices {100, 250} give
  // "unit picture 0" at 100 and "unit picture 1" at 250.
  for (int price : setup.prices) {
    castlefixture::UnitStats stats;
    stats.lives = 100.0f;
    stats.damage = 12.5f;
    roster.troops.push_back(Troop{castlefixture::unitTemplate(castlefixture::Side::Player, stats), price,
                                  "unit picture " + std::to_string(i++), {}});
  }
}

}  // namespace

CastleBattle::CastleBattle(SceneSetup s) : setup(std::move(s)) { game.scenes().add("menu", [](Game&) {}); }

void CastleBattle::open() {
  // A second open() loads the scene already registered, built from the setup as it was the first
  // time. Changes made to setup in between take effect only under a new name.
  if (game.scenes().indexOf(setup.name) < 0) {
    // The builder owns its copy, as it runs again on later loads and must not depend on this
    // object's current setup.
    const SceneSetup copy = setup;
    game.scenes().add(setup.name, [copy](Game& g) { buildScene(g, copy); });
  }
  game.loadScene(setup.name);
  frame();
}

void CastleBattle::startAndFade() {
  manager().startGame();
  // The limit of 200 frames is 12.5 s of game time, so a fade that never ends fails the test
  // instead of hanging it. The assertion leaves just this function; the calling test goes on.
  for (int i = 0; i < 200 && !showing("Game panel"); ++i) frame();
  ASSERT_TRUE(showing("Game panel")) << "the start panel never faded";
}

void CastleBattle::frame(double seconds) {
  game.input().beginFrame();
  game.tick(seconds);
}

void CastleBattle::frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) frame(seconds);
}

// Runs whole frames, so 0.1 s takes two of them (0.125 s). The comparison needs no tolerance as
// long as the frames are multiples of kStep, whose sums are exact.
void CastleBattle::runSeconds(double seconds) {
  const double end = game.clock().preciseTime() + seconds;
  while (game.clock().preciseTime() < end) frame();
}

// Meant for points the camera can project: the result is dereferenced without a check.
glm::vec2 CastleBattle::screenOf(glm::vec3 world) { return *game.physics().worldToScreenPoint(world); }

void CastleBattle::clickScreen(glm::vec2 point) {
  game.input().beginFrame();
  game.input().mouseMoved(point);
  game.input().mouseButtonDown(MouseButton::Primary);
  game.tick(kStep);
  game.input().beginFrame();
  game.input().mouseButtonUp(MouseButton::Primary);
  game.tick(kStep);
}

void CastleBattle::quickClickScreen(glm::vec2 point) {
  game.input().beginFrame();
  game.input().mouseMoved(point);
  game.input().mouseButtonDown(MouseButton::Primary);
  game.input().mouseButtonUp(MouseButton::Primary);
  game.tick(kStep);
}

void CastleBattle::clickWorld(glm::vec3 at) { clickScreen(screenOf(at)); }

// The move has a frame to itself while the button is held, so the game sees the pointer at `to`
// before the release. The whole drag takes three frames, 0.1875 s.
void CastleBattle::dragScreen(glm::vec2 from, glm::vec2 to) {
  game.input().beginFrame();
  game.input().mouseMoved(from);
  game.input().mouseButtonDown(MouseButton::Primary);
  game.tick(kStep);
  game.input().beginFrame();
  game.input().mouseMoved(to);
  game.tick(kStep);
  game.input().beginFrame();
  game.input().mouseButtonUp(MouseButton::Primary);
  game.tick(kStep);
}

// Passes over objects already marked as removed but not those switched off, which showing() has to
// tell from absent ones.
Object* CastleBattle::lookup(const std::string& name) {
  for (const auto& o : game.objects())
    if (o->name() == name && !o->isRemoved()) return o.get();
  return nullptr;
}

Object& CastleBattle::object(const std::string& name) {
  Object* o = lookup(name);
  // The exception ends the test, and GoogleTest reports it as a failure with this message.
  if (!o) throw std::runtime_error("no object named " + name);
  return *o;
}

// Looks at the object's own switch and not at its parents': "Character panel" can count as showing
// while "Game panel" above it is off.
bool CastleBattle::showing(const std::string& name) {
  Object* o = lookup(name);
  return o && o->activeSelf();
}

std::string CastleBattle::text(const std::string& name) {
  const UIText* t = object(name).getInChildren<UIText>();
  // An object without a text gives this marker, which shows up in a failed comparison; a missing
  // object throws in object().
  return t ? t->text : "<no text>";
}

size_t CastleBattle::interstitials() {
  // The cast is unchecked, so it relies on the game running with the recording adverts service.
  auto& adverts = static_cast<RecordingAdverts&>(game.adverts());
  size_t n = 0;
  for (const auto& r : adverts.requests) n += r == "interstitial";
  return n;
}

Manager& CastleBattle::manager() { return *object("Manager").get<Manager>(); }
CharacterManager& CastleBattle::roster() { return *object("Manager").get<CharacterManager>(); }

Object& CastleBattle::addEnemy(glm::vec3 at, castlefixture::UnitStats stats) {
  return castlefixture::addUnit(game, castlefixture::Side::Enemy, at, stats);
}

Object& CastleBattle::addKnight(glm::vec3 at, castlefixture::UnitStats stats) {
  return castlefixture::addUnit(game, castlefixture::Side::Player, at, stats);
}

}  // namespace outposts::castletest
