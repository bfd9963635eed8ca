// The rewards of a conquest battle, one case a line: the result word, the finish time and
// statistics, what the store held, whether the result is saved, and draws that always give
// the lowest or the highest value asked; then the experience, the gold, the badge, the
// draws that were asked for, in order (a changed order changes every later draw of a seeded
// game), and the keys written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PrefStore.h"
#include "results/BattleRewards.h"

namespace outposts {
namespace {

using Range = std::pair<int32_t, int32_t>;  // [from, to)
// For a range of 600 to 800 Lowest gives 600 and Highest gives 799, because the upper bound is
// left out.
enum class Draws { Lowest, Highest };

// The rows of kCases fill these fields by position, so a field that is added or moved here has to
// be added or moved in each row too.
struct Case {
  const char* what;
  BattleOutcome battle;
  CareerBefore before;
  bool saving;
  Draws draws;
  int32_t experience;
  // The gold keeps its fraction, while the career's money is a whole number: the case that earns
  // 239.36 saves 239.
  float gold;
  bool badge;
  std::vector<Range> asked;
  // The record comes before the counter. The lists are compared element by element, so the same
  // writes in another order fail.
  std::vector<PrefWrite> levelWrites;
  std::vector<PrefWrite> careerWrites;  // {} when not saved
};

// The values go into the struct by position, so the parameters must keep the order of its fields.
// Cases such as 12, 5, 2, 1, 3 use different numbers so that two swapped fields show.
BattleStatistics stats(int32_t destroyed, int32_t lost = 0, int32_t captured = 0, int32_t baseLost = 0,
                       int32_t retreats = 0) {
  return {destroyed, lost, captured, baseLost, retreats};
}

// The time is passed as measured, with its fraction; the rounding up to whole seconds is part of
// what the cases check.
BattleOutcome ended(const char* word, float seconds, BattleStatistics s = {}) { return {word, seconds, s}; }

// A record of 0 means that none is stored, so a victory then counts as a new record. The campaign
// keeps the struct's own default, which the expected keys take to be campaign 1.
CareerBefore level(int32_t n, float record = 0.0f, int32_t counter = 0, int32_t goldTime = 0) {
  CareerBefore b;
  b.level = n;
  b.record = record;
  b.campaignCounter = counter;
  b.goldTime = goldTime;
  return b;
}

// The career's keys of a save on an empty career.
std::vector<PrefWrite> career(int32_t money, int32_t experience, float seconds, BattleStatistics s = {}) {
  // The time given here is already rounded up: a battle of 60.2 s is expected as 61. On an empty
  // career the totals equal the battle's own figures. The counts are integers and the time is a
  // float, as the store has to receive them.
  return {{"userMoney", money},
          {"userExperience", experience},
          {"totalGameplayTime", seconds},
          {"totalUnitDestroyed", s.unitDestroyed},
          {"totalUnitLost", s.unitLost},
          {"totalCapturedBase", s.baseCaptured},
          {"totalLostBase", s.baseLost},
          {"totalRetreat", s.successfullRetreat}};
}

// The value is the rounded time, not the measured one: a victory in 44.2 s over a record of 50 is
// stored as 45.
PrefWrite record(int32_t n, float seconds, int32_t campaign = 1) {
  return {"userRecord_Level_" + std::to_string(n) + "_Campaign_" + std::to_string(campaign), seconds};
}
// The value is the level after the one won, at most 10. Winning level 7 with the counter at 7
// writes 8, while winning level 5 with the counter at 7 writes nothing.
PrefWrite counter(int32_t value, int32_t campaign = 1) {
  return {"playerLevelForCampaign_" + std::to_string(campaign), value};
}

// The experience drawn for a victory by its rounded time, up to 60 s, up to 150 s and beyond, and
// for a defeat. Rounding comes first, so 60.2 s becomes 61 and falls into kMiddle.
const Range kFast{600, 800}, kMiddle{300, 600}, kSlow{100, 250}, kDefeat{10, 100};
// The record's bonus is drawn before the badge's, and in each pair the gold before the experience.
// With lowest draws the 0 s battle gets 600 + 50 + 150 = 800 experience and 220 + 100 + 200 = 520
// gold.
const Range kRecordGold{100, 200}, kRecordXp{50, 200}, kBadgeGold{200, 400}, kBadgeXp{150, 300};
// The first range replaces gold below zero; the second is taken off 1200, as in 1200 - 5 = 1195,
// to which the record's 100 is then added for 1295. Gold of exactly 0 asks for neither draw, as
// the slow victory shows.
const Range kBelowZero{10, 70}, kAboveLimit{5, 75};

// Each stored figure is above zero, so a save that overwrote instead of adding would show: 4100 +
// 99 gives 4199 experience, 500 + 76 gives 576 s and 9 + 30 gives 39 units lost. A victory on
// level 12 would move the counter of 4, so its absence from the writes shows that a defeat leaves
// it alone.
CareerBefore defeatedCareer() {
  CareerBefore b = level(12, 30.0f, 4);
  b.experience = 4100;
  b.money = 700;
  b.gameplayTime = 500.0f;
  b.totals = stats(1, 9, 2, 3, 4);
  return b;
}

// Many rows use level(3, 1.0f, 9) to keep other rules out of the way: a record of 1 s is not
// beaten by their times and a counter of 9 is already past level 3, so no level key is expected
// and no record bonus is drawn. Change those values and the row tests more than its text says.
const Case kCases[] = {
    {"a first victory in 45 s with nothing stored and no statistics", ended("WIN", 45.0f), level(3), true,
     Draws::Lowest, 650, 320.0f, false, {kFast, kRecordGold, kRecordXp}, {record(3, 45.0f), counter(4)},
     career(320, 650, 45.0f)},
    {"the same at the top of every draw", ended("WIN", 45.0f), level(3), true, Draws::Highest, 998, 419.0f, false,
     {kFast, kRecordGold, kRecordXp}, {record(3, 45.0f), counter(4)}, career(419, 998, 45.0f)},
    {"exactly 60 s is still fast", ended("WIN", 60.0f), level(3, 1.0f, 9), true, Draws::Lowest, 600, 220.0f, false,
     {kFast}, {}, career(220, 600, 60.0f)},
    {"60.2 s counts as 61: the middle bracket", ended("WIN", 60.2f), level(3, 1.0f, 9), true, Draws::Lowest, 300,
     100.0f, false, {kMiddle}, {}, career(100, 300, 61.0f)},
    {"exactly 150 s is still the middle bracket", ended("WIN", 150.0f), level(3, 1.0f, 9), true, Draws::Highest, 599,
     100.0f, false, {kMiddle}, {}, career(100, 599, 150.0f)},
    {"150.2 s is slow", ended("WIN", 150.2f), level(3, 1.0f, 9), true, Draws::Lowest, 100, 0.0f, false, {kSlow}, {},
     career(0, 100, 151.0f)},
    {"the statistics' gold, then the middle bracket", ended("WIN", 89.3f, stats(12, 5, 2, 1, 3)), level(3, 1.0f, 9), true,
     Draws::Lowest, 300, 239.36f, false, {kMiddle}, {}, career(239, 300, 90.0f, stats(12, 5, 2, 1, 3))},
    {"a better time is the new record and earns its bonus again", ended("WIN", 44.2f), level(3, 50.0f, 9), true,
     Draws::Lowest, 650, 320.0f, false, {kFast, kRecordGold, kRecordXp}, {record(3, 45.0f)},
     career(320, 650, 45.0f)},
    {"a slower time keeps the record and earns no bonus", ended("WIN", 45.0f), level(3, 40.0f, 9), true,
     Draws::Lowest, 600, 220.0f, false, {kFast}, {}, career(220, 600, 45.0f)},
    {"the same time as the record is no new record", ended("WIN", 45.0f), level(3, 45.0f, 9), true, Draws::Lowest, 600,
     220.0f, false, {kFast}, {}, career(220, 600, 45.0f)},
    {"gold below zero becomes 10 to 69", ended("WIN", 200.0f, stats(0, 500)), level(3, 1.0f, 9), true, Draws::Lowest, 100,
     10.0f, false, {kSlow, kBelowZero}, {}, career(10, 100, 200.0f, stats(0, 500))},
    {"gold above 1200 becomes 1200 less 5 to 74, and the record bonus comes on top", ended("WIN", 30.0f, stats(1000)),
     level(3, 0.0f, 9), true, Draws::Lowest, 650, 1295.0f, false, {kFast, kAboveLimit, kRecordGold, kRecordXp},
     {record(3, 30.0f)}, career(1295, 650, 30.0f, stats(1000))},
    {"meeting the gold time earns the badge and its bonus", ended("WIN", 50.0f), level(3, 1.0f, 9, 50), true,
     Draws::Lowest, 750, 420.0f, true, {kFast, kBadgeGold, kBadgeXp}, {}, career(420, 750, 50.0f)},
    {"with no gold time stored only a 0 s battle earns the badge", ended("WIN", 0.0f), level(3, 0.5f, 9), true,
     Draws::Lowest, 800, 520.0f, true, {kFast, kRecordGold, kRecordXp, kBadgeGold, kBadgeXp}, {record(3, 0.0f)},
     career(520, 800, 0.0f)},
    {"0.4 s is a second: no badge", ended("WIN", 0.4f), level(3, 0.5f, 9), true, Draws::Lowest, 600, 220.0f, false,
     {kFast}, {}, career(220, 600, 1.0f)},
    {"the counter opens the next level", ended("WIN", 100.0f), level(7, 1.0f, 7), true, Draws::Lowest, 300, 100.0f,
     false, {kMiddle}, {counter(8)}, career(100, 300, 100.0f)},
    {"the counter never goes above 10", ended("WIN", 100.0f), level(12, 1.0f, 3), true, Draws::Lowest, 300, 100.0f,
     false, {kMiddle}, {counter(10)}, career(100, 300, 100.0f)},
    {"an earlier level leaves the counter", ended("WIN", 100.0f), level(5, 1.0f, 7), true, Draws::Lowest, 300, 100.0f,
     false, {kMiddle}, {}, career(100, 300, 100.0f)},
    {"campaign two keeps its own record and counter",
     ended("WIN", 100.0f),
     [] {
       // The counter of this campaign is still 0, so winning level 4 writes 5 under the key of
       // campaign 2.
       CareerBefore b = level(4);
       b.campaign = 2;
       return b;
     }(),
     true, Draws::Lowest, 350, 200.0f, false, {kMiddle, kRecordGold, kRecordXp}, {record(4, 100.0f, 2), counter(5, 2)},
     career(200, 350, 100.0f)},
    {"a player's own map keeps its record under its name and moves no campaign counter",
     ended("WIN", 100.0f),
     [] {
       // Level 12 with the counter at 3 would write 10 in a campaign, as an earlier row shows;
       // here the map's name has to suppress that write.
       CareerBefore b = level(12, 0.0f, 3);
       b.playersMap = "mine12";
       return b;
     }(),
     true, Draws::Lowest, 350, 200.0f, false, {kMiddle, kRecordGold, kRecordXp},
     {{"userRecord_Map_mine12", 100.0f}}, career(200, 350, 100.0f)},
    {"a victory that is not saved gets no bonus and writes nothing", ended("WIN", 45.0f), level(3, 0.0f, 0, 50), false,
     Draws::Lowest, 600, 220.0f, false, {kFast}, {}, {}},
    {"a defeat: no gold, 10 to 99 experience, no record, and the career still counts",
     ended("LOSE", 75.4f, stats(4, 30, 1, 2, 0)), defeatedCareer(), true, Draws::Highest, 99, 0.0f, false, {kDefeat}, {},
     {{"userMoney", 700},
      {"userExperience", 4199},
      {"totalGameplayTime", 576.0f},
      {"totalUnitDestroyed", 5},
      {"totalUnitLost", 39},
      {"totalCapturedBase", 3},
      {"totalLostBase", 5},
      {"totalRetreat", 4}}},
    {"a battle not yet over (no result word) counts as a defeat", ended("", 0.0f), level(3), true, Draws::Lowest, 10,
     0.0f, false, {kDefeat}, {}, career(0, 10, 0.0f)},
    {"a defeat that is not saved writes nothing", ended("LOSE", 75.0f, stats(4, 30)), level(3), false, Draws::Lowest, 10,
     0.0f, false, {kDefeat}, {}, {}},
};

// The trace names the row, and the EXPECT checks let the remaining rows run after a failure.
TEST(BattleRewards, OneCaseALine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh list for each row; one shared by the loop would carry the draws of earlier rows into
    // the comparison.
    std::vector<Range> asked;
    // Stands in for the random source: it notes the range asked for and answers with one of its
    // ends, so the rewards can be worked out by hand and the order of the draws can be compared.
    const RewardDraw draw = [&](int32_t from, int32_t to) {
      asked.emplace_back(from, to);
      return c.draws == Draws::Lowest ? from : to - 1;
    };
    const BattleRewards r = battleRewards(c.battle, c.before, c.saving, draw);
    // Only the exact word "WIN" is a victory; "LOSE" and the empty word both take the defeat's
    // path.
    EXPECT_EQ(r.won, c.battle.winOrLose == "WIN");
    EXPECT_EQ(r.experience, c.experience);
    EXPECT_FLOAT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.goldBadge, c.badge);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(r.levelWrites, c.levelWrites);
    EXPECT_EQ(r.careerWrites, c.careerWrites);
    // The career's total is compared for saved battles only; the unsaved rows expect no career
    // writes at all.
    if (c.saving) {
      EXPECT_EQ(r.careerExperience, c.before.experience + c.experience) << "the total shown and ranked";
    }
  }
}

TEST(BattleRewards, TheCareerIsReadForTheLevelAndCampaignAndWrittenWithItsTypes) {
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  prefs->setFloat("userRecord_Level_4_Campaign_2", 80.0f);
  // A decoy for the same level: reading the record without regard to the campaign would give 20
  // instead of 80.
  prefs->setFloat("userRecord_Level_4_Campaign_1", 20.0f);  // another campaign's
  prefs->setInt("playerLevelForCampaign_2", 5);
  prefs->setInt("tmpLevelGoldTime", 70);
  prefs->setInt("userExperience", 4100);
  prefs->setInt("totalRetreat", 6);
  // The campaign comes from the scene's name and the level is passed separately; together they
  // choose the record's key.
  const CareerBefore before = readCareer(*prefs, 4, campaignOfScene("skirmishTwo4"));
  EXPECT_EQ(before.campaign, 2);
  EXPECT_EQ(before.record, 80.0f);
  EXPECT_EQ(before.campaignCounter, 5);
  EXPECT_EQ(before.goldTime, 70);
  EXPECT_EQ(before.experience, 4100);
  EXPECT_EQ(before.money, 0) << "a missing key reads as 0";
  EXPECT_EQ(before.totals.successfullRetreat, 6);
  // Names of both kinds, "scene" and "mapOne", lead to campaign 1, in contrast to "skirmishTwo4"
  // above.
  EXPECT_EQ(campaignOfScene("scene14"), 1);
  EXPECT_EQ(campaignOfScene("mapOne3"), 1);

  // The C++ type of each value decides the stored type, so 320 must stay an integer literal and
  // 45.5f a float for the checks below.
  writePrefs(*prefs, {{"userMoney", 320}, {"totalGameplayTime", 45.5f}});
  const std::vector<PrefEntry> stored = prefs->list();
  // Looks the key up in the store's listing, since the type is held in the entry and not in the
  // value that a getter returns.
  auto typeOf = [&](const std::string& key) {
    for (const PrefEntry& e : stored)
      if (e.key == key) return e.type;
    // ADD_FAILURE lets the test go on, so a type still has to be returned; String matches neither
    // expected type.
    ADD_FAILURE() << key << " was not written";
    return PrefType::String;
  };
  EXPECT_EQ(typeOf("userMoney"), PrefType::Int);
  EXPECT_EQ(typeOf("totalGameplayTime"), PrefType::Float);
  EXPECT_EQ(prefs->getFloat("totalGameplayTime"), 45.5f);
}

}  // namespace
}  // namespace outposts
