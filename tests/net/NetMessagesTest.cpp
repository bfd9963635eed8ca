// The network messages' bytes: every kind reads back as written, the bytes of one are those
// docs/network.md gives, and what no sender of this build writes is refused with where and
// what — before anything is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetMessages.h"

namespace outposts {
namespace {

// Each message goes through encodeMessage and decodeMessage and must come back equal, with the
// header looked at in between: byte 0 is the protocol, byte 1 the kind. Some values sit on limits:
// 5183999 is the last frame a message may name, 18446744073709551615 the largest 64-bit number,
// INT32_MIN the lowest argument. The list is written by hand, so a new kind is tested only once it
// is added.
TEST(NetMessages, EveryKindReadsBackAsWritten) {
  const MatchSetup shipped{"scene11", 7, "", 0x0123456789abcdefull};
  const MatchSetup sent{"myMap", 18446744073709551615ull, "{\"scene\": \"myMap\"}", 42};
  const std::vector<Message> messages = {
      MakeRoomMessage{"0.1.0", "K7QX-M2PD", sent},
      JoinMessage{"0.1.0", "k7qxm2pd", kAnySeat},
      JoinMessage{"0.1.0", "K7QXM2PD", 2},
      StartMessage{},
      CommandsMessage{5183999, {{0, SeatCommandKind::TapBase, INT32_MIN, 0}, {0, SeatCommandKind::Speed, 4, 0}}},
      CommandsMessage{4, {}},
      DigestMessage{119, 0xffffffffffffffffull, true},
      PongMessage{123456789},
      ReadyMessage{3000},
      DoneMessage{4454},
      WelcomeMessage{2, true, true, shipped},
      RefusedMessage{RefusalReason::Taken, "a room with that code exists"},
      RosterMessage{5, true},
      StartedMessage{7, 1, 120},
      FramesMessage{10, {{4, {{1, SeatCommandKind::TapGround, 0, 0}}}, {10, {{2, SeatCommandKind::Leave, 0, 0}}}}},
      FramesMessage{99, {}},
      DelayMessage{30, 600},
      PingMessage{0},
      SeatedMessage{1, 700},
      StoppedMessage{StopReason::OutOfStep, 600, "the match went out of step at frame 600"},
  };
  for (const Message& message : messages) {
    SCOPED_TRACE(kindName(kindOf(message)));
    const std::string bytes = encodeMessage(message);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), kNetProtocol);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(kindOf(message)));
    const MessageRead read = decodeMessage(bytes);
    // ASSERT leaves the test before the dereference below, and the fault text tells why the read
    // failed.
    ASSERT_TRUE(read.message) << read.fault;
    EXPECT_EQ(*read.message, message);
  }
}

// Numbers go out seven bits at a time, lowest first: 300 is 2 * 128 + 44, so 44 with the high bit
// set gives 0xac, then comes 0x02. The next 0x02 counts the commands. An argument that is not
// negative is written doubled, so 7 becomes 0x0e and speed 2 becomes 0x04.
TEST(NetMessages, ACommandsMessageIsTheBytesThePageGives) {
  const std::string bytes =
      encodeMessage(CommandsMessage{300, {{1, SeatCommandKind::TapBase, 7, 0}, {1, SeatCommandKind::Speed, 2, 0}}});
  // The length is given because the bytes hold zeros, at which a plain literal would end: 5 bytes
  // before the commands and 4 for each of the two make 13.
  const std::string expected("\x01\x04\xac\x02\x02"
                             "\x01\x01\x0e\x00"
                             "\x01\x03\x04\x00",
                             13);
  EXPECT_EQ(bytes, expected);
}

// Faults are compared word for word, so the offsets and limits in them are part of what is tested;
// offsets count from the protocol byte. A command takes at least four bytes, so a count is held
// against the bytes left before the commands are read: 3 commands with 4 bytes left fail at the
// count, in byte 3.
TEST(NetMessages, WhatNoSenderWritesIsRefusedWithWhereAndWhat) {
  // Takes int so that bytes such as 0xff can be listed without narrowing to a signed char.
  auto with = [](std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
  };
  // As an example of the numbers in here, 0x80 0xb4 0xbc 0x02 reads as 0 + 52 * 128 + 60 * 16384 +
  // 2 * 2097152 = 5184000, one past the last frame allowed.
  const struct Case {
    const char* what;
    std::string bytes;
    std::string fault;
  } cases[] = {
      {"nothing", "", "byte 0: ends 1 byte short"},
      {"another protocol", with({2, 3}), "protocol 2, this build speaks protocol 1"},
      {"an unknown kind", with({1, 99}), "byte 1: a message of unknown kind 99"},
      {"a kind between the families", with({1, 9}), "byte 1: a message of unknown kind 9"},
      {"bytes after it", with({1, 3, 0}), "byte 2: 1 bytes after the message"},
      {"a command of a seat past 2", with({1, 4, 5, 1, 3, 1, 0, 0}),
       "byte 4: a command of seat 3, which is none (seats 0 to 2)"},
      {"a command of no kind", with({1, 4, 5, 1, 0, 9, 0, 0}), "byte 5: a seat command of unknown kind 9"},
      {"more commands than a frame holds", with({1, 4, 5, 40}), "byte 3: 40 commands (at most 32)"},
      {"more commands than the bytes hold", with({1, 4, 5, 3, 0, 1, 0, 0}), "byte 3: 3 commands in the 4 bytes left"},
      {"a frame past a day", with({1, 8, 0x80, 0xb4, 0xbc, 0x02}), "byte 2: frame 5184000 (at most 5183999)"},
      {"a cut command", with({1, 4, 5, 1, 0, 1, 0x8e, 0x80}), "byte 8: ends 1 byte short"},
      {"a cut command count", with({1, 4, 5, 1, 0, 1, 14}), "byte 3: 1 commands in the 3 bytes left"},
      {"a varint past 64 bits", with({1, 8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}),
       "byte 2: a number that does not fit in 64 bits"},
      {"a join code past its length", with({1, 2, 0, 17}), "byte 3: a join code of 17 bytes (at most 16)"},
      {"a welcome to no seat", with({1, 20, 3}), "byte 2: a welcome to seat 3, which is none (seats 0 to 2)"},
      {"a delay of no frames", with({1, 25, 0, 0}), "byte 2: an input delay of 0 frames (1 to 120)"},
      {"frames out of order", with({1, 24, 10, 2, 9, 0, 4, 0}), "byte 6: frame 4 out of order in frames up to 10"},
      {"a frame past the last", with({1, 24, 10, 1, 11, 0}), "byte 4: frame 11 out of order in frames up to 10"},
      {"people past seat 2", with({1, 22, 8, 0}), "byte 2: people in seats past seat 2"},
      {"a stop of no reason", with({1, 28, 9, 0, 0}), "byte 2: a stop of unknown reason 9"},
      {"an argument past 32 bits", with({1, 4, 5, 1, 0, 1, 0x80, 0x80, 0x80, 0x80, 0x20, 0}),
       "byte 6: a command argument that does not fit in 32 bits"},
      {"a setup of no scene", with({1, 20, 0, 0, 0}), "byte 4: an empty scene name"},
  };
  for (const Case& c : cases) {
    const MessageRead read = decodeMessage(c.bytes);
    EXPECT_FALSE(read.message) << c.what;
    EXPECT_EQ(read.fault, c.fault) << c.what;
  }
  // One byte over the limit. The fault names the size and no offset, as it is about the message as
  // a whole.
  const MessageRead huge = decodeMessage(std::string(kMostMessageBytes + 1, '\x01'));
  EXPECT_FALSE(huge.message);
  EXPECT_EQ(huge.fault, "a message of " + std::to_string(kMostMessageBytes + 1) + " bytes (at most " +
                            std::to_string(kMostMessageBytes) + ")");
}

// The two lists split the kinds by direction. A kind added to MessageKind has to be put into one
// of them by hand.
TEST(NetMessages, OnlyThePeersKindsTravelFromAPeer) {
  for (MessageKind kind : {MessageKind::MakeRoom, MessageKind::Join, MessageKind::Start, MessageKind::Commands,
                           MessageKind::Digest, MessageKind::Pong, MessageKind::Ready, MessageKind::Done})
    EXPECT_TRUE(fromPeer(kind)) << kindName(kind);
  for (MessageKind kind : {MessageKind::Welcome, MessageKind::Refused, MessageKind::Roster, MessageKind::Started,
                           MessageKind::Frames, MessageKind::Delay, MessageKind::Ping, MessageKind::Seated,
                           MessageKind::Stopped})
    EXPECT_FALSE(fromPeer(kind)) << kindName(kind);
}

}  // namespace
}  // namespace outposts
