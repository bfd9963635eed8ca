// The input stream end to end, without the session: a shipped battle played by the bot
// through real clicks, recorded through Input's sink into a replay file, plays back from
// the file in a fresh game with every digest equal; the same file with one click left out
// parts from the battle at the first digest after it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "battle/BattleBot.h"
#include "platform/Game.h"
#include "platform/InputEvents.h"
#include "platform/ReplayFile.h"
#include "platform/StateDigest.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr uint64_t kFrames = 40 * 60;

std::unique_ptr<Game> battleGame(const std::string& scene, uint64_t seed) {
  GameConfig config;
  config.seed = seed;
  auto game = std::make_unique<Game>(std::move(config));
  registerScenes(*game, shippedData());
  game->loadScene(scene);
  return game;
}

// The bot's battle as a replay file: frame 0 is the one that loads the scene.
std::string recorded(const std::string& scene, uint64_t seed) {
  std::unique_ptr<Game> game = battleGame(scene, seed);
  InputCapture capture;
  game->input().setSink(&capture);
  ReplayHeader header;
  header.build = "test";
  header.scene = scene;
  header.seed = seed;
  header.screenWidth = game->screen().width;
  header.screenHeight = game->screen().height;
  header.screenDensity = game->screen().dpiScale;
  std::ostringstream out(std::ios::binary);
  ReplayWriter writer(out, header);
  BattleBot bot;
  for (uint64_t frame = 0; frame < kFrames; ++frame) {
    game->input().beginFrame();
    capture.clear();
    bot.beforeFrame(*game);
    game->tick(kFrameTime);
    std::optional<uint64_t> digest;
    if ((frame + 1) % kReplayDigestEvery == 0) digest = stateDigest(*game);
    if (!capture.events().empty() || digest) {
      EXPECT_TRUE(writer.frame(frame, capture.events(), digest)) << writer.error();
    }
  }
  EXPECT_GT(bot.tapsMade(), 4) << "the bot played";
  EXPECT_TRUE(writer.finish({kFrames, stateDigest(*game), ""})) << writer.error();
  return out.str();
}

// Plays the replay in a fresh game; the first frame whose digest differs, or nullopt.
std::optional<uint64_t> firstParting(const Replay& replay) {
  std::unique_ptr<Game> game = battleGame(replay.header.scene, replay.header.seed);
  game->screen().width = replay.header.screenWidth;
  game->screen().height = replay.header.screenHeight;
  game->screen().dpiScale = replay.header.screenDensity;
  auto next = replay.frames.begin();
  for (uint64_t frame = 0; frame < replay.end.frameCount; ++frame) {
    game->input().beginFrame();
    const bool recorded = next != replay.frames.end() && next->frame == frame;
    if (recorded)
      for (const InputEvent& e : next->events) {
        apply(e, game->input());
        apply(e, game->screen());
      }
    game->tick(recorded ? frameTimeOf(next->events) : kFrameTime);
    if (recorded && next->digest && *next->digest != stateDigest(*game)) return frame;
    if (recorded) ++next;
  }
  if (stateDigest(*game) != replay.end.digest) return replay.end.frameCount;
  return std::nullopt;
}

TEST(RecordedBattle, PlaysBackFromItsFileWithEveryDigestEqual) {
  const ReplayRead read = readReplay(recorded("scene18", 3), "battle.opr", "test");
  ASSERT_TRUE(read.replay) << read.fault;
  EXPECT_EQ(firstParting(*read.replay), std::nullopt);
}

TEST(RecordedBattle, OneClickLeftOutPartsAtTheFirstDigestAfterIt) {
  const ReplayRead read = readReplay(recorded("scene18", 3), "battle.opr");
  ASSERT_TRUE(read.replay) << read.fault;
  Replay changed = *read.replay;
  // The bot clicks: its third press goes (the release after it then lets go of nothing).
  std::optional<uint64_t> left;
  int presses = 0;
  for (ReplayFrame& f : changed.frames)
    std::erase_if(f.events, [&](const InputEvent& e) {
      if (e.kind != InputEventKind::ButtonDown || ++presses != 3) return false;
      left = f.frame;
      return true;
    });
  ASSERT_TRUE(left) << "the bot made fewer than three clicks";
  const uint64_t firstDigestAfter = (*left / kReplayDigestEvery + 1) * kReplayDigestEvery - 1;
  EXPECT_EQ(firstParting(changed), firstDigestAfter) << "the click left out was in frame " << *left;
}

}  // namespace
}  // namespace outposts
