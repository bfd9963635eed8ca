// A peer's side of the lockstep: commands stamped a delay ahead, never twice for a frame
// and never lost when the delay shrinks; a frame played only once the room has closed it,
// with the room's commands; a returning peer silent until the room seats it again.
#include <gtest/gtest.h>

#include <vector>

#include "net/MatchPeer.h"

namespace outposts {
namespace {

struct MatchPeerTest : ::testing::Test {
  MatchPeerTest() : peer([this](const Message& m) { sent.push_back(m); }) {}

  void give(const Message& m) { peer.receive(encodeMessage(m)); }
  void seatAndStart(uint32_t delay) {
    give(WelcomeMessage{1, false, false, MatchSetup{"scene11", 1, "", 0}});
    give(StartedMessage{3, 1, delay});
  }
  std::vector<CommandsMessage> commandsSent() const {
    std::vector<CommandsMessage> found;
    for (const Message& m : sent)
      if (const auto* c = std::get_if<CommandsMessage>(&m)) found.push_back(*c);
    return found;
  }

  std::vector<Message> sent;
  MatchPeer peer;
};

TEST_F(MatchPeerTest, CommandsAreStampedADelayAheadAndNoneIsLostWhenItShrinks) {
  seatAndStart(4);
  const SeatCommand tap{0, SeatCommandKind::TapBase, 7, 0};  // the seat is filled in by the peer
  peer.sendCommands(1, {tap});
  peer.sendCommands(2, {});
  give(DelayMessage{2, 3});
  peer.sendCommands(3, {tap});  // 3 + 2 = 5: already sent; kept for later
  peer.sendCommands(4, {});     // 6: still sent
  peer.sendCommands(5, {});     // 7: new, carries the kept tap
  const std::vector<CommandsMessage> expected = {
      {5, {{1, SeatCommandKind::TapBase, 7, 0}}}, {6, {}}, {7, {{1, SeatCommandKind::TapBase, 7, 0}}}};
  EXPECT_EQ(commandsSent(), expected);
  give(DelayMessage{6, 6});
  peer.sendCommands(6, {});  // 12: the frames between say "nothing"
  EXPECT_EQ(commandsSent().back().frame, 12u);
}

TEST_F(MatchPeerTest, AFrameIsPlayedOnlyOnceClosedAndWithTheRoomsCommands) {
  seatAndStart(3);
  EXPECT_FALSE(peer.ready(1));
  give(FramesMessage{4, {{2, {{0, SeatCommandKind::Speed, 2, 0}}}, {4, {{2, SeatCommandKind::Leave, 0, 0}}}}});
  EXPECT_TRUE(peer.ready(4));
  EXPECT_FALSE(peer.ready(5));
  EXPECT_TRUE(peer.commandsOf(1).empty());
  EXPECT_EQ(peer.commandsOf(2), (std::vector<SeatCommand>{{0, SeatCommandKind::Speed, 2, 0}}));
  EXPECT_TRUE(peer.commandsOf(3).empty());
  EXPECT_EQ(peer.commandsOf(4), (std::vector<SeatCommand>{{2, SeatCommandKind::Leave, 0, 0}}));
  give(FramesMessage{3, {{3, {{0, SeatCommandKind::TapGround, 0, 0}}}}});
  EXPECT_EQ(peer.closedFrame(), 4u) << "an older closing changes nothing";
}

TEST_F(MatchPeerTest, AReturningPeerIsSilentUntilSeatedThenSendsFromItsFrame) {
  give(WelcomeMessage{2, false, true, MatchSetup{"scene11", 1, "", 0}});
  give(StartedMessage{7, 1, 3});
  give(FramesMessage{500, {}});
  ASSERT_TRUE(peer.returning());
  peer.sendCommands(1, {{2, SeatCommandKind::TapBase, 1, 0}});
  peer.catchUp(400);
  EXPECT_TRUE(commandsSent().empty());
  EXPECT_TRUE(sent.empty()) << "too far behind to say it is ready";
  peer.catchUp(480);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ReadyMessage>(sent[0]));
  give(SeatedMessage{2, 501});
  EXPECT_FALSE(peer.returning());
  peer.sendCommands(481, {});  // 484: before its seat is its own again
  EXPECT_TRUE(commandsSent().empty());
  peer.sendCommands(498, {{2, SeatCommandKind::TapBase, 1, 0}});
  ASSERT_EQ(commandsSent().size(), 1u);
  EXPECT_EQ(commandsSent()[0].frame, 501u);
}

TEST_F(MatchPeerTest, TheRoomsStopOrARefusalOrALostConnectionStopsThePeerWithItsReason) {
  give(RefusedMessage{RefusalReason::WrongCode, "wrong join code"});
  EXPECT_TRUE(peer.stopped());
  EXPECT_EQ(peer.stopText(), "wrong join code");

  MatchPeer other([](const Message&) {});
  other.receive(encodeMessage(WelcomeMessage{1, false, false, MatchSetup{"scene11", 1, "", 0}}));
  other.lost();
  EXPECT_EQ(other.stopText(), "the host left the match");

  MatchPeer third([](const Message&) {});
  for (int i = 0; i < 19; ++i) third.receive("garbage");
  EXPECT_FALSE(third.stopped()) << "a few bad messages are only dropped";
  third.receive(encodeMessage(CommandsMessage{1, {}}));  // a peer's kind, from the room
  EXPECT_TRUE(third.stopped());
  EXPECT_EQ(third.faultyMessages(), 20u);
}

}  // namespace
}  // namespace outposts
