// Network matches over the loopback interface, every peer a process of the game's binary
// playing its seat with the seat bot: whole battles end with the same result lines and
// the same digest on every peer, with and without lost and delayed datagrams; a peer
// killed mid-match leaves the others playing, and comes back to catch up; a stranger with
// a wrong code is refused, and a hostile guest's garbage and forged commands are dropped
// and counted while the match goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "MatchProcesses.h"
#include "net/MatchConnection.h"
#include "net/NetHost.h"
#include "net/NetMessages.h"

namespace outposts {
namespace {

using testnet::Peer;

constexpr double kMatchSeconds = 90.0;  // the longest a test waits for a peer

struct Match {
  std::string folder;
  std::unique_ptr<Peer> host;
  std::string port, code;
};

std::vector<std::string> peerArgs(const std::string& folder, const std::string& name) {
  return {"--bot", "--headless", "--prefs", ":memory:", "--record", folder + "/" + name + ".opr", "--log"};
}

// A host of `players` people on `battle` ({"--scene", NAME} or {"--map", FILE}), up to its code.
Match hostMatch(const std::string& test, std::vector<std::string> battle, int players,
                const std::map<std::string, std::string>& env = {}) {
  Match m;
  m.folder = testnet::scratchFolder(test);
  std::vector<std::string> args = {"host", "--port", "0", "--players", std::to_string(players)};
  args.insert(args.end(), battle.begin(), battle.end());
  for (const std::string& a : peerArgs(m.folder, "host")) args.push_back(a);
  m.host = std::make_unique<Peer>(m.folder, "host", args, env);
  const std::optional<std::string> address = m.host->waitForLine("address: ", 20);
  const std::optional<std::string> code = m.host->waitForLine("code: ", 20);
  EXPECT_TRUE(address && code) << m.host->err();
  if (address) m.port = testnet::portOf(*address);
  if (code) m.code = *code;
  return m;
}

std::unique_ptr<Peer> joinMatch(const Match& m, const std::string& name, std::vector<std::string> extra = {},
                                const std::map<std::string, std::string>& env = {}) {
  std::vector<std::string> args = {"join", "127.0.0.1:" + m.port, "--code", m.code};
  for (const std::string& a : peerArgs(m.folder, name)) args.push_back(a);
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<Peer>(m.folder, name, args, env);
}

// Every peer ended well with the same result lines and digest, of a finished battle.
void expectTheSameEnd(const std::vector<Peer*>& peers) {
  ASSERT_FALSE(peers.empty());
  const std::string first = peers.front()->resultLines();
  EXPECT_NE(first.find("digest: 0x"), std::string::npos) << peers.front()->out() << peers.front()->err();
  EXPECT_EQ(first.find("UNFINISHED"), std::string::npos) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("\nseats: 0 (WIN|LOSE), 1 (WIN|LOSE), 2 (WIN|LOSE)\n")))
      << "how it ended for every seat: " << first;
  for (Peer* p : peers) EXPECT_EQ(p->resultLines(), first) << p->err();
}

// Each peer's replay of the match plays back headless, every digest equal, and ends with the
// lines the peer printed (all but the match's own digest).
void expectReplaysPlayBack(const Match& m, const std::vector<std::pair<std::string, Peer*>>& peers) {
  for (const auto& [name, peer] : peers) {
    SCOPED_TRACE(name);
    Peer replay(m.folder, name + "-replay", {"replay", m.folder + "/" + name + ".opr", "--headless"});
    ASSERT_EQ(replay.wait(kMatchSeconds), 0) << replay.err();
    std::string played = peer->resultLines();
    if (const size_t digest = played.find("digest: "); digest != std::string::npos) played.erase(digest);
    EXPECT_NE(played.find("seats: "), std::string::npos) << played;
    EXPECT_NE(replay.out().find(played), std::string::npos) << replay.out() << "\nnot\n" << played;
  }
}

void playThree(const std::string& test, const std::vector<std::string>& battle,
               const std::map<std::string, std::string>& env = {}) {
  Match m = hostMatch(test, battle, 3, env);
  std::unique_ptr<Peer> one = joinMatch(m, "one", {}, env), two = joinMatch(m, "two", {}, env);
  EXPECT_EQ(one->wait(kMatchSeconds), 0) << one->err();
  EXPECT_EQ(two->wait(kMatchSeconds), 0) << two->err();
  EXPECT_EQ(m.host->wait(kMatchSeconds), 0) << m.host->err();
  expectTheSameEnd({m.host.get(), one.get(), two.get()});
  EXPECT_NE(m.host->out().find("people in seats 0, 1, 2"), std::string::npos) << m.host->out();
  EXPECT_NE(m.host->err().find("dropped messages: 0 malformed, 0 forged"), std::string::npos) << m.host->err();
  // A map the host sent is not in the game's own data: its replay needs the file.
  if (battle.front() == "--scene") expectReplaysPlayBack(m, {{"host", m.host.get()}, {"one", one.get()}, {"two", two.get()}});
}

TEST(MatchProcesses, AHostAndTwoJoinsEndShippedBattlesAlike) {
  for (const char* scene : {"scene11", "scene18", "sceneTwo3"}) {
    SCOPED_TRACE(scene);
    playThree(std::string("alike-") + scene, {"--scene", scene});
  }
}

TEST(MatchProcesses, AMapTheHostSendsIsPlayedAlikeByPeersThatNeverHadIt) {
  const std::string folder = testnet::scratchFolder("map-file");
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/maps/sceneTwo4.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string scene = "\"scene\": \"sceneTwo4\"";
  ASSERT_NE(text.find(scene), std::string::npos);
  text.replace(text.find(scene), scene.size(), "\"scene\": \"friendsMap\"");
  std::ofstream(folder + "/friends.json") << text;
  playThree("sent-map", {"--map", folder + "/friends.json"});
}

TEST(MatchProcesses, LostAndDelayedDatagramsNeverPartTheBattle) {
  playThree("faults", {"--scene", "sceneTwo3"}, {{"OUTPOSTS_NET_FAULTS", "loss=0.05,jitter=20,seed=11"}});
}

TEST(MatchProcesses, APeerKilledMidMatchLeavesTheOthersPlayingAndComesBackToCatchUp) {
  // Delayed datagrams make the match last seconds instead of a fraction of one.
  const std::map<std::string, std::string> slow = {{"OUTPOSTS_NET_FAULTS", "jitter=8,seed=5"}};
  Match m = hostMatch("killed", {"--scene", "scene11"}, 3, slow);
  std::unique_ptr<Peer> one = joinMatch(m, "one", {}, slow), two = joinMatch(m, "two", {}, slow);
  const std::optional<std::string> started = one->waitForLine("match: ", 20);
  ASSERT_TRUE(started) << one->err();
  const std::smatch seat = [&] {
    std::smatch s;
    static const std::regex inSeat("this peer in seat ([0-9])");
    std::regex_search(*started, s, inSeat);
    return s;
  }();
  ASSERT_EQ(seat.size(), 2u) << *started;
  std::this_thread::sleep_for(std::chrono::seconds(1));  // some hundred frames into the battle
  one->kill9();
  // The host learns it when the killed peer stops answering; then the seat is free.
  ASSERT_TRUE(m.host->waitForErrLine("seat " + seat[1].str() + " left at frame", 30)) << m.host->err();
  std::unique_ptr<Peer> back = joinMatch(m, "back", {"--seat", seat[1].str()}, slow);
  EXPECT_EQ(back->wait(kMatchSeconds), 0) << back->err();
  EXPECT_EQ(two->wait(kMatchSeconds), 0) << two->err();
  EXPECT_EQ(m.host->wait(kMatchSeconds), 0) << m.host->err();
  expectTheSameEnd({m.host.get(), two.get(), back.get()});
  const std::string hostLog = m.host->err();
  EXPECT_NE(hostLog.find("seat " + seat[1].str() + " left at frame"), std::string::npos) << hostLog;
  EXPECT_NE(hostLog.find("seat " + seat[1].str() + " has caught up"), std::string::npos) << hostLog;
  EXPECT_NE(back->out().find("(catching up)"), std::string::npos) << back->out();
}

TEST(MatchProcesses, AWrongJoinCodeIsRefusedAndTheRoomStaysOpen) {
  Match m = hostMatch("wrong-code", {"--scene", "scene18"}, 2);
  std::string wrong = m.code;
  wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
  std::unique_ptr<Peer> stranger =
      std::make_unique<Peer>(m.folder, "stranger", std::vector<std::string>{"join", "127.0.0.1:" + m.port, "--code",
                                                                            wrong, "--headless", "--prefs", ":memory:"});
  EXPECT_EQ(stranger->wait(20), 1);
  EXPECT_NE(stranger->err().find("wrong join code"), std::string::npos) << stranger->err();
  std::unique_ptr<Peer> friendly = joinMatch(m, "friend");
  EXPECT_EQ(friendly->wait(kMatchSeconds), 0) << friendly->err();
  EXPECT_EQ(m.host->wait(kMatchSeconds), 0) << m.host->err();
  expectTheSameEnd({m.host.get(), friendly.get()});
  EXPECT_NE(m.host->err().find("1 join refused"), std::string::npos) << m.host->err();
}

// A guest with the right code that sends garbage, commands for another seat and frames of
// its own among its good commands.
class HostileGuest {
 public:
  HostileGuest(const std::string& port, const std::string& code) {
    std::string error;
    room_ = RemoteRoom::join("127.0.0.1", static_cast<uint16_t>(std::stoi(port)),
                             JoinMessage{OUTPOSTS_VERSION, code, kAnySeat}, error);
    EXPECT_TRUE(room_) << error;
  }
  // Plays along until the match stops for it: for each frame the room closes it sends its
  // commands on time, and every few frames something no peer of this build sends.
  void play(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    uint64_t frame = 0;
    while (room_ && !room_->peer().stopped() && std::chrono::steady_clock::now() < until) {
      room_->service(2);
      MatchPeer& peer = room_->peer();
      peer.sendCommands(frame + 1, {});
      if (!peer.ready(frame + 1)) continue;
      ++frame;
      peer.commandsOf(frame);
      if (frame % 10 == 0) sendRaw(std::string("\x01\x04garbage", 9));  // malformed
      if (frame % 10 == 5) {
        const uint8_t other = static_cast<uint8_t>((peer.seat() + 1) % kMatchSeats);
        sendRaw(encodeMessage(CommandsMessage{frame + 100, {{other, SeatCommandKind::TapBase, 1, 0}}}));  // forged
        sendRaw(encodeMessage(FramesMessage{frame, {}}));  // a room's message
      }
    }
  }

 private:
  // What the peer's own sending never writes goes around it, through the connection.
  void sendRaw(const std::string& bytes) { room_->sendRawForTests(bytes); }

  std::unique_ptr<RemoteRoom> room_;
};

TEST(MatchProcesses, AHostileGuestIsDroppedAndCountedWhileTheMatchGoesOn) {
  Match m = hostMatch("hostile", {"--scene", "scene18"}, 3);
  std::unique_ptr<Peer> friendly = joinMatch(m, "friend");
  HostileGuest hostile(m.port, m.code);
  hostile.play(kMatchSeconds);
  EXPECT_EQ(friendly->wait(kMatchSeconds), 0) << friendly->err();
  EXPECT_EQ(m.host->wait(kMatchSeconds), 0) << m.host->err();
  expectTheSameEnd({m.host.get(), friendly.get()});
  const std::string log = m.host->err();
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(log, counts, std::regex("dropped messages: ([0-9]+) malformed, ([0-9]+) forged")))
      << log;
  EXPECT_GT(std::stoi(counts[1]), 0) << log;
  EXPECT_GT(std::stoi(counts[2]), 0) << log;
  EXPECT_NE(log.find("1 connection thrown out"), std::string::npos) << log;
}

TEST(MatchProcesses, ARoomOnADedicatedServerPlaysLikeAHostedOne) {
  const std::string folder = testnet::scratchFolder("served");
  Peer server(folder, "server", {"serve", "--port", "0", "--rooms", "4", "--seconds", "80", "--log"});
  const std::optional<std::string> serving = server.waitForLine("serving on ", 20);
  ASSERT_TRUE(serving) << server.err();
  const std::string port = testnet::portOf(serving->substr(0, serving->find(',')));
  std::vector<std::string> args = {"host", "--server", "127.0.0.1:" + port, "--scene", "sceneTwo3", "--players", "2"};
  for (const std::string& a : peerArgs(folder, "host")) args.push_back(a);
  Match m;
  m.folder = folder;
  m.host = std::make_unique<Peer>(folder, "host", args);
  const std::optional<std::string> code = m.host->waitForLine("code: ", 20);
  ASSERT_TRUE(code) << m.host->err();
  m.code = *code;
  m.port = port;
  std::unique_ptr<Peer> guest = joinMatch(m, "guest");
  EXPECT_EQ(guest->wait(kMatchSeconds), 0) << guest->err();
  EXPECT_EQ(m.host->wait(kMatchSeconds), 0) << m.host->err();
  expectTheSameEnd({m.host.get(), guest.get()});
  server.kill9();
  EXPECT_NE(server.err().find("room " + *code + " made by"), std::string::npos) << server.err();
}

}  // namespace
}  // namespace outposts
