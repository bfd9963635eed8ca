// Every sound a scene names exists: each scene of the catalogue is built, and every clip
// that its objects' audio sources hold or its components name for playing — in the scene
// itself and in the templates it copies, and the templates those copy — must be one the
// art layer makes (art/Sounds.h). A name no clip answers plays as silence, which no other
// test hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneWalk.h"
#include "art/Sounds.h"
#include "castle/Character.h"
#include "castle/Manager.h"
#include "commanders/sirenPlaneManager.h"
#include "effects/FxSoundPlayer.h"
#include "effects/troopAudioManager.h"
#include "frontend/BACKTOMENU.h"
#include "frontend/FrontEndMenu.h"
#include "frontend/backToButton.h"
#include "frontend/musicPlayer.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "results/winPlane.h"

namespace outposts {
namespace {

struct Named {
  std::string clip;
  std::string where;
};

// Gathers the clip names of a built scene, each with where it was named.
std::vector<Named> clipsOf(Game& game) {
  std::vector<Named> named;
  auto clip = [&named](const std::string& name, const std::string& where, const char* field) {
    if (!name.empty()) named.push_back({name, where + " " + field});
  };
  auto clips = [&clip](const std::vector<std::string>& names, const std::string& where, const char* field) {
    for (const std::string& n : names) clip(n, where, field);
  };
  // Each component kind that names sounds, with its fields.
  SceneWalk walk(game, [&](const Component& c, const std::string& at) {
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
    }
    if (auto* m = dynamic_cast<const Manager*>(&c)) clip(m->menuTapSfx, at, "Manager.menuTapSfx");
    if (auto* f = dynamic_cast<const FrontEndMenu*>(&c)) clip(f->menuTapSfx, at, "menuTapSfx");
    if (auto* b = dynamic_cast<const BACKTOMENU*>(&c)) clip(b->menuTapSfx, at, "BACKTOMENU.menuTapSfx");
    if (auto* b = dynamic_cast<const backToButton*>(&c)) clip(b->menuClickSfx, at, "backToButton.menuClickSfx");
    if (auto* m = dynamic_cast<const bgAudioManager*>(&c)) {
      clips(m->bgMusicArray, at, "bgAudioManager.bgMusicArray");
      clip(m->currentMusic, at, "bgAudioManager.currentMusic");
    }
    if (auto* s = dynamic_cast<const sirenPlaneManager*>(&c)) clip(s->sirenSfx, at, "sirenPlaneManager.sirenSfx");
  });
  walk.scene();
  return named;
}

TEST(SceneSounds, EveryClipThatAnySceneNamesIsMadeByTheArtLayer) {
  size_t walked = 0;
  forEachBuiltScene([&walked](Game& game, const std::string& scene) {
    const std::vector<Named> named = clipsOf(game);
    for (const Named& n : named)
      EXPECT_TRUE(soundExists(n.clip)) << "scene \"" << scene << "\": " << n.where << " names \"" << n.clip
                                       << "\", which no clip is";
    walked += named.size();
  });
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
  std::vector<std::string> clips;
  for (const Named& n : clipsOf(game)) clips.push_back(n.clip);
  for (const char* expected : {"clip of a source", "clip of a field", "clip deep in a template"})
    EXPECT_NE(std::find(clips.begin(), clips.end(), expected), clips.end()) << expected;
}

}  // namespace
}  // namespace outposts
