// The seats' players in a network match: the player's seat playing by commands is the
// single-play battle tap for tap; the commanders and the seat bot of an empty player's seat
// take over at the frame of a Leave and stop at a Join; the seat bot wins against seats
// that do nothing, and each seat's results are its own.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "ShippedMaps.h"
#include "battle/BattleBot.h"
#include "battle/SeatBot.h"
#include "battle/SeatResult.h"
#include "battle/SideStatistics.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/seatBotPlayer.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using match::Peer;

constexpr double kLongestBattle = 900.0;  // seconds of game time, as `outposts sim`

// What the two battles must share at their end.
struct Ending {
  std::vector<std::string> log;
  std::string result;
  float finishTime;
  SideCounts referee;
  SideCounts playersOwn;
  uint64_t frames;
};

Ending endingOf(Game& game) {
  const auto& s = game.shared<gameManager::Shared>();
  return {{game.log().lines().begin(), game.log().lines().end()},
          s.winOrLose,
          s.gameFinishTime,
          {s.unitDestroyed, s.unitLost, s.baseCaptured, s.baseLost, s.successfullRetreat},
          game.shared<SideStatistics>().of(troopSide::player),
          game.clock().frameCount()};
}

void expectSameCounts(const SideCounts& a, const SideCounts& b, const char* what) {
  EXPECT_EQ(a.unitDestroyed, b.unitDestroyed) << what;
  EXPECT_EQ(a.unitLost, b.unitLost) << what;
  EXPECT_EQ(a.baseCaptured, b.baseCaptured) << what;
  EXPECT_EQ(a.baseLost, b.baseLost) << what;
  EXPECT_EQ(a.successfullRetreat, b.successfullRetreat) << what;
}

// The command a press of the bot's stands for: the base it lands on, or the ground.
std::optional<SeatCommand> commandOfPress(Game& game) {
  if (!game.input().mouseDown(MouseButton::Primary)) return std::nullopt;
  const auto hit = game.physics().raycastFromScreen(game.input().mousePosition());
  if (!hit || !hit->object) return std::nullopt;
  if (const baseManager* base = hit->object->get<baseManager>(); base && hit->object->tag() == "Base")
    return SeatCommand::tapBase(0, base->nodeID);
  if (hit->object->tag() == "Deactivator") return SeatCommand::tapGround(0);
  return std::nullopt;
}

class PlayerSeatByCommands : public testing::TestWithParam<std::string> {};

// The bot's battle in single play, its presses turned into commands of seat 0 at the same
// frames, and the same commands in a match whose other seats keep their commanders: the
// same log line for line, the same columns, result and statistics.
TEST_P(PlayerSeatByCommands, IsTheSinglePlayBattleTapForTap) {
  Peer single(GetParam(), 2, 0, 0, false);
  BattleBot bot;
  std::map<uint64_t, std::vector<SeatCommand>> commands;
  const auto& battle = single.game.shared<gameManager::Shared>();
  for (uint64_t frame = 0; !battle.GameIsFinished && single.game.clock().timeSinceLevelLoad() < kLongestBattle;
       ++frame) {
    single.game.input().beginFrame();
    bot.beforeFrame(single.game);
    if (std::optional<SeatCommand> command = commandOfPress(single.game)) commands[frame].push_back(*command);
    single.game.tick(match::kFrame);
  }
  ASSERT_GT(bot.ordersPlaced(), 3) << "the bot hardly played: nothing was compared";

  Peer networked(GetParam(), 2, 0b001, 0);
  const auto& twin = networked.game.shared<gameManager::Shared>();
  for (uint64_t frame = 0; !twin.GameIsFinished && networked.game.clock().timeSinceLevelLoad() < kLongestBattle;
       ++frame) {
    const auto it = commands.find(frame);
    networked.frame(it == commands.end() ? std::vector<SeatCommand>{} : it->second);
  }

  const Ending a = endingOf(single.game), b = endingOf(networked.game);
  EXPECT_EQ(b.frames, a.frames);
  EXPECT_EQ(b.result, a.result);
  EXPECT_EQ(b.finishTime, a.finishTime);
  expectSameCounts(b.referee, a.referee, "the referee's statistics");
  expectSameCounts(a.playersOwn, a.referee, "the player's own statistics are the referee's");
  expectSameCounts(resultOfSeat(networked.game, 0).statistics, a.referee, "seat 0's results are the player's");
  ASSERT_EQ(b.log.size(), a.log.size());
  for (size_t i = 0; i < a.log.size(); ++i) ASSERT_EQ(b.log[i], a.log[i]) << "log line " << i;
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, PlayerSeatByCommands, testing::Values("scene13", "scene16", "sceneTwo2"),
                         shipped::caseName);

enemyMastermind& enemyOf(Peer& peer) { return *peer.game.find("EnemyAI")->get<enemyMastermind>(); }
outlanderMastermind& outlandersOf(Peer& peer) { return *peer.game.find("OutlanderAI")->get<outlanderMastermind>(); }
const SeatBot& seatBotOf(Peer& peer) { return peer.game.find("SeatBotPlayer")->get<seatBotPlayer>()->bot(); }

// A commander waits armed while a person has its seat; the frame of the Leave it plays (its
// cycle clears its gate), and from the frame of a Join it plays no more. The seat bot of
// the player's seat likewise.
TEST(SeatPlayers, CommandersAndTheSeatBotTakeOverAtALeaveAndStopAtAJoin) {
  Peer peer("scene16", 1, match::kEverySeat);
  peer.frames(300);  // past both commanders' start waits
  EXPECT_TRUE(enemyOf(peer).canCheckGameStatus);
  EXPECT_TRUE(outlandersOf(peer).canCheckGameStatus);
  EXPECT_EQ(peer.game.log().countOf("Deselected all bases !"), 0u);
  EXPECT_EQ(seatBotOf(peer).movesGiven(), 0);

  peer.frame({SeatCommand::leave(1)});
  EXPECT_FALSE(enemyOf(peer).canCheckGameStatus) << "the enemy's cycle ran in the frame of the Leave";
  EXPECT_TRUE(outlandersOf(peer).canCheckGameStatus);
  peer.frames(600);  // the enemy plays on, cycle after cycle

  peer.frame({SeatCommand::join(1), SeatCommand::leave(2)});
  EXPECT_FALSE(outlandersOf(peer).canCheckGameStatus) << "the outlanders' cycle ran in the frame of their Leave";
  for (int frame = 0; frame < 900; ++frame) {
    peer.frame();
    if (frame > 400) {
      ASSERT_TRUE(enemyOf(peer).canCheckGameStatus) << "the enemy ran a cycle after its Join";
    }
  }

  peer.frame({SeatCommand::leave(0)});
  EXPECT_EQ(seatBotOf(peer).movesGiven(), 1) << "the seat bot moved in the frame of the player's Leave";
  peer.frames(300);
  const int moves = seatBotOf(peer).movesGiven();
  EXPECT_GT(moves, 1);
  peer.frame({SeatCommand::join(0)});
  peer.frames(600);
  EXPECT_EQ(seatBotOf(peer).movesGiven(), moves) << "the seat bot moved after the player's Join";
}

// A peer's seat bot gives its commands to the match, which stamps them a few frames later.
class DelayedSeatBot {
 public:
  DelayedSeatBot(int seat, int delay) : bot_(seat), delay_(delay) {}
  std::vector<SeatCommand> frame(Game& game) {
    std::vector<SeatCommand> made;
    bot_.beforeFrame(game, made);
    inFlight_.push_back(std::move(made));
    if (inFlight_.size() <= static_cast<size_t>(delay_)) return {};
    std::vector<SeatCommand> due = std::move(inFlight_.front());
    inFlight_.erase(inFlight_.begin());
    return due;
  }

 private:
  SeatBot bot_;
  int delay_;
  std::vector<std::vector<SeatCommand>> inFlight_;
};

std::string textOf(Game& game, const char* name) {
  Object* o = game.find(name);
  const TextMesh* text = o ? o->get<TextMesh>() : nullptr;
  return text ? text->text : "(none)";
}

// Against seats whose people do nothing, the seat bot takes the map for its own side, and
// the results panel on its screen says so with its own side's numbers.
TEST(SeatPlayers, TheSeatBotWinsAgainstSeatsThatDoNothing) {
  Peer peer("scene12", 3, match::kEverySeat, 1);
  DelayedSeatBot bot(1, 6);
  const auto& battle = peer.game.shared<gameManager::Shared>();
  while (!battle.GameIsFinished && peer.game.clock().timeSinceLevelLoad() < kLongestBattle)
    peer.frame(bot.frame(peer.game));
  ASSERT_TRUE(battle.GameIsFinished);
  EXPECT_EQ(battle.winOrLose, "LOSE") << "the player's side lost";
  const SeatResult enemy = resultOfSeat(peer.game, 1);
  EXPECT_EQ(enemy.winOrLose, "WIN");
  EXPECT_EQ(resultOfSeat(peer.game, 2).winOrLose, "LOSE") << "scene12 has no outlanders to win";
  EXPECT_GT(enemy.statistics.baseCaptured, 0);
  EXPECT_EQ(enemy.statistics.baseLost, 0) << "nobody attacked the enemy";

  peer.frames(240);  // the results panel fades in
  EXPECT_EQ(textOf(peer.game, "winLoseText"), "You Win");
  EXPECT_EQ(textOf(peer.game, "baseConqueredText"), std::to_string(enemy.statistics.baseCaptured));
  EXPECT_EQ(textOf(peer.game, "unitLostText"), std::to_string(enemy.statistics.unitLost));
}

TEST(SeatPlayers, AnEmptyPlayersSeatIsPlayedByTheSeatBot) {
  Peer peer("scene12", 3, 0b110, 1);  // the enemy's and the outlanders' people do nothing
  const auto& battle = peer.game.shared<gameManager::Shared>();
  while (!battle.GameIsFinished && peer.game.clock().timeSinceLevelLoad() < kLongestBattle) peer.frame();
  ASSERT_TRUE(battle.GameIsFinished);
  EXPECT_EQ(battle.winOrLose, "WIN");
  EXPECT_GT(seatBotOf(peer).movesGiven(), 0);
  EXPECT_EQ(resultOfSeat(peer.game, 1).winOrLose, "LOSE");
  peer.frames(240);
  EXPECT_EQ(textOf(peer.game, "winLoseText"), "You Have Been Defeated !!") << "on the enemy's screen";
}

}  // namespace
}  // namespace outposts
