/*
 * Checks what an AudioSource reports to the playback behind its game, and how long a SoundTimeline
 * counts a source as sounding. The playback tests put an AudioPlayback that keeps notes into
 * GameConfig, act on sources, then compare the notes. The timeline tests mostly move a plain
 * double by hand, so the end of a clip can be hit exactly; one runs on the game's own clock
 * through tick(). The config takes the playback over, so a raw pointer or reference to it has to
 * be taken before the move.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Services.h"
#include "platform/SoundTimeline.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60;

// A game with its recording audio, and a sound timeline on a clock the test sets by hand.
struct RecordedGame {
  // Declared before timeline, which keeps reading the time through this address. Setting it moves
  // the timeline, and the struct has to stay where it was built.
  double now = 0.0;
  RecordingAudio* audio = nullptr;
  std::unique_ptr<Game> game;
  SoundTimeline timeline{&now};

  RecordedGame() {
    GameConfig config;
    auto recording = std::make_unique<RecordingAudio>();
    // recording is null once moved, so the pointer is read out first.
    audio = recording.get();
    config.audio = std::move(recording);
    game = std::make_unique<Game>(std::move(config));
  }
  AudioSource& source(const std::string& name, const std::string& clip, bool loop = false) {
    AudioSource& s = game->createObject(name).add<AudioSource>();
    s.clip = clip;
    s.setLoop(loop);
    return s;
  }
};

// A one-shot's volume is its own scale times the source's: 0.5 * 0.5 = 0.25. The stop that follows
// names the source's clip, horn, not the one-shot played last.
TEST(AudioRecordingTest, EventsNameTheObjectClipAndVolume) {
  RecordedGame g;
  AudioSource& horn = g.source("gate", "horn");
  horn.setVolume(0.5f);
  horn.play();
  horn.playOneShot("creak", 0.5f);
  horn.stop();

  const auto& events = g.audio->events;
  // Fatal on a wrong count, since the loop below runs to events.size() and indexes the three
  // expected rows.
  ASSERT_EQ(events.size(), 3u);
  const struct {
    const char* kind;
    const char* clip;
    float volume;
  } expected[] = {{"play", "horn", 0.5f}, {"oneshot", "creak", 0.25f}, {"stop", "horn", 0.5f}};
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, expected[i].kind);
    EXPECT_EQ(events[i].object, "gate");
    EXPECT_EQ(events[i].clip, expected[i].clip);
    EXPECT_FLOAT_EQ(events[i].volume, expected[i].volume);
  }
}

TEST(AudioRecordingTest, CountOfMatchesKindAndClipTogether) {
  RecordedGame g;
  AudioSource& a = g.source("a", "arrow");
  AudioSource& b = g.source("b", "sword");
  a.play();
  a.play();
  b.play();
  // Source a has the clip arrow, yet this counts under sword, the clip passed in. With b's play it
  // also puts sword under two kinds, which must not be added together.
  a.playOneShot("sword");
  b.stop();
  EXPECT_EQ(g.audio->countOf("play", "arrow"), 2u);
  EXPECT_EQ(g.audio->countOf("play", "sword"), 1u);
  EXPECT_EQ(g.audio->countOf("oneshot", "sword"), 1u);
  EXPECT_EQ(g.audio->countOf("oneshot", "arrow"), 0u);
  EXPECT_EQ(g.audio->countOf("stop", "sword"), 1u);
  EXPECT_EQ(g.audio->countOf("stop", "arrow"), 0u);
}

// A sound is over once its length has passed: a 2 s clip plays at 1.999 and not at 2.0. At the
// moment of its start it counts as playing even with no known length, but not a frame later. The
// loop flag keeps play() going and has no hold on a one-shot.
TEST(SoundTimelineTest, IsPlayingFollowsLoopingAndClipLengths) {
  struct Case {
    const char* name;
    bool loop;
    bool oneShot;
    double length;  // < 0: never given
    double elapsed;
    bool playing;
  };
  const Case cases[] = {
      {"looped, long after", true, false, 2.0, 100.0, true},
      {"looped of unknown length", true, false, -1.0, 100.0, true},
      {"at its start", false, false, 2.0, 0.0, true},
      {"just before its end", false, false, 2.0, 1.999, true},
      {"at its end", false, false, 2.0, 2.0, false},
      {"unknown length, same moment", false, false, -1.0, 0.0, true},
      {"unknown length, a frame on", false, false, -1.0, kFrame, false},
      {"one-shot within its length", false, true, 1.0, 0.5, true},
      {"one-shot past its length", false, true, 1.0, 1.5, false},
      {"one-shot of unknown length, a frame on", false, true, -1.0, kFrame, false},
      {"one-shot on a looping source", true, true, -1.0, 10.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedGame g;
    // Starting at 5 keeps elapsed time apart from the clock reading: the 1.999 row is checked at
    // 6.999.
    g.now = 5.0;
    AudioSource& s = g.source("s", "clip", c.loop);
    if (c.length >= 0.0) g.timeline.setClipLength("clip", c.length);
    EXPECT_FALSE(g.timeline.isPlaying(s));
    if (c.oneShot)
      g.timeline.playOneShot(s, "clip");
    else
      g.timeline.play(s);
    g.now += c.elapsed;
    EXPECT_EQ(g.timeline.isPlaying(s), c.playing);
  }
}

TEST(SoundTimelineTest, StopEndsEvenALoopAndOneShotsOutlastARestart) {
  RecordedGame g;
  g.timeline.setClipLength("march", 1.0);
  g.timeline.setClipLength("fanfare", 3.0);
  AudioSource& band = g.source("band", "march", true);
  g.timeline.play(band);
  g.now = 50.0;
  EXPECT_TRUE(g.timeline.isPlaying(band));
  g.timeline.stop(band);
  EXPECT_FALSE(g.timeline.isPlaying(band));

  // A march still looping would go on sounding at 53 and hide the end of the fanfare.
  band.setLoop(false);
  g.timeline.playOneShot(band, "fanfare");
  g.timeline.play(band);  // the one-second march starts over the three-second fanfare
  // Both sounds began at 50, so the march ended at 51 and the fanfare lasts until 53; the later
  // play() must not cut it short.
  g.now = 52.0;
  EXPECT_TRUE(g.timeline.isPlaying(band));
  g.now = 53.0;
  EXPECT_FALSE(g.timeline.isPlaying(band));
}

// Lengths come from the function the game was made with, asked once per clip; a length
// given by hand goes over it.
TEST(SoundTimelineTest, AsksTheLengthOfEachClipOnce) {
  RecordedGame g;
  int asked = 0;
  SoundTimeline timeline(&g.now, [&asked](const std::string& clip) {
    ++asked;
    return clip == "horn" ? 2.0 : 0.0;
  });
  timeline.setClipLength("bell", 0.5);
  AudioSource& horn = g.source("gate", "horn");
  AudioSource& bell = g.source("tower", "bell");
  timeline.play(horn);
  timeline.play(horn);
  timeline.play(bell);
  // The first play of horn asks, the second uses the remembered length, and bell never asks
  // because its length was set before it played.
  EXPECT_EQ(asked, 1);
  g.now = 1.0;
  EXPECT_TRUE(timeline.isPlaying(horn));
  EXPECT_FALSE(timeline.isPlaying(bell));
}

// AudioSource asks the game's timeline, on the game's clock: a sound lasts its length in game
// time, and longer in frames at a smaller time scale.
TEST(SoundTimelineTest, SourcesSoundForTheirLengthInGameTime) {
  GameConfig config;
  // 0.04 s lies between two frames (0.033 s) and three (0.05 s), so small rounding in the summed
  // frame times cannot tip a check.
  config.clipSeconds = [](const std::string& clip) { return clip == "bell" ? 0.04 : 0.0; };
  Game game(std::move(config));
  AudioSource& bell = game.createObject("tower").add<AudioSource>();
  bell.clip = "bell";
  game.tick(kFrame);
  bell.play();
  EXPECT_TRUE(bell.isPlaying());
  game.tick(kFrame);
  game.tick(kFrame);
  EXPECT_TRUE(bell.isPlaying());  // 2/60 s on
  game.tick(kFrame);
  EXPECT_FALSE(bell.isPlaying());  // 3/60 s on

  game.clock().setTimeScale(0.5f);
  bell.play();
  for (int frame = 0; frame < 4; ++frame) game.tick(kFrame);
  EXPECT_TRUE(bell.isPlaying()) << "4 frames at half speed are 2/60 s of game time";
  for (int frame = 0; frame < 2; ++frame) game.tick(kFrame);
  EXPECT_FALSE(bell.isPlaying()) << "6 frames at half speed are 3/60 s of game time";
}

TEST(AudioSourceTest, PlayOnAwakeOnlyWhenAskedAndEnabled) {
  struct {
    const char* name;
    bool playOnAwake;
    bool enabled;
    size_t plays;
  } const cases[] = {
      {"asked", true, true, 1},
      {"not asked", false, true, 0},
      {"asked but disabled", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedGame g;
    // Built from a template, as scenes build them: awake() comes once the tree is complete.
    const Prefab drum{"drum", [&](Object& root) {
                        AudioSource& s = root.add<AudioSource>();
                        s.clip = "beat";
                        s.playOnAwake = c.playOnAwake;
                        s.setEnabled(c.enabled);
                      }};
    g.game->instantiate(drum, glm::vec3(0.0f));
    g.game->tick(kFrame);
    g.game->tick(kFrame);
    EXPECT_EQ(g.audio->countOf("play", "beat"), c.plays);
    if (c.plays) {
      EXPECT_EQ(g.audio->events.front().object, "drum");
    }
  }
}

// Remembers the calls that RecordingAudio does not keep.
class NotedAudio final : public AudioPlayback {
 public:
  void play(const AudioSource&) override {}
  void playOneShot(const AudioSource&, const std::string&, float) override {}
  void stop(const AudioSource&) override {}
  // Copies both values during the call, so the source must hold its new volume and loop flag
  // before it tells the playback.
  void sourceChanged(const AudioSource& source) override {
    changes.push_back({source.volume(), source.loop()});
  }
  void sourceRemoved(const AudioSource& source) override { removed.push_back(&source); }

  struct Change {
    float volume;
    bool loop;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  std::vector<const AudioSource*> removed;
};

// Volume is held within 0 to 1, so 4 arrives as 1 and -1 as 0. Five setter calls give four
// changes, because the repeated 0.3 is dropped.
TEST(AudioSourceTest, SettersTellThePlaybackAndRemovalForgetsTheSource) {
  GameConfig config;
  auto noted = std::make_unique<NotedAudio>();
  NotedAudio& audio = *noted;
  config.audio = std::move(noted);
  Game game(std::move(config));
  Object& o = game.createObject("camp fire");
  AudioSource& fire = o.add<AudioSource>();

  fire.setVolume(0.3f);
  fire.setVolume(0.3f);  // no change, no news
  fire.setVolume(4.0f);
  fire.setLoop(true);
  fire.setVolume(-1.0f);
  using Change = NotedAudio::Change;
  EXPECT_EQ(audio.changes, (std::vector<Change>{{0.3f, false}, {1.0f, false}, {1.0f, true},
                                                {0.0f, true}}));

  game.tick(kFrame);
  EXPECT_TRUE(audio.removed.empty());
  game.remove(o);
  // The removal is checked after a tick, so the notice may come in remove() or in the frame that
  // follows.
  game.tick(kFrame);
  EXPECT_EQ(audio.removed, std::vector<const AudioSource*>{&fire});
}

}  // namespace
}  // namespace outposts
