/*
 * Walks the components of a built scene, and those inside the templates they hold, for tests that
 * look for names in them. Since a template's contents exist only once it is instantiated, the walk
 * makes real copies under one inactive holder object and recurses: each component goes to the
 * visitor, then its templates are copied and their trees walked the same way. A text path travels
 * along, so a failing test can say where a name was found. A separate helper builds the
 * catalogue's scenes one by one and hands each to a callback.
 */
#include "SceneWalk.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "castle/Castle.h"
#include "castle/Character.h"
#include "castle/CharacterManager.h"
#include "castle/EnemySpawner.h"
#include "castle/archer.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "effects/FXCreator.h"
#include "frontend/musicPlayer.h"
#include "results/winPlane.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {

namespace {

// Templates copy templates (a base's column copies its capture effect): followed this deep.
constexpr int kTemplateDepth = 4;

std::string pathOf(const Object& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

}  // namespace

SceneWalk::SceneWalk(Game& game, Visit visit)
    : game_(game), holder_(game.createObject("template copies")), visit_(std::move(visit)) {
  holder_.setActive(false);  // copies under it neither wake nor run
}

void SceneWalk::scene() {
  std::vector<const Object*> objects;  // copies made while walking join game.objects()
  // The holder exists since the constructor, so it is left out here as no part of the scene.
  for (const auto& o : game_.objects())
    if (&*o != &holder_) objects.push_back(o.get());
  // The snapshot is walked flat, without descending into children; copies are reached through
  // walkTree instead.
  for (const Object* o : objects) object(*o, pathOf(*o), 0);
}

void SceneWalk::object(const Object& o, const std::string& where, int depth) {
  for (const auto& c : o.components()) {
    visit_(*c, where);
    templates(*c, where, depth);
  }
}

// A copy of the template, walked with all its descendants.
void SceneWalk::copy(const Prefab& prefab, const std::string& where, int depth) {
  // Scene objects are at depth 0, so templates nested four deep are still walked and a fifth is
  // not. The limit also ends the recursion when a template leads back to itself.
  if (!prefab || depth >= kTemplateDepth) return;
  Object& root = game_.instantiate(prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &holder_);
  // The path grows from the owner's, not from pathOf, which would start at the holder: Results ->
  // template "outer" -> template "inner"/child.
  walkTree(root, where + " -> template \"" + prefab.name + "\"", depth + 1);
}

void SceneWalk::walkTree(const Object& o, const std::string& where, int depth) {
  // Children keep their parent's depth: it counts nested templates, not levels of the object tree.
  object(o, where, depth);
  for (const Object* child : o.children()) walkTree(*child, where + "/" + child->name(), depth);
}

// Each component kind that holds templates, with its fields.
void SceneWalk::templates(const Component& c, const std::string& at, int depth) {
  // A component kind missing from this list is still visited, but its templates are silently
  // skipped, so a new Prefab field needs a line here.
  if (auto* f = dynamic_cast<const FXCreator*>(&c))
    for (const Prefab& p : f->cloudFX) copy(p, at, depth);
  if (auto* e = dynamic_cast<const enemyMastermind*>(&c)) {
    copy(e->troops, at, depth);
    copy(e->waveCircle, at, depth);
    copy(e->sirenPlane, at, depth);
  }
  if (auto* o = dynamic_cast<const outlanderMastermind*>(&c)) copy(o->troops, at, depth);
  if (auto* b = dynamic_cast<const baseManager*>(&c)) copy(b->troops, at, depth);
  if (auto* t = dynamic_cast<const troopMover*>(&c)) {
    copy(t->baseCaptureFx, at, depth);
    copy(t->retreatFX, at, depth);
  }
  if (auto* r = dynamic_cast<const CharacterManager*>(&c)) {
    for (const Troop& troop : r->troops) copy(troop.deployableTroops, at, depth);
    copy(r->button, at, depth);
    copy(r->newUnitEffect, at, depth);
    copy(r->bombExplosion, at, depth);
  }
  if (auto* s = dynamic_cast<const EnemySpawner*>(&c))
    for (const Prefab* p : {&s->enemy, &s->enemy2, &s->enemy3}) copy(*p, at, depth);
  if (auto* u = dynamic_cast<const Character*>(&c)) copy(u->dieParticles, at, depth);
  if (auto* a = dynamic_cast<const archer*>(&c)) copy(a->arrow, at, depth);
  if (auto* p = dynamic_cast<const Castle*>(&c)) copy(p->fracture, at, depth);
  if (auto* w = dynamic_cast<const winPlane*>(&c)) copy(w->particleFx, at, depth);
  if (auto* m = dynamic_cast<const musicPlayerAlwaysAlive*>(&c)) copy(m->musicPlayerObject, at, depth);
}

bool forEachBuiltScene(const std::function<void(Game& game, const std::string& scene)>& each) {
  Game listing;
  registerScenes(listing, shippedData());
  const SceneCatalogue& catalogue = listing.scenes();
  EXPECT_GT(catalogue.size(), 0);
  for (const SceneDefinition& scene : catalogue.all()) {
    // A fresh game for each scene keeps objects and walk copies of one out of the next.
    Game game;
    registerScenes(game, shippedData());
    game.loadScene(scene.name);
    game.input().beginFrame();
    game.tick(1.0 / 60.0);
    EXPECT_EQ(game.activeSceneName(), scene.name) << game.log().lines().back();
    // EXPECT_EQ does not stop the loop, so this return keeps the callback from getting the wrong
    // scene; later scenes are then not built.
    if (game.activeSceneName() != scene.name) return false;
    each(game, scene.name);
  }
  return true;
}

}  // namespace outposts
