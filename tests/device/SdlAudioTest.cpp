// SdlAudio under SDL's dummy driver: no sound card is needed, and the dummy driver mixes in
// real time, so a clip's length and a loop's endlessness can be waited for. What the mixer
// plays is asked of SdlAudio itself: the game never asks it (SoundTimeline.h).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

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
    while (audio->isPlaying(*source) && SDL_GetTicks() - start < limitMs) SDL_Delay(10);
    return SDL_GetTicks() - start;
  }

  std::unique_ptr<Game> game;
  SdlAudio* audio = nullptr;
  AudioSource* source = nullptr;
};

// Every effect the art layer makes becomes a chunk of the mixer the first time it plays, as
// long as the art's clip; none is made before.
TEST_F(SdlAudioTest, EveryEffectOfTheGameBecomesAChunkOfItsLengthWhenFirstPlayed) {
  for (const std::string& clip : soundNames()) {
    if (isMusic(clip)) continue;  // made on the worker (below)
    EXPECT_EQ(audio->clipSeconds(clip), 0.0) << clip << " was made before it played";
    source->playOneShot(clip, 0.0f);
    EXPECT_TRUE(audio->isPlaying(*source)) << clip;
    EXPECT_NEAR(audio->clipSeconds(clip), makeSound(clip, 44100).seconds(), 0.001) << clip;
  }
  EXPECT_EQ(audio->clipSeconds("sfx/boom"), audio->clipSeconds("boom"));
  EXPECT_EQ(audio->clipSeconds("no-such-clip"), 0.0);
  EXPECT_EQ(game->log().count(), 0u) << game->log().lines().back();
}

TEST_F(SdlAudioTest, EffectNamesMayCarryTheirFolder) {
  source->playOneShot("sfx/siren");
  EXPECT_TRUE(audio->isPlaying(*source));
  EXPECT_EQ(game->log().count(), 0u) << game->log().lines().back();
}

TEST_F(SdlAudioTest, LoopingClipPlaysUntilStopped) {
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  EXPECT_TRUE(audio->isPlaying(*source));
  // Longer than the clip itself: only the loop keeps it going.
  SDL_Delay(static_cast<Uint32>(audio->clipSeconds("tank") * 1000.0) + 300);
  EXPECT_TRUE(audio->isPlaying(*source));
  source->stop();
  EXPECT_FALSE(audio->isPlaying(*source));
}

TEST_F(SdlAudioTest, OneShotEndsWithinItsLength) {
  source->playOneShot("tap");
  EXPECT_TRUE(audio->isPlaying(*source));
  const auto length = static_cast<Uint32>(audio->clipSeconds("tap") * 1000.0);
  waitForSilence(length + 1500);
  EXPECT_FALSE(audio->isPlaying(*source)) << "a " << length << " ms one-shot still plays";
}

TEST_F(SdlAudioTest, NonLoopingClipEndsByItself) {
  source->clip = "capture";
  source->play();
  EXPECT_TRUE(audio->isPlaying(*source));
  const auto length = static_cast<Uint32>(audio->clipSeconds("capture") * 1000.0);
  const Uint32 waited = waitForSilence(length + 1500);
  EXPECT_FALSE(audio->isPlaying(*source));
  EXPECT_GE(waited + 100, length) << "the clip ended well before its length";
}

TEST_F(SdlAudioTest, StopCutsOneShotsToo) {
  source->clip = "plane";
  source->setLoop(true);
  source->play();
  source->playOneShot("siren");
  source->stop();
  EXPECT_FALSE(audio->isPlaying(*source));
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
  EXPECT_TRUE(audio->isPlaying(*source));
  EXPECT_FALSE(audio->isPlaying(other));
}

TEST_F(SdlAudioTest, UnknownClipIsSilentAndLoggedOnce) {
  source->clip = "no-such-clip";
  source->play();
  source->play();
  source->playOneShot("no-such-clip");
  EXPECT_FALSE(audio->isPlaying(*source));
  EXPECT_EQ(game->log().countOf("No sound named \"no-such-clip\"; it plays as silence."), 1u);
}

TEST_F(SdlAudioTest, PausedListenerHoldsTheClipUntilResumed) {
  source->playOneShot("tap");
  game->setListener(0.5f, true);
  // Paused, the short clip does not run out.
  SDL_Delay(static_cast<Uint32>(audio->clipSeconds("tap") * 1000.0) + 300);
  EXPECT_TRUE(audio->isPlaying(*source));
  game->setListener(0.5f, false);
  waitForSilence(1500);
  EXPECT_FALSE(audio->isPlaying(*source));
}

TEST_F(SdlAudioTest, RemovedSourceFallsSilent) {
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  ASSERT_GT(Mix_Playing(-1), 0);
  game->remove(source->object());
  game->tick(1.0 / 60.0);
  // Its channel fades out, then halts.
  const Uint32 start = SDL_GetTicks();
  while (Mix_Playing(-1) > 0 && SDL_GetTicks() - start < 2000) SDL_Delay(10);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a channel plays on for a source that is gone";
}

// The mixed stream, as the device would get it: SDL_mixer's post-mix hook copies it.
struct MixTap {
  std::mutex mutex;
  std::vector<int16_t> samples;  // stereo frames
  static void hook(void* self, Uint8* stream, int bytes) {
    auto& tap = *static_cast<MixTap*>(self);
    std::lock_guard lock(tap.mutex);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    tap.samples.insert(tap.samples.end(), s, s + bytes / static_cast<int>(sizeof(int16_t)));
  }
};

double rmsOfFrames(const std::vector<int16_t>& s, size_t from, size_t to) {
  double power = 0.0;
  for (size_t i = 2 * from; i < 2 * to; ++i) power += static_cast<double>(s[i]) * s[i];
  return std::sqrt(power / static_cast<double>(2 * (to - from)));
}

// A loop stopped mid-wave would end in a step to silence, a click: stopped, removed with
// its object or given another clip, a sound fades out instead.
TEST_F(SdlAudioTest, AStoppedSoundFadesOutInsteadOfClicking) {
  const std::function<void(Game&, AudioSource&)> stops[] = {
      [this](Game&, AudioSource& s) {
        s.stop();
        EXPECT_FALSE(audio->isPlaying(s)) << "the mixer counts it stopped at once";
      },
      [](Game& g, AudioSource& s) {
        g.remove(s.object());
        g.tick(1.0 / 60.0);
      },
      [this](Game&, AudioSource& s) {
        s.clip = "no-such-clip";
        s.play();
        EXPECT_FALSE(audio->isPlaying(s)) << "the mixer counts it stopped at once";
      },
  };
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  ASSERT_EQ(format, AUDIO_S16SYS);
  ASSERT_EQ(channels, 2);
  for (size_t way = 0; way < std::size(stops); ++way) {
    SCOPED_TRACE("way " + std::to_string(way));
    MixTap tap;
    Mix_SetPostMix(&MixTap::hook, &tap);
    AudioSource& hum = game->createObject("Hum").add<AudioSource>();
    hum.clip = "tank";
    hum.setLoop(true);
    hum.play();
    SDL_Delay(500);
    stops[way](*game, hum);
    SDL_Delay(400);
    Mix_SetPostMix(nullptr, nullptr);
    const std::vector<int16_t>& s = tap.samples;
    size_t end = s.size() / 2;  // one past the last frame that sounds
    while (end > 0 && s[2 * end - 1] == 0 && s[2 * end - 2] == 0) --end;
    const auto ms = [&](double m) { return static_cast<size_t>(m * frequency / 1000.0); };
    ASSERT_GT(end, ms(300)) << "the hum was not heard";
    ASSERT_LT(end, s.size() / 2 - ms(100)) << "the hum did not stop";
    const double steady = rmsOfFrames(s, end - ms(250), end - ms(50));
    ASSERT_GT(steady, 100.0);
    EXPECT_LT(rmsOfFrames(s, end - ms(2), end), 0.35 * steady) << "the sound is cut, not faded";
    const double last = std::max(std::abs(s[2 * end - 2]), std::abs(s[2 * end - 1]));
    EXPECT_LT(last, 0.1 * steady) << "the last sample steps down to silence";
  }
}

// A seek mutes the device while it plays many seconds in a moment: what ends by itself is
// not started then (it would all sound at once after the seek); a loop is, to be heard after.
TEST_F(SdlAudioTest, AMutedDeviceStartsLoopsOnly) {
  audio->setMuted(true);
  source->clip = "tap";
  source->play();
  source->playOneShot("tap");
  EXPECT_EQ(Mix_Playing(-1), 0) << "a clip that ends by itself started while muted";
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  EXPECT_TRUE(audio->isPlaying(*source)) << "a loop is not started while muted";
  audio->setMuted(false);
  EXPECT_TRUE(audio->isPlaying(*source));
}

// The results panel's Watch replay plays the replay's game through the panel's device: the
// panel's sound is set aside, the borrower's pause, mute and listener never wake it, and
// giving back silences the borrower and returns the panel's sound and listener as they were.
TEST_F(SdlAudioTest, ABorrowerPlaysThroughTheDeviceAndTheSoundSetAsideComesBackAsItWas) {
  source->clip = "tank";
  source->setLoop(true);
  source->play();
  game->setListener(0.5f, false);
  game->setMusicTension(0.25f);
  audio->hold();
  EXPECT_TRUE(audio->holding());
  EXPECT_EQ(Mix_Paused(-1), 1) << "the lender's loop is paused";
  {
    GameConfig config;
    config.audio = std::make_unique<SdlAudio::Lent>(*audio);
    Game borrower(std::move(config));
    AudioSource& hum = borrower.createObject("Hum").add<AudioSource>();
    hum.clip = "tank";
    hum.setLoop(true);
    hum.play();
    EXPECT_TRUE(audio->isPlaying(hum)) << "the borrower is heard";
    EXPECT_EQ(Mix_Playing(-1), 2);
    borrower.setListener(1.0f, true);
    borrower.setListener(1.0f, false);
    audio->setMuted(true);
    audio->setMuted(false);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the borrower's resume woke the lender's loop";
    audio->setMuted(true);  // a seek, cut short by the viewer's Escape
    borrower.setListener(0.2f, true);
    audio->giveBack();
    EXPECT_FALSE(audio->isPlaying(hum)) << "the borrower's loop plays on";
  }
  EXPECT_FALSE(audio->holding());
  EXPECT_TRUE(audio->isPlaying(*source));
  EXPECT_EQ(Mix_Paused(-1), 0) << "the lender's loop is resumed, its listener unpaused";
  const Uint32 start = SDL_GetTicks();
  while (Mix_Playing(-1) > 1 && SDL_GetTicks() - start < 2000) SDL_Delay(10);
  EXPECT_EQ(Mix_Playing(-1), 1) << "only the lender's loop is left";
  // Unmuted, at the lender's own volume: its loop is mixed into the stream again.
  MixTap tap;
  Mix_SetPostMix(&MixTap::hook, &tap);
  SDL_Delay(300);
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_GT(tap.samples.size(), 200u);
  EXPECT_GT(rmsOfFrames(tap.samples, 0, tap.samples.size() / 2), 50.0) << "the lender's loop is not heard";
  source->playOneShot("tap");
  EXPECT_EQ(Mix_Playing(-1), 2) << "a one-shot is refused: the seek's mute is left on";
}

// A track is made on the worker thread when a source first plays it, its tense layer after
// it; the source plays on the music deck, not on a channel, from the moment it asks.
TEST_F(SdlAudioTest, ATrackIsMadeWhenFirstPlayedAndPlaysOnTheDeck) {
  EXPECT_FALSE(audio->trackReady("music/battle")) << "no track is made before it is asked for";
  source->clip = "music/battle";
  source->setLoop(true);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0) << "music takes no channel";
  const Uint32 start = SDL_GetTicks();
  while (!(audio->trackReady("music/battle") && audio->trackReady("music/battle-tense")) &&
         SDL_GetTicks() - start < 60000)
    SDL_Delay(20);
  ASSERT_TRUE(audio->trackReady("music/battle-tense"));
  EXPECT_NEAR(audio->clipSeconds("music/battle"), makeSound("music/battle", 22050).seconds(), 0.001);
  EXPECT_FALSE(audio->trackReady("music/menu"));
  EXPECT_TRUE(source->isPlaying());
  game->setMusicTension(1.0f);
  source->clip = "tap";  // the same source turns to an effect: its track goes
  source->setLoop(false);
  source->play();
  EXPECT_GT(Mix_Playing(-1), 0);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// Music played while nothing is heard (the sound switched off pauses the listener; a replay
// seeking unseen mutes the device) is not made until it can be heard: the listener paused
// for longer than the track takes to make leaves it unmade, and it is made once the sound
// comes back.
TEST_F(SdlAudioTest, MusicPlayedWhileNothingIsHeardIsMadeOnceItCanBe) {
  for (const bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "listener paused" : "device muted");
    TearDown();
    SetUp();
    const std::string track = "music/menu";
    Uint32 start = SDL_GetTicks();
    ASSERT_NE(makeTrackPlan(track, 22050), nullptr);
    const Uint32 making = SDL_GetTicks() - start;
    if (paused)
      game->setListener(1.0f, true);
    else
      audio->setMuted(true);
    source->clip = track;
    source->setLoop(true);
    source->play();
    SDL_Delay(std::max<Uint32>(2 * making, 200));
    EXPECT_FALSE(audio->trackReady(track)) << "a track nobody hears was made";
    if (paused)
      game->setListener(1.0f, false);
    else
      audio->setMuted(false);
    start = SDL_GetTicks();
    while (!audio->trackReady(track) && SDL_GetTicks() - start < 60000) SDL_Delay(20);
    EXPECT_TRUE(audio->trackReady(track)) << "the track was not made once it could be heard";
  }
}

TEST_F(SdlAudioTest, MusicAskedForAsAOneShotIsRefusedWithOneLogLine) {
  source->playOneShot("music/menu");
  source->playOneShot("music/menu");
  EXPECT_FALSE(audio->isPlaying(*source)) << "nothing plays in the mixer";
  EXPECT_EQ(game->log().countOf("Music \"music/menu\" plays as a source's clip, not as a one-shot."), 1u);
}

// Closing the mixer while a track is half made gives the making up instead of waiting for
// it: the close takes a fraction of what making the whole track takes on this machine.
TEST_F(SdlAudioTest, ClosingWhileATrackIsMadeGivesItUp) {
  Uint32 start = SDL_GetTicks();
  makeSound("music/menu", 44100);
  const Uint32 making = SDL_GetTicks() - start;
  source->clip = "music/menu";
  source->play();
  SDL_Delay(making / 10);
  start = SDL_GetTicks();
  game.reset();
  EXPECT_LT(SDL_GetTicks() - start, making / 2) << "the half-made track was waited for";
}

// A window's game opens the device after its first frame: what was played before starts
// then, as it stands (a source stopped or removed in the meantime stays silent), with the
// listener the game set; a one-shot of that moment is gone.
TEST(SdlAudioOpenedLater, StartsWhatTheGamePlayedBeforeItOpened) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto playback = std::make_unique<SdlAudio>(SdlAudio::Opening::WhenAsked);
  SdlAudio& audio = *playback;
  GameConfig config;
  config.audio = std::move(playback);
  Game game(std::move(config));
  EXPECT_FALSE(audio.isOpen()) << "the device opened before it was asked to";
  AudioSource& hum = game.createObject("Hum").add<AudioSource>();
  AudioSource& stopped = game.createObject("Stopped").add<AudioSource>();
  AudioSource& removed = game.createObject("Removed").add<AudioSource>();
  for (AudioSource* s : {&hum, &stopped, &removed}) {
    s->clip = "tank";
    s->setLoop(true);
    s->play();
  }
  hum.playOneShot("siren");
  stopped.stop();
  game.remove(removed.object());
  game.tick(1.0 / 60.0);
  game.setListener(0.5f, true);
  EXPECT_FALSE(audio.isPlaying(hum));

  audio.open();
  ASSERT_TRUE(audio.isOpen()) << SDL_GetError();
  EXPECT_TRUE(audio.isPlaying(hum)) << "the source played before the device opened is not heard";
  EXPECT_FALSE(audio.isPlaying(stopped)) << "a source stopped before the device opened plays";
  EXPECT_EQ(Mix_Playing(-1), 1) << "only the hum's loop plays: no one-shot, nothing of the removed source";
  EXPECT_EQ(Mix_Paused(-1), 1) << "the listener's pause is not applied";
  game.setListener(0.5f, false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio.open();  // a second ask changes nothing
  EXPECT_TRUE(audio.isPlaying(hum));
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace outposts
