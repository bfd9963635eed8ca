// "Play with friends" (the "friends" scene): reached from the main menu; the host picks a
// map, hosts, sees the address, the code and who is in, and starts; a joiner types the
// address and code and joins; what the service says shows on the labels, and Esc leaves.
// The service is a stand-in that records what the menu asks of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "game/SceneNames.h"
#include "platform/MatchService.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

// Stands between the menu and a network that is never used: the menu's calls are written down as
// text, and the lobby it reads is whatever the test has put into now. A test therefore works in
// turns: it taps or types through the Harness, checks the calls, sets now, runs a frame and reads
// the labels. textOf and shows do that reading, and the fixture opens the scene with this service
// in place.
class FakeMatches final : public MatchService {
 public:
  void host(const std::string& scene) override { calls.push_back("host " + scene); }
  void join(const std::string& address, const std::string& code) override {
    calls.push_back("join " + address + " " + code);
  }
  void start() override { calls.push_back("start"); }
  void leave() override { calls.push_back("leave"); }
  MatchLobby lobby() override { return now; }

  // Set by a test to play the service's part; lobby hands out a copy, so the menu sees a change
  // the next time it asks.
  MatchLobby now;
  std::vector<std::string> calls;
  // The calls other than the leave that comes before every host and join.
  std::vector<std::string> asked() const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c != "leave") out.push_back(c);
    return out;
  }
};

// A missing object or one without text gives a marker with its name, so the comparison fails with
// a useful message instead of a crash.
std::string textOf(Harness& h, const std::string& object) {
  Object* o = h.game.find(object);
  const TextMesh* text = o ? o->get<TextMesh>() : nullptr;
  return text ? text->text : "(no text " + object + ")";
}

// False for an object that does not exist as well as for one hidden by itself or by a parent.
bool shows(Harness& h, const std::string& object) {
  Object* o = h.game.find(object);
  return o && o->activeInHierarchy();
}

struct PlayWithFriendsTest : testing::Test {
  // Declared before the harness, which is given its address: members are built in this order and
  // destroyed in reverse, so the service outlives the game that uses it.
  FakeMatches matches;
  Harness h{shippedData(), &matches};
  void SetUp() override { h.start(scene::kPlayWithFriends); }
};

TEST(PlayWithFriends, TheMainMenuLeadsThere) {
  Harness h;
  h.start(scene::kMenu);
  ASSERT_EQ(h.play("tap MenuButton_Friends\nwait 1"), "");
  EXPECT_EQ(h.game.activeSceneName(), scene::kPlayWithFriends);
}

TEST_F(PlayWithFriendsTest, TheHostPicksAMapHostsSeesWhoIsInAndStarts) {
  EXPECT_EQ(textOf(h, "FriendsMap label"), "Map: Level 11\ntap for the next");
  EXPECT_FALSE(shows(h, "FriendsStart")) << "nothing to start before hosting";
  // The list begins at Level 11, so two taps lead to Level 13, whose scene is scene13.
  ASSERT_EQ(h.play("tap FriendsMap\nwait 0.1\ntap FriendsMap\nwait 0.1\ntap FriendsHost\nwait 0.1"), "");
  EXPECT_EQ(matches.asked(), std::vector<std::string>{"host scene13"});

  // Sides count from 0 here and from 1 on the labels. The 0 is the player's own side, shown as
  // side 1, and the mask 0b011 has bits 0 and 1 set, so sides 1 and 2 are in.
  matches.now = {MatchLobby::Phase::Waiting, true, 0, 0b011, "scene13", "192.0.2.7:27960", "K7QX-M2PD", ""};
  h.frames(1);
  EXPECT_EQ(textOf(h, "FriendsHostInfo"),
            "Address: 192.0.2.7:27960\nCode: K7QX-M2PD\nIn: you, side 1 (the host's), side 2");
  EXPECT_EQ(textOf(h, "FriendsStatus"), "Give the others the address and the code, then press Start");
  ASSERT_TRUE(shows(h, "FriendsStart"));
  // With a room open the tap on the map must change nothing, so the label still names Level 13
  // afterwards.
  ASSERT_EQ(h.play("tap FriendsMap\nwait 0.1\ntap FriendsStart\nwait 0.1"), "");
  EXPECT_EQ(matches.asked(), (std::vector<std::string>{"host scene13", "start"}))
      << "the map stays while a room is open";
  EXPECT_EQ(textOf(h, "FriendsMap label"), "Map: Level 13\ntap for the next");
}

TEST_F(PlayWithFriendsTest, AJoinerTypesTheAddressAndCodeAndJoins) {
  const char* typing =
      "tap FriendsAddress\nwait 0.1\n"
      "key 1\nkey 9\nkey 2\nkey period\nkey 0\nkey period\nkey 2\nkey period\nkey 7\nkey 7\nkey backspace\n"
      "key colon\nkey 2\nkey 7\nkey 9\nkey 6\nkey 0\n"
      "key tab\nkey k\nkey 7\nkey q\nkey x\nkey m\nkey 2\nkey p\nkey d\nkey d\nkey backspace\n";
  ASSERT_EQ(h.play(typing), "");
  EXPECT_EQ(textOf(h, "FriendsAddress label"), "Address: 192.0.2.7:27960");
  // The letters were typed small and without a hyphen, yet appear as capitals. The underscore
  // marks the field being typed in and is not part of the code that join receives.
  EXPECT_EQ(textOf(h, "FriendsCode label"), "Code: K7QXM2PD_");
  ASSERT_EQ(h.play("key return\nwait 0.1"), "");
  EXPECT_EQ(matches.asked(), std::vector<std::string>{"join 192.0.2.7:27960 K7QXM2PD"});

  // A guest's view: own side 2 is shown as side 3, the mask 0b101 says sides 1 and 3 are in, and
  // the code is empty.
  matches.now = {MatchLobby::Phase::Waiting, false, 2, 0b101, "sceneTwo2", "192.0.2.7:27960", "", ""};
  h.frames(1);
  EXPECT_EQ(textOf(h, "FriendsStatus"), "You play side 3 (the outlanders) on Skirmish 2. Waiting for the host to start");
  EXPECT_EQ(textOf(h, "FriendsHostInfo"), "") << "only the host shows the code";
  EXPECT_FALSE(shows(h, "FriendsStart")) << "only the host starts";
  // Neither button may reach the service while the joiner waits in a room.
  ASSERT_EQ(h.play("tap FriendsJoin\nwait 0.1\ntap FriendsHost\nwait 0.1"), "");
  EXPECT_EQ(matches.asked().size(), 1u) << "one room at a time";
}

TEST_F(PlayWithFriendsTest, AFieldTakesNoMoreThanItsLength) {
  std::string typing = "tap FriendsCode\nwait 0.1\n";
  for (int i = 0; i < 12; ++i) typing += "key a\n";
  ASSERT_EQ(h.play(typing), "");
  // Twelve keys are pressed and nine letters stay, the length of a code written with its hyphen,
  // such as K7QX-M2PD.
  EXPECT_EQ(textOf(h, "FriendsCode label"), "Code: AAAAAAAAA_");
}

TEST_F(PlayWithFriendsTest, AFailureIsShownAndEscLeavesTheRoomForTheMainMenu) {
  matches.now = {MatchLobby::Phase::Failed, false, -1, 0, "", "", "", "wrong join code"};
  h.frames(1);
  EXPECT_EQ(textOf(h, "FriendsStatus"), "wrong join code");
  // The failure gives way to an open room, so that Escape has one to leave.
  matches.now = {MatchLobby::Phase::Waiting, true, 0, 0b001, "scene11", "192.0.2.7:27960", "K7QX-M2PD", ""};
  h.holdKey(Key::Escape, 3);
  h.frames(40);
  // The full list is searched, because asked leaves out every leave.
  EXPECT_NE(std::find(matches.calls.begin(), matches.calls.end(), "leave"), matches.calls.end());
  EXPECT_EQ(h.game.activeSceneName(), scene::kMenu);
}

TEST(PlayWithFriends, AGameWithoutNetworkPlaySaysSo) {
  // No service is passed to this harness, so pressing Host has to end in a message.
  Harness h;
  h.start(scene::kPlayWithFriends);
  ASSERT_EQ(h.play("tap FriendsHost\nwait 0.1"), "");
  EXPECT_EQ(textOf(h, "FriendsStatus"), "network play is not available in this run of the game");
}

}  // namespace
}  // namespace outposts::frontend_test
