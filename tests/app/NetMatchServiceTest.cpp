// The front end's network play over loopback, in one process: a host's service shows its
// address and code and who is in, a joiner's takes a seat with them and sees the map, the
// host's Start begins the match for both; a wrong code, a bad address or a map the joiner
// does not have are failures with their reason, and leaving goes back to idle.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../ShippedData.h"
#include "app/NetMatchService.h"
#include "net/JoinCode.h"
#include "net/MatchConnection.h"

namespace outposts {
namespace {

using Phase = MatchLobby::Phase;

// Serves both services until `done` holds or five seconds pass.
bool serveUntil(NetMatchService& a, NetMatchService& b, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    a.lobby();
    b.lobby();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::string loopback(const MatchLobby& host) {
  return "127.0.0.1:" + host.address.substr(host.address.rfind(':') + 1);
}

TEST(NetMatchService, AHostAndAJoinerMeetAndTheHostStartsTheMatch) {
  NetMatchService host(shippedData(), 0), guest(shippedData(), 0);
  host.host("scene12");
  const MatchLobby hosting = host.lobby();
  ASSERT_EQ(hosting.phase, Phase::Waiting) << hosting.fault;
  EXPECT_TRUE(hosting.owner);
  EXPECT_EQ(hosting.seat, 0);
  EXPECT_FALSE(normalJoinCode(hosting.code).empty()) << hosting.code;
  EXPECT_EQ(shownJoinCode(normalJoinCode(hosting.code)), hosting.code) << "shown as two groups of four";
  const size_t colon = hosting.address.rfind(':');
  ASSERT_NE(colon, std::string::npos) << hosting.address;
  const std::string port = hosting.address.substr(colon + 1);
  EXPECT_GT(colon, 0u) << hosting.address;
  EXPECT_TRUE(!port.empty() && port.find_first_not_of("0123456789") == std::string::npos) << hosting.address;

  guest.join(loopback(hosting), hosting.code);
  ASSERT_TRUE(serveUntil(host, guest, [&] { return host.lobby().people == 0b011; })) << guest.lobby().fault;
  const MatchLobby seated = guest.lobby();
  EXPECT_EQ(seated.phase, Phase::Waiting);
  EXPECT_FALSE(seated.owner);
  EXPECT_EQ(seated.seat, 1);
  EXPECT_EQ(seated.scene, "scene12");
  EXPECT_EQ(seated.code, "") << "a joiner is not shown the code";

  guest.start();  // not the guest's to do
  serveUntil(host, guest, [until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200)] {
    return std::chrono::steady_clock::now() > until;
  });
  EXPECT_FALSE(host.started()) << "only the host starts the match";
  host.start();
  ASSERT_TRUE(serveUntil(host, guest, [&] { return host.started() && guest.started(); }));
  EXPECT_EQ(guest.lobby().phase, Phase::Started);
  EXPECT_EQ(guest.connection()->peer().startPeople(), 0b011);
}

TEST(NetMatchService, AWrongCodeIsAFailureWithItsReason) {
  NetMatchService host(shippedData(), 0), stranger(shippedData(), 0);
  host.host("scene11");
  const MatchLobby hosting = host.lobby();
  ASSERT_EQ(hosting.phase, Phase::Waiting) << hosting.fault;
  const std::string wrong = hosting.code == "AAAA-AAAA" ? "BBBB-BBBB" : "AAAA-AAAA";
  stranger.join(loopback(hosting), wrong);
  ASSERT_TRUE(serveUntil(host, stranger, [&] { return stranger.lobby().phase == Phase::Failed; }));
  EXPECT_EQ(stranger.lobby().fault, "wrong join code");
  EXPECT_EQ(host.lobby().people, 0b001);
  stranger.leave();
  EXPECT_EQ(stranger.lobby().phase, Phase::Idle);
}

TEST(NetMatchService, WhatCannotBeTriedIsRefusedAtOnce) {
  NetMatchService service(shippedData(), 0);
  const struct {
    const char* address;
    const char* code;
    const char* fault;
  } cases[] = {
      {"", "K7QX-M2PD", "type the host's address, HOST or HOST:PORT"},
      {"127.0.0.1:99999", "K7QX-M2PD", "type the host's address, HOST or HOST:PORT"},
      {"127.0.0.1", "", "type the code the host shows, eight letters and digits"},
      {"127.0.0.1", "K7QX-M2P0", "type the code the host shows, eight letters and digits"},
  };
  for (const auto& c : cases) {
    service.join(c.address, c.code);
    const MatchLobby lobby = service.lobby();
    EXPECT_EQ(lobby.phase, Phase::Failed) << c.address << " " << c.code;
    EXPECT_EQ(lobby.fault, c.fault) << c.address << " " << c.code;
  }
  service.host("splash");
  EXPECT_EQ(service.lobby().phase, Phase::Failed);
  EXPECT_NE(service.lobby().fault.find("no conquest map"), std::string::npos) << service.lobby().fault;
}

TEST(NetMatchService, AJoinerWithoutTheHostsMapSaysSo) {
  NetMatchService host(shippedData(), 0);
  NetMatchService guest(DataFolder{}, 0);  // a game with no shipped maps at all
  host.host("scene11");
  const MatchLobby hosting = host.lobby();
  ASSERT_EQ(hosting.phase, Phase::Waiting) << hosting.fault;
  guest.join(loopback(hosting), hosting.code);
  ASSERT_TRUE(serveUntil(host, guest, [&] { return guest.lobby().phase == Phase::Failed; }));
  EXPECT_EQ(guest.lobby().fault, "this game has no conquest map \"scene11\"");
}

}  // namespace
}  // namespace outposts
