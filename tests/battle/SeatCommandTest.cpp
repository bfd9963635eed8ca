// The seat commands of a network match: every seat selects, orders and clears for its own
// side by the rules of a tap, each with its own selection, and no seat moves another side's
// bases; this screen's taps go to the match instead of acting; a recorded match plays back
// through Input. On "scene16", whose player, enemy and outlander bases all stand.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "game/SeatOutbox.h"
#include "platform/InputEvents.h"
#include "platform/Physics.h"
#include "platform/StateDigest.h"

namespace outposts {
namespace {

using match::ColumnSeen;
using match::Peer;

constexpr const char* kMap = "scene16";  // player 1; outlanders 5, 8 (aerial); enemy 9, 10, 11
constexpr troopSide kPlayer = troopSide::player, kEnemy = troopSide::enemy, kOutlanders = troopSide::outlander;

SeatCommand tap(uint8_t seat, int32_t node) { return SeatCommand::tapBase(seat, node); }
SeatCommand ground(uint8_t seat) { return SeatCommand::tapGround(seat); }

// Each row: who has a seat, the commands frame by frame, then what one seat's selection is
// right after the last of them, the columns on the way a few frames later, and a log line
// (its beginning) that one of the commands wrote.
struct CommandCase {
  const char* what;
  uint8_t people;
  std::vector<std::vector<SeatCommand>> frames;
  int seat;
  int32_t level;
  int32_t selected;  // node; 0 none
  std::vector<ColumnSeen> columns;
  std::string logLine;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

const CommandCase kCases[] = {
    {"the enemy's seat selects half of its base", match::kEverySeat, {{tap(1, 9)}}, 1, 1, 9, {}, ""},
    {"a second tap selects all", match::kEverySeat, {{tap(1, 9)}, {tap(1, 9)}}, 1, 2, 9, {}, ""},
    {"two taps in one frame act one after the other", match::kEverySeat, {{tap(1, 9), tap(1, 9)}}, 1, 2, 9, {}, ""},
    {"it reinforces its own base", match::kEverySeat, {{tap(1, 9)}, {tap(1, 10)}}, 1, 1, 9, {{kEnemy, 9, 10}},
     ""},
    {"it attacks the outlanders within reach", match::kEverySeat, {{tap(1, 9), tap(1, 5)}}, 1, 1, 9,
     {{kEnemy, 9, 5}}, ""},
    {"an order out of reach is refused and clears", match::kEverySeat, {{tap(1, 9)}, {tap(1, 1)}}, 1, 0, 0, {},
     "There is no way!"},
    {"the player's base marks the ring but is not selected", match::kEverySeat, {{tap(1, 1)}}, 1, 0, 0, {},
     "Tapped base name: __PlayerGroundBase_"},
    {"and gives no order after it", match::kEverySeat, {{tap(1, 1)}, {tap(1, 5)}}, 1, 0, 0, {}, ""},
    {"the player's seat cannot select the enemy's base", match::kEverySeat, {{tap(0, 9)}, {tap(0, 9)}}, 0, 0, 0,
     {}, "Tapped base name: __EnemyGroundBase_"},
    {"nor order it to its neighbour", match::kEverySeat, {{tap(0, 9)}, {tap(0, 10)}}, 0, 0, 0, {}, ""},
    {"the outlanders' aerial base orders anywhere", match::kEverySeat, {{tap(2, 8)}, {tap(2, 1)}}, 2, 1, 8,
     {{kOutlanders, 8, 1}}, ""},
    {"a ground tap clears the selection", match::kEverySeat, {{tap(1, 9)}, {ground(1)}}, 1, 0, 0, {},
     "Deselected all bases !"},
    {"another seat's ground tap leaves it", match::kEverySeat, {{tap(1, 9)}, {tap(0, 1)}, {ground(0)}}, 1, 1, 9, {},
     ""},
    {"another seat's order leaves it", match::kEverySeat, {{tap(1, 9), tap(0, 1), tap(0, 2)}}, 1, 1, 9,
     {{kPlayer, 1, 2}}, ""},
    {"the player's seat plays as a tap does", match::kEverySeat, {{tap(0, 1)}, {tap(0, 1)}, {tap(0, 4)}}, 0, 2, 1,
     {{kPlayer, 1, 4}}, ""},
    {"a seat its commander plays takes no command", 0b101, {{tap(1, 9)}}, 1, 0, 0, {}, ""},
    {"a node that is no base does nothing", match::kEverySeat, {{tap(1, 99)}}, 1, 0, 0, {}, ""},
    {"seat 3 plays no side", 0b1111, {{tap(3, 9)}, {tap(3, 10)}}, 1, 0, 0, {}, ""},
};

class SeatCommandRules : public testing::TestWithParam<CommandCase> {};

TEST_P(SeatCommandRules, ActForTheSeatsOwnSide) {
  const CommandCase& c = GetParam();
  Peer peer(kMap, 1, c.people);
  for (const auto& commands : c.frames) peer.frame(commands);
  const auto& selection = globalTouchManager::selectionOf(peer.game, c.seat);
  EXPECT_EQ(selection.selectionLevel, c.level);
  EXPECT_TRUE(selection.selectedBase.is(c.selected ? peer.base(c.selected) : nullptr));
  if (!c.logLine.empty()) {
    bool written = false;
    for (const std::string& line : peer.game.log().lines()) written = written || line.rfind(c.logLine, 0) == 0;
    EXPECT_TRUE(written) << "no line begins with \"" << c.logLine << "\"";
  }
  peer.frames(3);
  EXPECT_EQ(match::columnsOf(peer.game), c.columns);
  for (int32_t node = 1; node <= 11; ++node)
    EXPECT_EQ(peer.base(node)->get<baseManager>()->canCreateTroops, false) << "node " << node << " holds an order";
}

std::string caseName(const testing::TestParamInfo<CommandCase>& row) {
  std::string name = row.param.what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scene16, SeatCommandRules, testing::ValuesIn(kCases), caseName);

// A selected base taken by another side: its old owner's order on it is not launched by
// its new owner, and no side gets to move it but its own.
TEST(SeatCommands, AnOrderForABaseTakenMeanwhileIsNotItsNewOwners) {
  Peer peer(kMap, 1, match::kEverySeat);
  peer.frame({tap(1, 9)});
  baseManager& base = *peer.base(9)->get<baseManager>();
  base.canCreateTroops = true;  // an order of the enemy's seat still waiting for the launch
  base.orderSide = baseSide::enemy;
  base.orderSender = peer.base(9);
  base.orderTarget = peer.base(10);
  base.baseAlliance = baseSide::outlander;  // taken before its next step
  peer.frames(3);
  EXPECT_TRUE(match::columnsOf(peer.game).empty());
}

// In a match the screen's taps act only when they come back from the match.
TEST(SeatCommands, TheScreensTapsGoToTheMatchInsteadOfActing) {
  Peer peer(kMap, 1, match::kEverySeat, 1);
  auto& outbox = peer.game.shared<SeatOutbox>().pending;
  auto pressAt = [&](glm::vec3 place) {
    const auto point = peer.game.physics().worldToScreenPoint(place);
    ASSERT_TRUE(point);
    peer.game.input().beginFrame();
    peer.game.input().mouseButtonUp(MouseButton::Primary);
    peer.game.input().mouseMoved(*point);
    peer.game.input().mouseButtonDown(MouseButton::Primary);
    peer.game.tick(match::kFrame);
  };
  pressAt(peer.base(9)->position());
  pressAt({-8.0f, 0.0f, 4.2f});  // bare ground in a corner of the map
  pressAt(peer.game.find("pauseBtn")->position());  // the HUD's, not the battle's
  EXPECT_EQ(outbox, (std::vector<SeatCommand>{tap(1, 9), ground(1)}));
  EXPECT_EQ(globalTouchManager::selectionOf(peer.game, 1).selectionLevel, 0) << "the tap acted at once";

  peer.frame(outbox);  // back from the match
  EXPECT_EQ(globalTouchManager::selectionOf(peer.game, 1).selectionLevel, 0) << "the ground tap cleared it";
  peer.frame({tap(1, 9)});
  EXPECT_EQ(globalTouchManager::selectionOf(peer.game, 1).selectionLevel, 1);
}

// A match recorded through Input's sink (every seat's commands as they reach the frame)
// plays back in a fresh game to the same state, digest for digest.
TEST(SeatCommands, ARecordedMatchPlaysBackThroughInput) {
  Peer played(kMap, 5, match::kEverySeat);
  Peer replayed(kMap, 5, match::kEverySeat);
  InputCapture capture;
  played.game.input().setSink(&capture);
  const std::vector<std::vector<SeatCommand>> script = {
      {tap(1, 9), tap(1, 9), tap(1, 7)}, {tap(0, 1), tap(0, 4)}, {tap(2, 8), tap(2, 6)}, {}, {ground(1)}};
  for (int frame = 0; frame < 600; ++frame) {
    capture.clear();
    played.frame(script[static_cast<size_t>(frame / 60) % script.size()]);
    replayed.game.input().beginFrame();
    for (const InputEvent& e : capture.events()) apply(e, replayed.game.input());
    replayed.game.tick(match::kFrame);
    ASSERT_EQ(stateDigest(replayed.game), stateDigest(played.game)) << "frame " << frame;
  }
  EXPECT_GT(match::columnsOf(played.game).size() + played.game.log().countOf("troops created"), 0u);
}

}  // namespace
}  // namespace outposts
