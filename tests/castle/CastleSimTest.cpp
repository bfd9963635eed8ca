// `outposts sim` on a castle level: Start is clicked, the castle bot buys and places units
// through real clicks, and a seed gives the same report every time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/SimCommand.h"

namespace outposts {
namespace {

struct CastleRun {
  int status = -1;
  std::string out;
};

CastleRun castleSim(const std::string& player, double seconds) {
  SimOptions options;
  options.scene = "scene1";
  options.seed = 7;
  options.seconds = seconds;
  options.player = player;
  std::ostringstream out, err;
  CastleRun run;
  run.status = runSim(options, out, err);
  run.out = out.str();
  return run;
}

int valueOf(const std::string& report, const std::string& name) {
  const size_t at = report.find(name + ": ");
  if (at == std::string::npos) return -1;
  return std::stoi(report.substr(at + name.size() + 2));
}

TEST(CastleSimTest, SameSeedGivesTheSameReportAndTheBotSpendsGold) {
  const CastleRun first = castleSim("bot", 30.0);
  const CastleRun second = castleSim("bot", 30.0);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.out.rfind("result: ", 0), 0u) << first.out;
  EXPECT_GT(valueOf(first.out, "unitsPlaced"), 0) << first.out;

  // The idle player only clicks Start: in the same time it keeps every coin of its income.
  const CastleRun idle = castleSim("idle", 30.0);
  ASSERT_EQ(idle.status, 0);
  EXPECT_EQ(valueOf(idle.out, "unitsPlaced"), 0) << idle.out;
  EXPECT_GT(valueOf(idle.out, "gold"), valueOf(first.out, "gold") + 100) << "the bot spent its gold";
  EXPECT_NE(idle.out.find("result: UNFINISHED"), std::string::npos) << "Start was clicked: 30 s of battle ran";
  EXPECT_NE(idle.out.find("finishTime: 30."), std::string::npos) << idle.out;
}

}  // namespace
}  // namespace outposts
