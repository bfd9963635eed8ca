// Effect objects that remove themselves, and the one-shot sound of an effect.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/DeleteParticles.h"
#include "effects/DestroyDelayed.h"
#include "effects/FxSoundPlayer.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace outposts {
namespace {

using effects_test::recording;
using effects_test::runFor;

constexpr double kFrame = 0.05;

// Brackets each lifetime from both sides: 0.15 s before its end the object must still be there,
// and 0.15 s after it must be gone. For 2.5 s that means present at 2.35 and removed by 2.65.
TEST(TimedRemovalTest, EffectsGoAfterTheirLifetimeWithTheirChildren) {
  const struct {
    const char* what;
    float seconds;
    // A plain function pointer suffices, since lambdas without captures convert to it.
    void (*add)(Object&);
  } cases[] = {
      {"particles by default", 1.0f, [](Object& o) { o.add<DeleteParticles>(); }},
      {"particles set longer", 2.5f, [](Object& o) { o.add<DeleteParticles>().lifetime = 2.5f; }},
      {"delayed destruction", 5.0f, [](Object& o) { o.add<DestroyDelayed>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    // One frame passes first, so the lifetime has to be counted from the effect's creation and not
    // from the start of the game.
    game.tick(kFrame);
    Object& effect = game.createObject("effect");
    // Watched separately, because a child left behind would not show in the reference to its
    // parent.
    ObjectRef part = &game.createObject("part", &effect);
    c.add(effect);
    ObjectRef ref = &effect;
    runFor(game, c.seconds - 0.15, kFrame);
    EXPECT_TRUE(ref) << "gone too early";
    runFor(game, 0.3, kFrame);
    EXPECT_FALSE(ref) << "still there after its lifetime";
    EXPECT_FALSE(part);
  }
}

TEST(TimedRemovalTest, APausedGameKeepsItsEffects) {
  Game game;
  Object& effect = game.createObject("effect");
  effect.add<DeleteParticles>();
  ObjectRef ref = &effect;
  game.tick(kFrame);
  game.clock().setTimeScale(0.0f);
  // Ten seconds of real time, ten times the default lifetime. Plain ticks are used because
  // runFor() would not end while game time stands still.
  for (int i = 0; i < 200; ++i) game.tick(kFrame);
  EXPECT_TRUE(ref);
  game.clock().setTimeScale(1.0f);
  // The lifetime goes on from where the pause held it, so a little over its one second is enough.
  runFor(game, 1.1, kFrame);
  EXPECT_FALSE(ref);
}

// The source is already looping another clip when the effect starts. The sound has to be laid over
// it as a one-shot, leaving the clip, the loop and the playing state of the source as they were.
TEST(OneShotSoundTest, PlaysOnceWhenStartedOverWhatTheSourcePlays) {
  Game game;
  Object& effect = game.createObject("captureFx");
  AudioSource& source = effect.add<AudioSource>();
  source.clip = "tank";
  source.setLoop(true);
  source.setVolume(0.8f);
  source.play();
  effect.add<FxSoundPlayer>().sfx = "capture";
  // A second and a half of frames, so a sound played on every frame or started again would raise
  // the count above one.
  for (int i = 0; i < 30; ++i) game.tick(kFrame);

  const RecordingAudio& audio = recording(game);
  EXPECT_EQ(audio.countOf("oneshot", "capture"), 1u);
  EXPECT_EQ(audio.countOf("play", "capture"), 0u) << "a one-shot, not the source's own clip";
  EXPECT_EQ(audio.countOf("stop", "tank"), 0u) << "the loop goes on under it";
  EXPECT_EQ(source.clip, "tank");
  EXPECT_TRUE(source.isPlaying());
  for (const auto& e : audio.events) {
    if (e.clip == "capture") {
      EXPECT_FLOAT_EQ(e.volume, 0.8f) << "at the source's volume";
    }
  }
}

TEST(OneShotSoundTest, WithoutASourceOrASoundNothingPlays) {
  Game game;
  // The two ways to lack something: here a sound without a source, below a source without a sound.
  // Neither may crash or leave an event.
  game.createObject("silent").add<FxSoundPlayer>().sfx = "capture";
  Object& empty = game.createObject("empty");
  empty.add<AudioSource>();
  empty.add<FxSoundPlayer>();
  for (int i = 0; i < 5; ++i) game.tick(kFrame);
  EXPECT_TRUE(recording(game).events.empty());
}

}  // namespace
}  // namespace outposts
