// The battle's story as `sim --json` gives it: one sample a second of battle time and one in
// the frame the battle is decided, its series as long as its times, and the figures true to
// the battle (no base is made or lost, so every sample holds every base of the map).
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SimCommand.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

using nlohmann::json;

json simJson(const std::string& scene, double seconds) {
  SimOptions options;
  options.data = shippedData();
  options.scene = scene;
  options.seconds = seconds;
  options.json = true;
  std::ostringstream out, err;
  EXPECT_EQ(runSim(options, out, err), 0) << err.str();
  return json::parse(out.str());
}

// Every named series of `group` has one value for each time.
void expectAsLongAsTheTimes(const json& series, const char* group, size_t times) {
  for (const auto& [side, values] : series[group].items())
    EXPECT_EQ(values.size(), times) << group << "." << side;
}

TEST(BattleStory, AConquestBattleIsSampledEachSecondAndAtItsEnd) {
  const json report = simJson("scene11", 900.0);
  ASSERT_EQ(report["result"], "WIN");
  const json& series = report["series"];
  const json& times = series["time"];
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(times.front(), 0.0);
  for (size_t i = 1; i + 1 < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i].get<double>(), static_cast<double>(i));
  // The last sample is the frame the battle was decided in, after the last whole second.
  const double last = times.back().get<double>();
  EXPECT_NEAR(last, report["finishTime"].get<double>(), 5e-4);
  EXPECT_GT(last, times[times.size() - 2].get<double>());
  expectAsLongAsTheTimes(series, "units", times.size());
  expectAsLongAsTheTimes(series, "bases", times.size());
  const int basesAtStart = series["bases"]["neutral"][0].get<int>() + series["bases"]["player"][0].get<int>() +
                           series["bases"]["enemy"][0].get<int>() + series["bases"]["outlander"][0].get<int>();
  for (size_t i = 0; i < times.size(); ++i) {
    int bases = 0;
    for (const char* side : {"neutral", "player", "enemy", "outlander"}) bases += series["bases"][side][i].get<int>();
    EXPECT_EQ(bases, basesAtStart) << "sample " << i;
  }
  // A win: the enemy holds no base at the end.
  EXPECT_EQ(series["bases"]["enemy"].back(), 0);
  EXPECT_GT(series["bases"]["player"].back().get<int>(), 0);
}

TEST(BattleStory, ACastleBattleHoldsBothSidesStrengthAndUnits) {
  const json report = simJson("scene1", 20.0);
  const json& series = report["series"];
  const size_t times = series["time"].size();
  ASSERT_GE(times, 20u);
  expectAsLongAsTheTimes(series, "strength", times);
  expectAsLongAsTheTimes(series, "units", times);
  EXPECT_GT(series["strength"]["player"][0].get<double>(), 0.0);
  EXPECT_GT(series["strength"]["enemy"][0].get<double>(), 0.0);
  // The bot places units: the player's side is not empty for the whole battle.
  int mostUnits = 0;
  for (const json& units : series["units"]["player"]) mostUnits = std::max(mostUnits, units.get<int>());
  EXPECT_GT(mostUnits, 0);
}

TEST(BattleStory, TheLinesOfSimCarryNoSeries) {
  SimOptions options;
  options.data = shippedData();
  options.scene = "scene11";
  options.seconds = 2.0;
  std::ostringstream out, err;
  ASSERT_EQ(runSim(options, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("series"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace outposts
