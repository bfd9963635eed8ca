// The room's lockstep, held message by message: a frame closes when every person's
// commands for it are in; commands of another seat, of a closed or far frame, or that only
// the room gives are refused; a person gone is replaced by its commander at the next
// frame, and one that comes back catches up from the history and plays again from a frame
// the room names; differing digests stop the match for everyone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "net/Room.h"

namespace outposts {
namespace {

// Keeps what the room sends, by connection.
class Recorded final : public RoomOut {
 public:
  void send(ConnectionId to, const Message& message) override { sent[to].push_back(message); }
  void close(ConnectionId who) override { closed.push_back(who); }
  void log(const std::string& line) override { lines.push_back(line); }

  // Picks the messages of one type out of what a connection was sent, as copies in sending order.
  // A connection that was sent nothing gives an empty list, and find is used so that asking adds
  // no entry.
  template <class T>
  std::vector<T> of(ConnectionId to) const {
    std::vector<T> found;
    auto it = sent.find(to);
    if (it == sent.end()) return found;
    for (const Message& m : it->second)
      if (const T* t = std::get_if<T>(&m)) found.push_back(*t);
    return found;
  }
  // Every frame closed for `to`, and the commands of those that had some.
  std::map<uint64_t, std::vector<SeatCommand>> frames(ConnectionId to, uint64_t& last) const {
    // A frame without commands has no entry in the map, so last is the sign that it closed: with
    // last at 3 and entries for 2 and 3, frame 1 closed empty.
    std::map<uint64_t, std::vector<SeatCommand>> all;
    last = 0;
    for (const FramesMessage& m : of<FramesMessage>(to)) {
      last = std::max(last, m.last);
      for (const FrameCommands& f : m.frames) all[f.frame] = f.commands;
    }
    return all;
  }

  std::map<ConnectionId, std::vector<Message>> sent;
  std::vector<ConnectionId> closed;
  std::vector<std::string> lines;
};

// These are connections, not seats: in startWithThree connections 1, 2 and 3 get seats 0, 1 and 2,
// so a command that kGuest sends must carry seat 1.
constexpr ConnectionId kHost = 1, kGuest = 2, kThird = 3;

struct RoomTest : ::testing::Test {
  RoomTest() : room("K7QXM2PD", "0.1.0", MatchSetup{"scene11", 1, "", 0}, out) {}

  void startWithThree() {
    room.admitOwner(kHost);
    ASSERT_TRUE(room.admit(kGuest, JoinMessage{"0.1.0", "K7QXM2PD", kAnySeat}));
    ASSERT_TRUE(room.admit(kThird, JoinMessage{"0.1.0", "K7QXM2PD", kAnySeat}));
    ASSERT_EQ(room.receive(kHost, StartMessage{}, 0), Verdict::Taken);
  }
  // Tells the room that who has given its commands up to and including frame. The list belongs to
  // that frame alone, and frames skipped since the last message count as empty.
  Verdict commands(ConnectionId who, uint64_t frame, std::vector<SeatCommand> list = {}) {
    return room.receive(who, CommandsMessage{frame, std::move(list)}, 0);
  }

  // Declared before room because members are built in this order and destroyed in reverse, so out
  // is there for as long as room is.
  Recorded out;
  Room room;
};

TEST_F(RoomTest, SeatsAreGivenInOrderAndTheMatchStartsWithThePeopleIn) {
  startWithThree();
  EXPECT_EQ(out.of<WelcomeMessage>(kHost).at(0).seat, 0);
  EXPECT_TRUE(out.of<WelcomeMessage>(kHost).at(0).owner);
  EXPECT_EQ(out.of<WelcomeMessage>(kGuest).at(0).seat, 1);
  EXPECT_EQ(out.of<WelcomeMessage>(kThird).at(0).seat, 2);
  for (ConnectionId who : {kHost, kGuest, kThird}) {
    ASSERT_EQ(out.of<StartedMessage>(who).size(), 1u);
    // people holds one bit for each seat: 1 + 2 + 4 = 7 for seats 0, 1 and 2.
    EXPECT_EQ(out.of<StartedMessage>(who)[0].people, 7);
    EXPECT_EQ(out.of<StartedMessage>(who)[0].firstFrame, 1u);
  }
  EXPECT_FALSE(room.admit(4, JoinMessage{"0.1.0", "K7QXM2PD", kAnySeat})) << "no seat while the match runs";
  EXPECT_EQ(out.of<RefusedMessage>(4).at(0).reason, RefusalReason::Started);
}

// Asking for a seat that is taken gives Full even with other seats free. That refusal is read at
// index 1, as the first one stays on record for the same connection.
TEST_F(RoomTest, AnotherBuildOrATakenSeatIsRefused) {
  room.admitOwner(kHost);
  EXPECT_FALSE(room.admit(kGuest, JoinMessage{"0.2.0", "K7QXM2PD", kAnySeat}));
  EXPECT_EQ(out.of<RefusedMessage>(kGuest).at(0).reason, RefusalReason::OtherBuild);
  EXPECT_FALSE(room.admit(kGuest, JoinMessage{"0.1.0", "K7QXM2PD", 0})) << "seat 0 is the host's";
  EXPECT_EQ(out.of<RefusedMessage>(kGuest).at(1).reason, RefusalReason::Full);
  EXPECT_EQ(room.receive(kGuest, StartMessage{}, 0), Verdict::NotAllowed) << "not seated, so not heard";
}

// The room closes frames up to the lowest one that the seats have reached. With seat 2 silent that
// is 0; at 3, 2 and 5 it is 2; once seat 1 is at 4 it is 3.
TEST_F(RoomTest, AFrameClosesWhenEveryPersonsCommandsAreInAndEveryoneGetsThem) {
  startWithThree();
  EXPECT_EQ(commands(kHost, 3, {{0, SeatCommandKind::TapBase, 7, 0}}), Verdict::Taken);
  EXPECT_EQ(commands(kGuest, 2, {{1, SeatCommandKind::Speed, 2, 0}}), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 0u) << "seat 2 has said nothing yet";
  EXPECT_EQ(commands(kThird, 5), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 2u) << "seat 1 is in up to frame 2 only";
  EXPECT_EQ(commands(kGuest, 4), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 3u) << "the host is in up to frame 3";
  for (ConnectionId who : {kHost, kGuest, kThird}) {
    uint64_t last = 0;
    const auto frames = out.frames(who, last);
    EXPECT_EQ(last, 3u);
    const std::map<uint64_t, std::vector<SeatCommand>> expected = {
        {2, {{1, SeatCommandKind::Speed, 2, 0}}}, {3, {{0, SeatCommandKind::TapBase, 7, 0}}}};
    EXPECT_EQ(frames, expected) << "frame 1 closed with nothing, and so on for every peer";
  }
}

TEST_F(RoomTest, CommandsOutOfTheWindowOrOfAnotherSeatAreRefusedAndLeaveNoTrace) {
  startWithThree();
  ASSERT_EQ(commands(kHost, 4), Verdict::Taken);
  ASSERT_EQ(commands(kGuest, 4), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 4), Verdict::Taken);
  ASSERT_EQ(room.closedFrame(), 4u);
  const struct {
    const char* what;
    ConnectionId who;
    CommandsMessage message;
    Verdict verdict;
  } cases[] = {
      {"a closed frame", kGuest, {3, {}}, Verdict::OutOfWindow},
      {"the frame it sent last", kGuest, {4, {}}, Verdict::OutOfWindow},
      {"too far ahead", kGuest, {4 + kMostLeadFrames + 1, {}}, Verdict::OutOfWindow},
      {"a command of another seat", kGuest, {6, {{2, SeatCommandKind::TapBase, 1, 0}}}, Verdict::Forged},
      {"a Leave, which is the room's", kGuest, {6, {{1, SeatCommandKind::Leave, 0, 0}}}, Verdict::Forged},
      {"a Join, which is the room's", kThird, {6, {{2, SeatCommandKind::Join, 0, 0}}}, Verdict::Forged},
      {"a speed no player can choose", kGuest, {6, {{1, SeatCommandKind::Speed, 3, 0}}}, Verdict::Forged},
  };
  for (const auto& c : cases) EXPECT_EQ(room.receive(c.who, c.message, 0), c.verdict) << c.what;
  // Taking frame 6 from kGuest shows that its refused messages for frame 6 did not move it on: had
  // one counted, this would be a frame already sent and out of the window.
  EXPECT_EQ(commands(kHost, 6), Verdict::Taken);
  EXPECT_EQ(commands(kGuest, 6), Verdict::Taken);
  EXPECT_EQ(commands(kThird, 6), Verdict::Taken);
  uint64_t last = 0;
  EXPECT_TRUE(out.frames(kHost, last).empty()) << "nothing refused reached a frame";
  EXPECT_EQ(last, 6u);
}

// Seat 1 stopped at frame 3, so its Leave goes into frame 4, the first one still open. Frames 4 to
// 10 then close at once, the other two being in up to 10. The roster falls from 7 to 5, which is 1
// + 4.
TEST_F(RoomTest, APersonGoneIsReplacedByItsCommanderAtTheNextFrameAndTheOthersPlayOn) {
  startWithThree();
  ASSERT_EQ(commands(kHost, 10), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 10), Verdict::Taken);
  ASSERT_EQ(commands(kGuest, 3), Verdict::Taken);
  ASSERT_EQ(room.closedFrame(), 3u);
  room.gone(kGuest);
  EXPECT_EQ(room.closedFrame(), 10u) << "nobody waits for seat 1 any more";
  uint64_t last = 0;
  const auto frames = out.frames(kHost, last);
  ASSERT_TRUE(frames.count(4));
  EXPECT_EQ(frames.at(4), (std::vector<SeatCommand>{{1, SeatCommandKind::Leave, 0, 0}}));
  EXPECT_EQ(out.of<RosterMessage>(kThird).back().people, 5) << "seats 0 and 2";
  EXPECT_FALSE(room.over());
}

TEST_F(RoomTest, APersonBackCatchesUpFromTheHistoryAndPlaysFromTheFrameTheRoomNames) {
  startWithThree();
  ASSERT_EQ(commands(kHost, 5, {{0, SeatCommandKind::TapBase, 3, 0}}), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 5), Verdict::Taken);
  room.gone(kGuest);  // left at frame 1
  ASSERT_EQ(room.closedFrame(), 5u);
  constexpr ConnectionId kBack = 9;
  EXPECT_FALSE(room.admit(kBack, JoinMessage{"0.1.0", "K7QXM2PD", 2})) << "seat 2's person never left";
  ASSERT_TRUE(room.admit(kBack, JoinMessage{"0.1.0", "K7QXM2PD", 1}));
  EXPECT_TRUE(out.of<WelcomeMessage>(kBack).at(0).started);
  // The returning peer goes through the battle from frame 1, so it is told who began it, and the
  // Leave in the history takes seat 1 out at the right frame.
  EXPECT_EQ(out.of<StartedMessage>(kBack).at(0).people, 7) << "the people of the first frame";
  uint64_t last = 0;
  const auto history = out.frames(kBack, last);
  EXPECT_EQ(last, 5u);
  EXPECT_EQ(history.at(1), (std::vector<SeatCommand>{{1, SeatCommandKind::Leave, 0, 0}}));
  EXPECT_EQ(history.at(5), (std::vector<SeatCommand>{{0, SeatCommandKind::TapBase, 3, 0}}));

  EXPECT_EQ(commands(kBack, 9), Verdict::NotAllowed) << "its commander plays the seat until it has caught up";
  ASSERT_EQ(commands(kHost, 8), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 8), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 8u) << "a returning peer holds nobody up";
  // Ready for frame 7 comes when 8 is already closed, and closed frames have gone out to the
  // others, so the seat is given from 8 + 1 = 9. The Join command goes into that same frame.
  ASSERT_EQ(room.receive(kBack, ReadyMessage{7}, 0), Verdict::Taken);
  ASSERT_EQ(out.of<SeatedMessage>(kBack).size(), 1u);
  EXPECT_EQ(out.of<SeatedMessage>(kBack)[0].from, 9u);
  ASSERT_EQ(commands(kHost, 12), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 12), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 8u) << "from frame 9 the room waits for seat 1 again";
  ASSERT_EQ(commands(kBack, 12), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 12u);
  const auto frames = out.frames(kHost, last);
  EXPECT_EQ(frames.at(9), (std::vector<SeatCommand>{{1, SeatCommandKind::Join, 0, 0}}));
}

// Digests of the same frame are compared as they come: at 119 the third's 222 against the host's
// 223 stops the match without waiting for the guest's. Commands up to 130 go in first because a
// digest counts only for a closed frame.
TEST_F(RoomTest, DigestsThatDifferStopTheMatchForEveryoneWithTheFrame) {
  startWithThree();
  for (ConnectionId who : {kHost, kGuest, kThird}) ASSERT_EQ(commands(who, 130), Verdict::Taken);
  EXPECT_EQ(room.receive(kHost, DigestMessage{59, 111, false}, 0), Verdict::Taken);
  EXPECT_EQ(room.receive(kGuest, DigestMessage{59, 111, false}, 0), Verdict::Taken);
  EXPECT_EQ(room.receive(kGuest, DigestMessage{59, 111, false}, 0), Verdict::OutOfWindow) << "one a frame a seat";
  EXPECT_EQ(room.receive(kGuest, DigestMessage{131, 5, false}, 0), Verdict::OutOfWindow) << "a frame not played yet";
  EXPECT_FALSE(room.over());
  EXPECT_EQ(room.receive(kThird, DigestMessage{119, 222, false}, 0), Verdict::Taken);
  EXPECT_EQ(room.receive(kHost, DigestMessage{119, 223, false}, 0), Verdict::Taken);
  EXPECT_TRUE(room.over());
  for (ConnectionId who : {kHost, kGuest, kThird}) {
    ASSERT_EQ(out.of<StoppedMessage>(who).size(), 1u);
    EXPECT_EQ(out.of<StoppedMessage>(who)[0].reason, StopReason::OutOfStep);
    EXPECT_EQ(out.of<StoppedMessage>(who)[0].frame, 119u);
    EXPECT_EQ(out.of<StoppedMessage>(who)[0].text, "the match went out of step at frame 119");
  }
}

// A guest's seat passes to its commander, but the host leaving ends the match at once.
TEST_F(RoomTest, TheHostGoneEndsTheMatchForEveryone) {
  startWithThree();
  room.gone(kHost);
  EXPECT_TRUE(room.over());
  for (ConnectionId who : {kGuest, kThird}) {
    ASSERT_EQ(out.of<StoppedMessage>(who).size(), 1u);
    EXPECT_EQ(out.of<StoppedMessage>(who)[0].reason, StopReason::HostLeft);
    EXPECT_EQ(out.of<StoppedMessage>(who)[0].text, "the host left the match");
  }
}

// A peer that is done or gone is not waited for: the host sent commands up to 50 only, yet 60
// closes on the other two. The match is over once nobody still in the room has a battle running,
// so after the guest leaves it hangs on the third's Done.
TEST_F(RoomTest, TheMatchIsOverWhenEveryBattleIsDone) {
  startWithThree();
  for (ConnectionId who : {kHost, kGuest, kThird}) ASSERT_EQ(commands(who, 50), Verdict::Taken);
  ASSERT_EQ(room.receive(kHost, DoneMessage{48}, 0), Verdict::Taken);
  ASSERT_EQ(commands(kGuest, 60), Verdict::Taken);
  ASSERT_EQ(commands(kThird, 60), Verdict::Taken);
  EXPECT_EQ(room.closedFrame(), 60u) << "a peer whose battle is over holds nobody up";
  room.gone(kGuest);
  EXPECT_FALSE(room.over());
  ASSERT_EQ(room.receive(kThird, DoneMessage{48}, 0), Verdict::Taken);
  EXPECT_TRUE(room.over());
}

// The longest round trip counts, so the guest's 100 ms wins over the host's 1 ms. At 60 frames a
// second that is 6 frames, and one more makes 7. The change takes effect at 20 + 1 = 21, so that
// every peer can switch at the same frame.
TEST_F(RoomTest, TheDelayFollowsTheLongestRoundTripFromAFrameNobodyHasPlayed) {
  startWithThree();
  for (ConnectionId who : {kHost, kGuest, kThird}) ASSERT_EQ(commands(who, 20), Verdict::Taken);
  room.tick(1000);
  ASSERT_EQ(room.receive(kGuest, PongMessage{1000}, 1100), Verdict::Taken);  // 100 ms
  ASSERT_EQ(room.receive(kHost, PongMessage{1000}, 1001), Verdict::Taken);
  EXPECT_EQ(room.receive(kThird, PongMessage{5000}, 1200), Verdict::Forged) << "a stamp from the future";
  room.tick(2000);
  EXPECT_EQ(room.delay(), inputDelayFor(100.0));
  EXPECT_EQ(room.delay(), 7u) << "100 ms is 6 frames, and one to spare";
  const std::vector<DelayMessage> announced = out.of<DelayMessage>(kThird);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].delay, 7u);
  EXPECT_EQ(announced[0].from, 21u) << "after the last frame closed: nobody has played it";
  // The guest now answers in 1 ms. The ticks at 3000 and 4000 are the first two checks that would
  // allow less, and the one at 5000 is the third.
  ASSERT_EQ(room.receive(kGuest, PongMessage{2000}, 2001), Verdict::Taken);
  room.tick(3000);
  room.tick(4000);
  EXPECT_EQ(room.delay(), 7u) << "a shorter delay waits for three checks in a row";
  room.tick(5000);
  EXPECT_EQ(room.delay(), kLeastDelay);
}

// A frame lasts about 16.7 ms, so 16 ms fits into one and 17 ms needs two. With one to spare the
// plain sum would jump between 2 and 3 frames, and the room has to stay at 3.
TEST_F(RoomTest, ARoundTripNearAFramesEdgeDoesNotSwingTheDelay) {
  startWithThree();
  // A peer that answers pings at its next frame measures about one frame on loopback.
  uint64_t now = 1000, frame = 0;
  // Plays one second: commands, a tick, then answers stamped with that tick's time. The answers
  // come after the tick and are weighed at the next one, which is why a bare tick follows each run
  // of checks.
  auto check = [&](uint64_t roundTripMs) {
    frame += 60;  // a second of play, so nobody is let go for silence
    for (ConnectionId who : {kHost, kGuest, kThird})
      ASSERT_EQ(room.receive(who, CommandsMessage{frame, {}}, now), Verdict::Taken);
    room.tick(now);
    for (ConnectionId who : {kHost, kGuest, kThird})
      ASSERT_EQ(room.receive(who, PongMessage{now}, now + roundTripMs), Verdict::Taken);
    now += 1000;
  };
  for (int i = 0; i < 6; ++i) check(i == 4 ? 17 : 16);
  room.tick(now);
  EXPECT_EQ(room.delay(), 3u) << "16 and 17 ms both keep three frames";
  EXPECT_TRUE(out.of<DelayMessage>(kGuest).empty()) << "no change was announced";
  for (int i = 0; i < 4; ++i) check(4);
  room.tick(now);
  EXPECT_EQ(room.delay(), kLeastDelay) << "a round trip well inside two frames shortens it";
  // A single longer measure is enough here, where shortening took a run of them.
  check(17);
  room.tick(now);
  EXPECT_EQ(room.delay(), 3u) << "longer at once";
}

}  // namespace
}  // namespace outposts
