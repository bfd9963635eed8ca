// The session's frame loop, held to its stages by policies that write what they are asked
// into a journal: the first frame before any input, then stop check, pacing, input, tick
// and output in that order each frame; and how each way of ending ends it. Also the first
// scene's check and load, and how the input combinations pass on an end or a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputSources.h"
#include "app/Session.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace outposts {
namespace {

using Status = InputSource::Status;
using Reason = SessionEnd::Reason;

struct Journal {
  std::vector<std::string> entries;
  void add(std::string entry) { entries.push_back(std::move(entry)); }
};

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Writes each frame's update with the frame's length and the wheel's turn the input gave it
// (a turn left over from the frame before would show as 2); asks the game to quit in frame
// `quitAt` (0: never).
class frameWatcher : public Component {
 public:
  frameWatcher(Journal& journal, uint64_t quitAt) : journal_(journal), quitAt_(quitAt) {}
  void update() override {
    const uint64_t frame = game().clock().frameCount();
    journal_.add("update " + std::to_string(frame) + " " + seconds(game().clock().unscaledDeltaTime()) +
                 (game().input().wheelDelta() != 0.0f ? " wheel " + seconds(game().input().wheelDelta()) : ""));
    if (frame == quitAt_) game().quit();
  }

 private:
  Journal& journal_;
  uint64_t quitAt_;
};

// Gives the statuses of `statuses` in turn (Playing once they run out), turning the wheel
// by 1 each time it is asked, and writes down the frames ticked before it and the length it was given.
class JournalInput final : public InputSource {
 public:
  JournalInput(Journal& journal, std::string name, std::deque<Status> statuses = {})
      : journal_(journal), name_(std::move(name)), statuses_(std::move(statuses)) {}
  Status fill(Game& game, double frameSeconds) override {
    journal_.add(name_ + " after " + std::to_string(game.clock().frameCount()) + " " + seconds(frameSeconds));
    game.input().wheel(1.0f);
    if (statuses_.empty()) return Status::Playing;
    const Status status = statuses_.front();
    statuses_.pop_front();
    return status;
  }
  std::string error() const override { return name_ + " went wrong"; }

 private:
  Journal& journal_;
  std::string name_;
  std::deque<Status> statuses_;
};

// Frames of 0.010 s, 0.020 s, 0.030 s, …: each frame's length can be told apart.
class JournalPacing final : public FramePacing {
 public:
  explicit JournalPacing(Journal& journal) : journal_(journal) {}
  double nextFrame() override {
    const double length = 0.01 * static_cast<double>(++asked_);
    journal_.add("pace " + seconds(length));
    return length;
  }

 private:
  Journal& journal_;
  int asked_ = 0;
};

class JournalOutput final : public FrameOutput {
 public:
  explicit JournalOutput(Journal& journal) : journal_(journal) {}
  void beforeTick(Game&) override { journal_.add("before"); }
  void afterTick(Game&) override { journal_.add("after"); }

 private:
  Journal& journal_;
};

SessionConfig twoScenes(Journal& journal, uint64_t quitAt = 0) {
  SessionConfig config;
  config.prefsPath = ":memory:";
  config.scenes = [&journal, quitAt](SceneCatalogue& catalogue) {
    catalogue.add("first", [&journal, quitAt](Game& g) { g.createObject("watcher").add<frameWatcher>(journal, quitAt); });
    catalogue.add("second", [](Game& g) { g.createObject("empty"); });
  };
  return config;
}

struct SessionRun {
  SessionEnd end;
  uint64_t frames = 0;
  double played = 0.0;
  std::vector<std::string> journal;
};

// A session of the "first" scene whose stop rule holds after `stopAfter` frames (and writes
// each time it is asked), with an input that gives `statuses`.
SessionRun runFirstScene(uint64_t stopAfter, std::deque<Status> statuses, uint64_t quitAt = 0) {
  Journal journal;
  std::ostringstream err;
  Session session(twoScenes(journal, quitAt), err);
  JournalInput input(journal, "input", std::move(statuses));
  JournalPacing pacing(journal);
  JournalOutput output(journal);
  SessionRun run;
  run.end = session.run(input, pacing, output, [&] {
    journal.add("stop?");
    return session.frames() >= stopAfter;
  });
  run.frames = session.frames();
  run.played = session.playedSeconds();
  run.journal = journal.entries;
  return run;
}

TEST(Session, FirstFrameShowsTheSceneBeforeAnyInputThenEachFrameRunsItsStagesInOrder) {
  const SessionRun run = runFirstScene(3, {});
  const std::vector<std::string> expected = {
      // The first frame: no stop check, no input.
      "pace 0.010", "before", "update 1 0.010", "after",
      // Then: stop check, pacing, input (after the frames ticked so far, given the frame's
      // length, into an input begun afresh), and the tick that sees it.
      "stop?", "pace 0.020", "input after 1 0.020", "before", "update 2 0.020 wheel 1.000", "after",
      "stop?", "pace 0.030", "input after 2 0.030", "before", "update 3 0.030 wheel 1.000", "after",
      "stop?"};
  EXPECT_EQ(run.journal, expected);
  EXPECT_EQ(run.end.reason, Reason::Stopped);
  EXPECT_EQ(run.frames, 3u);
  EXPECT_NEAR(run.played, 0.060, 1e-12);
}

TEST(Session, EndsAtTheStopRuleTheGamesQuitOrTheInputsEndOrFailure) {
  const struct {
    const char* what;
    uint64_t stopAfter;
    std::deque<Status> statuses;
    uint64_t quitAt;
    Reason reason;
    uint64_t frames;
    std::string error;
    std::string lastEntry;
  } cases[] = {
      {"the stop rule holds at once: only the first frame", 1, {}, 0, Reason::Stopped, 1, "", "stop?"},
      {"the input ends: its frame is not ticked", 10, {Status::Playing, Status::Ended}, 0, Reason::InputEnded, 2, "",
       "input after 2 0.030"},
      {"the input fails: its error is the run's", 10, {Status::Failed}, 0, Reason::Failed, 1, "input went wrong",
       "input after 1 0.020"},
      {"the game quits: the stop rule is not asked again", 10, {}, 2, Reason::Quit, 2, "", "after"},
      {"the game quits in the first frame", 10, {}, 1, Reason::Quit, 1, "", "after"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionRun run = runFirstScene(c.stopAfter, c.statuses, c.quitAt);
    EXPECT_EQ(run.end.reason, c.reason);
    EXPECT_EQ(run.frames, c.frames);
    EXPECT_EQ(run.end.error, c.error);
    ASSERT_FALSE(run.journal.empty());
    EXPECT_EQ(run.journal.back(), c.lastEntry);
  }
}

TEST(Session, ChecksAndLoadsTheFirstSceneAndWritesEachSceneChange) {
  const struct {
    const char* what;
    std::optional<std::string> firstScene;
    bool checked;
    std::string message;
    std::string active;
  } cases[] = {
      {"none given: build position 0", std::nullopt, true, "", "first"},
      {"by name", "second", true, "", "second"},
      {"not in the catalogue", "nowhere", false, "no scene named \"nowhere\"\n", ""},
      {"an empty name is a name, and none is called so", "", false, "no scene named \"\"\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    SessionConfig config = twoScenes(journal);
    config.firstScene = c.firstScene;
    std::ostringstream lines, err;
    config.sceneLines = &lines;
    Session session(std::move(config), err);
    EXPECT_EQ(session.checkFirstScene(err), c.checked);
    EXPECT_EQ(err.str(), c.message);
    if (!c.checked) continue;
    NoInput nobody;
    JournalPacing pacing(journal);
    JournalOutput output(journal);
    session.showFirstFrame(pacing, output);
    EXPECT_EQ(session.game().activeSceneName(), c.active);
    EXPECT_EQ(lines.str(), "scene: " + c.active + "\n");
    session.run(nobody, pacing, output, [&session] { return session.frames() >= 2; });
    EXPECT_EQ(session.frames(), 2u) << "run() goes on after the first frame shown, not from the start";
  }
}

// The session's game counts a sound as playing for the length of the art's clip, in game
// time, with a sound device or without: the game's answer never comes from the mixer.
TEST(Session, SoundsLastTheirClipsLengthInGameTime) {
  Journal journal;
  std::ostringstream err;
  Session session(twoScenes(journal), err);
  Game& game = session.game();
  AudioSource& source = game.createObject("speaker").add<AudioSource>();
  source.clip = "sfx/capture";  // 0.78 s as the art makes it
  source.play();
  for (int frame = 0; frame < 46; ++frame) game.tick(1.0 / 60.0);
  EXPECT_TRUE(source.isPlaying()) << "46/60 s into a 0.78 s clip";
  game.tick(1.0 / 60.0);
  game.tick(1.0 / 60.0);
  EXPECT_FALSE(source.isPlaying()) << "48/60 s into a 0.78 s clip";
}

TEST(InputCombinations, PassOnAnEndOrAFailureAsTheyPromise) {
  Game game;
  const struct {
    const char* what;
    std::deque<Status> first, second;
    bool playOnFirst;
    Status status;
    std::vector<std::string> asked;
    std::string error;
  } cases[] = {
      {"both play, asked in their order", {Status::Playing}, {Status::Playing}, false, Status::Playing,
       {"a after 0 0.500", "b after 0 0.500"}, ""},
      {"the first ends: the second is not asked", {Status::Ended}, {Status::Playing}, false, Status::Ended,
       {"a after 0 0.500"}, ""},
      {"the second fails: the list fails with its error", {Status::Playing}, {Status::Failed}, false, Status::Failed,
       {"a after 0 0.500", "b after 0 0.500"}, "b went wrong"},
      {"played on, the first's end is no end", {Status::Ended}, {Status::Playing}, true, Status::Playing,
       {"a after 0 0.500", "b after 0 0.500"}, ""},
      {"played on, the first's failure still fails", {Status::Failed}, {Status::Playing}, true, Status::Failed,
       {"a after 0 0.500"}, "a went wrong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    JournalInput a(journal, "a", c.first), b(journal, "b", c.second);
    PlayOn playOn(a);
    InputList list{c.playOnFirst ? static_cast<InputSource*>(&playOn) : &a, &b};
    EXPECT_EQ(list.fill(game, 0.5), c.status);
    EXPECT_EQ(journal.entries, c.asked);
    EXPECT_EQ(list.error(), c.error);
  }
}

}  // namespace
}  // namespace outposts
