// Battles recorded by the session and played again by `outposts replay --headless`: every
// shipped battle comes back with its result and every digest; a replay with one input
// changed is caught at the first digest after it; a file that cannot be trusted (damaged,
// cut short, of another build, of a changed map) is refused before it plays; and a session
// played like a window's — device events, uneven frame times, the window resized — plays
// back headless with every digest equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FrameOutputs.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayback.h"
#include "app/Session.h"
#include "app/SessionRecording.h"
#include "app/SimCommand.h"
#include "platform/Game.h"
#include "platform/ReplayFile.h"
#include "platform/Script.h"
#include "scenes/LevelFile.h"
#include "scenes/JsonFaults.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed after it.
class ReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    dir_ = fs::temp_directory_path() / ("outposts-replay-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& file) const { return (dir_ / file).string(); }

  fs::path dir_;
};

struct Outcome {
  int status = 0;
  std::string out, err;
};

Outcome sim(const std::string& scene, const std::string& record, double seconds = 900.0, DataFolder data = shippedData()) {
  SimOptions options;
  options.data = std::move(data);
  options.scene = scene;
  options.seconds = seconds;
  options.record = record;
  std::ostringstream out, err;
  const int status = runSim(options, out, err);
  return {status, out.str(), err.str()};
}

Outcome replayHeadless(const std::string& file, DataFolder data = shippedData()) {
  ReplayOptions options;
  options.file = file;
  options.headless = true;
  options.data = std::move(data);
  std::ostringstream out, err;
  const int status = runReplay(options, out, err);
  return {status, out.str(), err.str()};
}

std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string writtenReplay(const Replay& replay) {
  std::ostringstream out(std::ios::binary);
  EXPECT_EQ(writeReplay(out, replay), "");
  return out.str();
}

// --- Every shipped battle ---

std::vector<std::string> shippedScenes() {
  std::vector<std::string> scenes;
  for (const char* folder : {"maps", "levels"})
    for (const auto& entry : fs::directory_iterator(fs::path(OUTPOSTS_ASSET_DIR) / folder)) {
      if (entry.path().extension() != ".json") continue;
      scenes.push_back(jsonfaults::headOfText(bytesOf(entry.path().string())).scene);
    }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

class ShippedReplay : public testing::TestWithParam<std::string> {};

// Two minutes of game time at most: most battles end before, and the longest castle battles
// are well under way by then (the golden test plays every battle to its end).
constexpr double kShippedSeconds = 120.0;

TEST_P(ShippedReplay, PlaysBackWithItsResultAndEveryDigest) {
  const fs::path file = fs::temp_directory_path() / ("outposts-shipped-" + std::to_string(::getpid()) + ".opr");
  const Outcome played = sim(GetParam(), file.string(), kShippedSeconds);
  ASSERT_EQ(played.status, 0) << played.err;
  const Outcome again = replayHeadless(file.string());
  fs::remove(file);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, played.out);
  EXPECT_EQ(again.err, "");
}

std::string sceneCase(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryBattle, ShippedReplay, testing::ValuesIn(shippedScenes()), sceneCase);

// --- One input changed ---

TEST_F(ReplayTest, OneClickMovedIsCaughtAtTheFirstDigestAfterIt) {
  ASSERT_EQ(sim("scene11", path("s.opr"), 30.0).status, 0);
  ReplayRead read = readReplayFile(path("s.opr"));
  ASSERT_TRUE(read.replay) << read.fault;
  Replay changed = *read.replay;
  // The bot's first click lands somewhere else: on nothing, far from every base.
  uint64_t tapped = 0;
  bool found = false;
  for (ReplayFrame& frame : changed.frames)
    for (InputEvent& event : frame.events)
      if (!found && event.kind == InputEventKind::MouseMoved) {
        event.point = {1.0f, 1.0f};
        tapped = frame.frame;
        found = true;
      }
  ASSERT_TRUE(found) << "the bot clicked nothing in 30 s";
  writeBytes(path("changed.opr"), writtenReplay(changed));
  const Outcome again = replayHeadless(path("changed.opr"));
  EXPECT_EQ(again.status, 1);
  const uint64_t firstDigest = (tapped / kReplayDigestEvery + 1) * kReplayDigestEvery - 1;
  EXPECT_NE(again.err.find(path("changed.opr") + ": frame " + std::to_string(firstDigest) + " differs: "),
            std::string::npos)
      << "click in frame " << tapped << "; " << again.err;
  EXPECT_EQ(again.out, "");
}

// --- Files that cannot be trusted ---

struct Refusal {
  const char* name;
  std::string (*damage)(const std::string& bytes);  // the recorded file's bytes made bad
  const char* said;                                 // in the message, after the file's name
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

std::string withBuild(const std::string& bytes, const char* build) {
  Replay replay = *readReplay(bytes, "r.opr").replay;
  replay.header.build = build;
  return writtenReplay(replay);
}

const Refusal kRefusals[] = {
    {"another_build", [](const std::string& b) { return withBuild(b, "0.0.1"); },
     ": made by outposts 0.0.1, this is " OUTPOSTS_VERSION},
    {"cut_short", [](const std::string& b) { return b.substr(0, b.size() / 2); }, ": ends in frame "},
    {"damaged", [](const std::string& b) {
       std::string d = b;
       d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x40);
       return d;
     }, ": damaged at byte "},
    {"not_a_replay", [](const std::string&) { return std::string("{\"scene\": \"scene11\"}\n"); },
     ": is not an Outposts replay"},
    {"empty", [](const std::string&) { return std::string(); }, ": is empty, not a replay"},
    {"of_another_scene", [](const std::string& b) {
       Replay replay = *readReplay(b, "r.opr").replay;
       replay.header.scene = "no-such-battle";
       return writtenReplay(replay);
     }, ": played on no-such-battle, which this game cannot play"},
};

class RefusedReplay : public ReplayTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedReplay, IsRefusedWithWhatAndWhere) {
  ASSERT_EQ(sim("scene11", path("s.opr"), 3.0).status, 0);
  writeBytes(path("bad.opr"), GetParam().damage(bytesOf(path("s.opr"))));
  const Outcome again = replayHeadless(path("bad.opr"));
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find(path("bad.opr") + GetParam().said), std::string::npos) << again.err;
  EXPECT_EQ(again.out, "");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedReplay, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

TEST_F(ReplayTest, AReplayOfAMapFileThatChangedIsRefused) {
  // A map file of the player's (--map), a copy of a shipped one under a name of its own.
  nlohmann::json map = nlohmann::json::parse(bytesOf(OUTPOSTS_ASSET_DIR "/maps/scene11.json"));
  map["scene"] = "my-own-map";
  writeBytes(path("mine.json"), map.dump(2));
  DataFolder data = shippedData();
  data.mapFile = path("mine.json");
  const Outcome played = sim("my-own-map", path("mine.opr"), 5.0, data);
  ASSERT_EQ(played.status, 0) << played.err;
  const Outcome same = replayHeadless(path("mine.opr"));  // the file is found from the replay's own note
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, played.out);

  writeBytes(path("mine.json"), map.dump(4));  // the same map, other bytes
  const Outcome changed = replayHeadless(path("mine.opr"));
  EXPECT_EQ(changed.status, 2);
  EXPECT_NE(changed.err.find(path("mine.opr") + ": made on another my-own-map (its map file has changed since)"),
            std::string::npos)
      << changed.err;
}

// --- A session like a window's ---

// A player at a window: the pointer moving every frame, clicks and taps on the battle's
// bases, a key, the window resized, and frames of uneven length.
class WindowLikeInput final : public InputSource {
 public:
  Status fill(Game& game, double) override {
    const uint64_t f = game.clock().frameCount();
    Input& input = game.input();
    input.mouseMoved({300.0f + static_cast<float>(f % 500), 200.0f + static_cast<float>(f % 300)});
    if (f % 97 == 10) input.mouseButtonDown(MouseButton::Primary);
    if (f % 97 == 12) input.mouseButtonUp(MouseButton::Primary);
    if (f % 131 == 20) input.touchBegan(7, {136.0f, 216.0f});
    if (f % 131 == 22) input.touchEnded(7, {136.0f, 216.0f});
    if (f % 131 == 40) input.touchBegan(8, {381.0f, 504.0f});
    if (f % 131 == 41) input.touchEnded(8, {381.0f, 504.0f});
    if (f % 233 == 5) input.wheel(1.0f);
    if (f % 311 == 3) input.keyDown(Key::Space);
    if (f % 311 == 4) input.keyUp(Key::Space);
    if (f == 400) game.screen().width = 1024, game.screen().height = 768;  // the window resized
    return Status::Playing;
  }
};

// Frames of 8 ms to 40 ms, and one long stall the clock clamps.
class UnevenPacing final : public FramePacing {
 public:
  double nextFrame() override {
    ++frame_;
    if (frame_ == 300) return 0.5;
    return 0.008 + 0.032 * static_cast<double>((frame_ * 7919) % 101) / 100.0;
  }

 private:
  uint64_t frame_ = 0;
};

TEST_F(ReplayTest, AWindowLikeSessionPlaysBackHeadlessWithEveryDigestEqual) {
  SessionConfig config;
  config.seed = 77;
  config.prefsPath = ":memory:";
  config.firstScene = "scene12";
  config.data = shippedData();
  std::ostringstream err;
  Session session(std::move(config), err);
  session.game().prefs().setInt("sampleKey", 5);  // the store at the start is part of the replay
  SessionRecording recording(session.game(), recordingSetupFor(session));
  WindowLikeInput player;
  RecordingInput recorded(player, recording);
  UnevenPacing pacing;
  NoOutput output;
  session.run(recorded, pacing, output, [&session] { return session.frames() >= 1500; });
  recording.finish();
  ASSERT_EQ(recording.error(), "");
  const std::string bytes = recording.chosenReplay();
  ReplayRead read = readReplay(bytes, "window.opr");
  ASSERT_TRUE(read.replay) << read.fault;
  const Replay& replay = *read.replay;
  EXPECT_EQ(replay.end.frameCount, 1500u);
  ASSERT_EQ(replay.header.store.size(), 1u);
  int digests = 0, resized = 0, timed = 0;
  for (const ReplayFrame& frame : replay.frames) {
    digests += frame.digest.has_value();
    for (const InputEvent& e : frame.events) {
      resized += e.kind == InputEventKind::Screen;
      timed += e.kind == InputEventKind::FrameTime;
    }
  }
  EXPECT_EQ(digests, 25);  // frames 59, 119, … 1499
  EXPECT_EQ(resized, 1);
  EXPECT_GT(timed, 1400);

  SessionConfig again = replaySessionConfig(replay.header, shippedData());
  Session playback(std::move(again), err);
  ASSERT_EQ(replayPlayFault(playback.game(), replay.header, "window.opr"), "");
  ReplayPlayer replayer(playback.game(), replay);
  replayer.setUpScreen();
  NoOutput none;
  playback.run(replayer.input(), replayer.pacing(), replayer.output(none), [&replayer] { return replayer.done(); });
  EXPECT_FALSE(replayer.divergence().has_value())
      << divergenceText("window.opr", replayer.divergence().value_or(ReplayDivergence{}));
  EXPECT_EQ(replayer.played(), 1500u);
  EXPECT_EQ(playback.game().prefs().getInt("sampleKey"), 5);
  EXPECT_EQ(playback.game().screen().width, 1024);
}

TEST_F(ReplayTest, AScriptedSessionFromTheSplashReplaysItsBattle) {
  HeadlessOptions options;
  options.data = shippedData();
  options.scriptPath = OUTPOSTS_TEST_DIR "/golden/flow.txt";
  options.prefsPath = ":memory:";
  options.record = path("flow.opr");
  std::ostringstream out, err;
  ASSERT_EQ(runHeadless(options, out, err), 0) << err.str();
  const ReplayRead read = readReplayFile(path("flow.opr"));
  ASSERT_TRUE(read.replay) << read.fault;
  // The battle's replay: its scene, the frames of the front end before it, and its result.
  EXPECT_EQ(read.replay->header.scene, "scene12");
  EXPECT_EQ(read.replay->header.firstScene, "splash");
  EXPECT_GT(read.replay->header.battleFrame, 200u);
  EXPECT_EQ(read.replay->end.result.rfind("result: ", 0), 0u) << read.replay->end.result;
  const Outcome again = replayHeadless(path("flow.opr"));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, read.replay->end.result);
}

// The HUD's speed button is a tap like any other: the stream holds it, the battle it sped
// up plays back the same, and it is not the battle it would have been at 1x.
TEST_F(ReplayTest, TheSpeedButtonIsInTheStreamAndPlaysBack) {
  auto record = [this](const std::string& file, const std::string& taps) {
    HeadlessOptions options;
    options.data = shippedData();
    options.scene = "scene12";
    options.scriptText = "wait 1\n" + taps + "wait 20\nquit\n";
    options.prefsPath = ":memory:";
    options.record = path(file);
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(options, out, err), 0) << err.str();
    ReplayRead read = readReplayFile(path(file));
    EXPECT_TRUE(read.replay) << read.fault;
    return read;
  };
  const ReplayRead fast = record("fast.opr", "tap speedBtn\ntap speedBtn\n");
  const ReplayRead normal = record("normal.opr", "");
  ASSERT_TRUE(fast.replay && normal.replay);
  int touches = 0;
  for (const ReplayFrame& frame : fast.replay->frames)
    for (const InputEvent& e : frame.events) touches += e.kind == InputEventKind::TouchBegan || e.kind == InputEventKind::TouchEnded;
  EXPECT_EQ(touches, 4) << "two taps, each a touch that begins and ends";
  EXPECT_NE(fast.replay->end.digest, normal.replay->end.digest) << "4x for 20 s is not the 1x battle";
  const Outcome again = replayHeadless(path("fast.opr"));
  EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(ReplayTest, EachBattleOfASessionIsAReplayOfItsOwn) {
  SessionConfig config;
  config.prefsPath = ":memory:";
  config.firstScene = "scene11";
  config.data = shippedData();
  std::ostringstream err;
  Session session(std::move(config), err);
  SessionRecording::Setup setup = recordingSetupFor(session);
  std::vector<std::pair<RecordedBattle, std::string>> ended;
  setup.battleEnded = [&ended](const RecordedBattle& battle, const std::string& replay) {
    ended.emplace_back(battle, replay);
  };
  SessionRecording recording(session.game(), std::move(setup));
  // The pause menu's Replay: the same scene loaded again is a battle of its own.
  ScriptParseResult script = parseScript("wait 5\nkey escape\nwait 0.5\ntap _replay\nwait 5\n");
  ASSERT_TRUE(script.ok) << script.error;
  ScriptInput player(session.game(), std::move(script.commands), "script");
  RecordingInput recorded(player, recording);
  FixedPacing pacing;
  NoOutput output;
  const SessionEnd end = session.run(recorded, pacing, output, {});
  ASSERT_EQ(end.reason, SessionEnd::Reason::InputEnded) << end.error;
  recording.finish();
  ASSERT_EQ(ended.size(), 2u);
  // The first: left unfinished in the frame its Replay was pressed, before its scene went.
  const RecordedBattle& first = ended[0].first;
  const RecordedBattle& second = ended[1].first;
  EXPECT_EQ(first.header.scene, "scene11");
  EXPECT_EQ(first.header.firstScene, "");
  EXPECT_EQ(first.end.result.rfind("result: UNFINISHED\n", 0), 0u) << first.end.result;
  EXPECT_GT(first.end.frameCount, 5u * 60u);
  // The second: begun by the frame that loaded it, the one after the first battle's last.
  EXPECT_EQ(second.header.scene, "scene11");
  EXPECT_EQ(second.header.firstScene, "scene11");
  EXPECT_EQ(second.header.battleFrame, first.end.frameCount);
  EXPECT_EQ(second.end.frameCount, session.frames());
  EXPECT_EQ(recording.chosenReplay(), ended[1].second);
  for (const auto& [battle, bytes] : ended) {
    writeBytes(path("battle.opr"), bytes);
    const Outcome again = replayHeadless(path("battle.opr"));
    EXPECT_EQ(again.status, 0) << battle.header.scene << ": " << again.err;
    EXPECT_EQ(again.out, battle.end.result);
  }
}

}  // namespace
}  // namespace outposts
