// SdlAudio under SDL's dummy driver: no sound card is needed, and the dummy driver mixes in
// real time, so a clip's length and a loop's endlessness can be waited for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "art/Sounds.h"
#include "device/SdlAudio.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace outposts {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto playback = std::make_unique<SdlAudio>();
    audio = playback.get();
    GameConfig config;
    config.audio = std::move(playback);
    game = std::make_unique<Game>(std::move(config));
    audio->attachLog(game->log());
    ASSERT_TRUE(audio->isOpen()) << SDL_GetError();
    source = &game->createObject("Speaker").add<AudioSource>();
  }
  void TearDown() override {
    game.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  // Waits until the source falls silent or `limitMs` pass; the milliseconds waited.
  Uint32 waitForSilence(Uint32 limitMs) {
    const Uint32 start = SDL_GetTicks();
    while (source->isPlaying() && SDL_GetTicks() - start < limitMs) SDL_Delay(10);
    return SDL_GetTicks() - start;
  }

  std::unique_ptr<Game> game;
  SdlAudio* audio = nullptr;
  AudioSource* source = nullptr;
};

// Every clip the art layer makes becomes a chunk of the mixer, as long as the art's clip.
TEST_F(SdlAudioTest, EveryClipOfTheGameBecomesAChunkOfItsLength) {
  for (const std::string& clip : soundNames())
    EXPECT_NEAR(audio->clipSeconds(clip), makeSound(clip, 44100).seconds(), 0.001) << clip;
  EXPECT_EQ(audio->clipSeconds("sfx/boom"), audio->clipSeconds("boom"));
  EXPECT_EQ(audio->clipSeconds("no-such-clip"), 0.0);
}

// No clip is made before it is wanted, and each once: the window opens without waiting for
// the music, and a clip played again is the one made before.
TEST_F(SdlAudioTest, AClipIsMadeWhenFirstPlayedAndKept) {
  EXPECT_EQ(audio->clipsMade(), 0u);
  source->playOneShot("tap");
  EXPECT_EQ(audio->clipsMade(), 1u);
  source->playOneShot("sfx/tap");
  source->playOneShot("no-such-clip");
  EXPECT_EQ(audio->clipsMade(), 1u);
  EXPECT_GT(audio->clipSeconds("tap"), 0.0);
  EXPECT_EQ(audio->clipsMade(), 1u);
}

TEST_F(SdlAudioTest, EffectNamesMayCarryTheirFolder) {
  source->playOneShot("sfx/siren");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(game->log().count(), 0u) << game->log().lines().back();
}

TEST_F(SdlAudioTest, LoopingClipPlaysUntilStopped) {
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  // Longer than the clip itself: only the loop keeps it going.
  SDL_Delay(static_cast<Uint32>(audio->clipSeconds("tank") * 1000.0) + 300);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlAudioTest, OneShotEndsWithinItsLength) {
  source->playOneShot("tap");
  EXPECT_TRUE(source->isPlaying());
  const auto length = static_cast<Uint32>(audio->clipSeconds("tap") * 1000.0);
  waitForSilence(length + 1500);
  EXPECT_FALSE(source->isPlaying()) << "a " << length << " ms one-shot still plays";
}

TEST_F(SdlAudioTest, NonLoopingClipEndsByItself) {
  source->clip = "capture";
  source->play();
  EXPECT_TRUE(source->isPlaying());
  const auto length = static_cast<Uint32>(audio->clipSeconds("capture") * 1000.0);
  const Uint32 waited = waitForSilence(length + 1500);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_GE(waited + 100, length) << "the clip ended well before its length";
}

TEST_F(SdlAudioTest, StopCutsOneShotsToo) {
  source->clip = "plane";
  source->setLoop(true);
  source->play();
  source->playOneShot("siren");
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlAudioTest, SourcesDoNotCutEachOther) {
  AudioSource& other = game->createObject("Other").add<AudioSource>();
  source->clip = "tank";
  source->setLoop(true);
  other.clip = "plane";
  other.setLoop(true);
  source->play();
  other.play();
  for (int i = 0; i < 40; ++i) other.playOneShot("tap");  // more than the first channels
  other.stop();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(other.isPlaying());
}

TEST_F(SdlAudioTest, UnknownClipIsSilentAndLoggedOnce) {
  source->clip = "no-such-clip";
  source->play();
  source->play();
  source->playOneShot("no-such-clip");
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(game->log().countOf("No sound named \"no-such-clip\"; it plays as silence."), 1u);
}

TEST_F(SdlAudioTest, PausedListenerHoldsTheClipUntilResumed) {
  // Half a second: long enough that a busy machine cannot mix it all away between the play
  // and the pause.
  source->playOneShot("burst");
  game->setListener(0.5f, true);
  // Paused, the clip does not run out.
  SDL_Delay(static_cast<Uint32>(audio->clipSeconds("burst") * 1000.0) + 300);
  EXPECT_TRUE(source->isPlaying());
  game->setListener(0.5f, false);
  waitForSilence(1500);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlAudioTest, RemovedSourceFallsSilent) {
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  ASSERT_GT(Mix_Playing(-1), 0);
  game->remove(source->object());
  game->tick(1.0 / 60.0);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a channel plays on for a source that is gone";
}

}  // namespace
}  // namespace outposts
