// Every sound a scene names exists: each scene of the catalogue is built, and every clip
// that its objects' audio sources hold or its components name for playing — in the scene
// itself and in the templates it copies, and the templates those copy — must be one the
// device makes (soundclips). A name no clip answers plays as silence, which no other test
// hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castle/Castle.h"
#include "castle/Character.h"
#include "castle/CharacterManager.h"
#include "castle/EnemySpawner.h"
#include "castle/Manager.h"
#include "castle/archer.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "commanders/sirenPlaneManager.h"
#include "device/SoundClips.h"
#include "effects/FXCreator.h"
#include "effects/FxSoundPlayer.h"
#include "effects/troopAudioManager.h"
#include "frontend/BACKTOMENU.h"
#include "frontend/FrontEndMenu.h"
#include "frontend/backToButton.h"
#include "frontend/musicPlayer.h"
#include "platform/Audio.h"
#include "platform/Game.h"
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

// Gathers the clip names of one built scene, each with where it was named.
class SoundWalk {
 public:
  struct Named {
    std::string clip;
    std::string where;
  };

  explicit SoundWalk(Game& game) : game_(game), holder_(game.createObject("template copies")) {
    holder_.setActive(false);  // copies under it neither wake nor run
  }

  void scene() {
    std::vector<const Object*> objects;  // copies made while walking join game.objects()
    for (const auto& o : game_.objects())
      if (&*o != &holder_) objects.push_back(o.get());
    for (const Object* o : objects) object(*o, pathOf(*o), 0);
  }

  std::vector<Named> named;

 private:
  void object(const Object& o, const std::string& where, int depth) {
    for (const auto& c : o.components()) component(*c, where, depth);
  }

  // A copy of the template, walked with all its descendants.
  void copy(const Prefab& prefab, const std::string& where, int depth) {
    if (!prefab || depth >= kTemplateDepth) return;
    Object& root = game_.instantiate(prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &holder_);
    walkTree(root, where + " -> template \"" + prefab.name + "\"", depth + 1);
  }
  void walkTree(const Object& o, const std::string& where, int depth) {
    object(o, where, depth);
    for (const Object* child : o.children()) walkTree(*child, where + "/" + child->name(), depth);
  }

  void clip(const std::string& name, const std::string& where, const char* field) {
    if (!name.empty()) named.push_back({name, where + " " + field});
  }
  void clips(const std::vector<std::string>& names, const std::string& where, const char* field) {
    for (const std::string& n : names) clip(n, where, field);
  }

  // Each component kind that names sounds or holds templates, with its fields.
  void component(const Component& c, const std::string& at, int depth) {
    if (auto* s = dynamic_cast<const AudioSource*>(&c)) clip(s->clip, at, "AudioSource.clip");
    if (auto* p = dynamic_cast<const FxSoundPlayer*>(&c)) clip(p->sfx, at, "FxSoundPlayer.sfx");
    if (auto* t = dynamic_cast<const troopAudioManager*>(&c)) {
      clips(t->tauntArray, at, "troopAudioManager.tauntArray");
      clips(t->defaultPlaneSfx, at, "troopAudioManager.defaultPlaneSfx");
      clips(t->defaultTankSfx, at, "troopAudioManager.defaultTankSfx");
    }
    if (auto* w = dynamic_cast<const winPlane*>(&c)) {
      clip(w->tapOpen, at, "winPlane.tapOpen");
      clip(w->boomFx, at, "winPlane.boomFx");
      copy(w->particleFx, at, depth);
    }
    if (auto* m = dynamic_cast<const Manager*>(&c)) clip(m->menuTapSfx, at, "Manager.menuTapSfx");
    if (auto* f = dynamic_cast<const FrontEndMenu*>(&c)) clip(f->menuTapSfx, at, "menuTapSfx");
    if (auto* b = dynamic_cast<const BACKTOMENU*>(&c)) clip(b->menuTapSfx, at, "BACKTOMENU.menuTapSfx");
    if (auto* b = dynamic_cast<const backToButton*>(&c)) clip(b->menuClickSfx, at, "backToButton.menuClickSfx");
    if (auto* m = dynamic_cast<const bgAudioManager*>(&c)) {
      clips(m->bgMusicArray, at, "bgAudioManager.bgMusicArray");
      clip(m->currentMusic, at, "bgAudioManager.currentMusic");
    }
    if (auto* m = dynamic_cast<const musicPlayerAlwaysAlive*>(&c)) copy(m->musicPlayerObject, at, depth);
    if (auto* s = dynamic_cast<const sirenPlaneManager*>(&c)) clip(s->sirenSfx, at, "sirenPlaneManager.sirenSfx");
    templates(c, at, depth);
  }

  void templates(const Component& c, const std::string& at, int depth) {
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
  }

  Game& game_;
  Object& holder_;
};

TEST(SceneSounds, EveryClipThatAnySceneNamesIsMadeByTheDevice) {
  Game listing;
  registerScenes(listing, shippedData());
  const SceneCatalogue& catalogue = listing.scenes();
  ASSERT_GT(catalogue.size(), 0);
  size_t walked = 0;
  for (const SceneDefinition& scene : catalogue.all()) {
    Game game;
    registerScenes(game, shippedData());
    game.loadScene(scene.name);
    game.input().beginFrame();
    game.tick(1.0 / 60.0);
    ASSERT_EQ(game.activeSceneName(), scene.name) << game.log().lines().back();
    SoundWalk walk(game);
    walk.scene();
    for (const SoundWalk::Named& n : walk.named)
      EXPECT_TRUE(soundclips::exists(n.clip)) << "scene \"" << scene.name << "\": " << n.where << " names \"" << n.clip
                                              << "\", which no clip is";
    walked += walk.named.size();
  }
  EXPECT_GT(walked, 0u);
}

// The walk reaches what it must: a source's clip in the scene, a field of a component, a
// sound inside a template that a template copies.
TEST(SceneSounds, TheWalkFindsClipsInTheSceneAndInTemplatesOfTemplates) {
  Game game;
  Object& speaker = game.createObject("Speaker");
  speaker.add<AudioSource>().clip = "clip of a source";
  Object& results = game.createObject("Results");
  winPlane& panel = results.add<winPlane>();
  panel.boomFx = "clip of a field";
  panel.particleFx = Prefab{"outer", [](Object& root) {
                              root.add<Character>().dieParticles = Prefab{"inner", [](Object& inner) {
                                                                            inner.game()
                                                                                .createObject("child", &inner)
                                                                                .add<FxSoundPlayer>()
                                                                                .sfx = "clip deep in a template";
                                                                          }};
                            }};
  SoundWalk walk(game);
  walk.scene();
  std::vector<std::string> clips;
  for (const SoundWalk::Named& n : walk.named) clips.push_back(n.clip);
  for (const char* expected : {"clip of a source", "clip of a field", "clip deep in a template"})
    EXPECT_NE(std::find(clips.begin(), clips.end(), expected), clips.end()) << expected;
}

}  // namespace
}  // namespace outposts
