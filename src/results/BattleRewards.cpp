/*
 * Turns a finished battle into experience, gold and a list of preference writes, touching the
 * store only at the two ends. readCareer() takes a snapshot, battleRewards() computes from it and
 * from the random draws it is handed, and writePrefs() stores the resulting lists. Victory bonuses
 * must be added before the career sums are built, because those sums take the final gold and
 * experience.
 */
#include "results/BattleRewards.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/PrefStore.h"

namespace outposts {

namespace {

constexpr int32_t kCampaignCounterLimit = 10;
constexpr float kGoldLimit = 1200.0f;

// Builds the key for both reading and writing the best time, so the two cannot drift apart.
std::string recordKey(const CareerBefore& before) {
  if (!before.playersMap.empty()) return "userRecord_Map_" + before.playersMap;
  return "userRecord_Level_" + std::to_string(before.level) + "_Campaign_" + std::to_string(before.campaign);
}

std::string counterKey(int32_t campaign) { return "playerLevelForCampaign_" + std::to_string(campaign); }

// The gold the statistics earn before the bracket, the integer terms summed into the float
// in this order.
float baseGold(const BattleStatistics& s) {
  // For 10 units destroyed, 4 lost, 1 base captured and 2 retreats: 11 - 4 + 30 + 36 = 73. Heavy
  // losses can make the result negative.
  float gold = static_cast<float>(s.unitDestroyed) * 1.1f;
  gold -= static_cast<float>(s.unitLost);
  gold += static_cast<float>(30 * s.baseCaptured);
  gold -= static_cast<float>(15 * s.baseLost);
  gold += static_cast<float>(18 * s.successfullRetreat);
  return gold;
}

// A victory's experience and gold by how long it took, then the gold kept above 0 and about
// 1200.
void awardVictory(BattleRewards& r, const RewardDraw& draw) {
  // A base of 73 gold becomes 2 × 73 + 220 = 366 within 60 seconds.
  if (r.duration <= 60) {
    r.experience = draw(600, 800);
    r.gold = 2.0f * r.gold + 220.0f;
  } else if (r.duration <= 150) {
    r.experience = draw(300, 600);
    r.gold = 1.3f * r.gold + 100.0f;
  } else {
    r.experience = draw(100, 250);
    r.gold = 1.05f * r.gold;
  }
  // The upper bound of a draw is excluded, so negative gold becomes 10 to 69, and gold above 1200
  // becomes 1126 to 1195.
  if (r.gold < 0.0f) r.gold = static_cast<float>(draw(10, 70));
  if (r.gold > kGoldLimit) r.gold = kGoldLimit - static_cast<float>(draw(5, 75));
}

// A saved victory's bonuses for a new best time and for the gold time, and the campaign
// counter that opens the next level.
void levelBonuses(BattleRewards& r, const CareerBefore& before, const RewardDraw& draw) {
  const auto d = static_cast<float>(r.duration);
  // A record of 0 counts as none yet; equalling an existing record earns nothing.
  if (before.record == 0.0f || d < before.record) {
    r.levelWrites.push_back({recordKey(before), d});
    r.gold += static_cast<float>(draw(100, 200));
    r.experience += draw(50, 200);
  }
  // Tested apart from the record, so one victory can earn both bonuses, and they may lift the gold
  // past kGoldLimit.
  if (r.duration <= before.goldTime) {
    r.gold += static_cast<float>(draw(200, 400));
    r.experience += draw(150, 300);
    r.goldBadge = true;
  }
  // Replaying a level below the counter leaves it alone. With the counter at 3, winning level 3
  // writes 4; winning level 10 writes at most 10.
  if (before.playersMap.empty() && before.level >= before.campaignCounter)
    r.levelWrites.push_back({counterKey(before.campaign), std::min(before.level + 1, kCampaignCounterLimit)});
}

// What the career adds up: the gold truncated towards zero, the experience, the whole
// seconds played and the five statistics.
void careerWrites(BattleRewards& r, const BattleStatistics& s, const CareerBefore& before) {
  const BattleStatistics& t = before.totals;
  r.careerExperience = before.experience + r.experience;
  r.careerWrites = {
      {"userMoney", before.money + static_cast<int32_t>(r.gold)},
      {"userExperience", r.careerExperience},
      {"totalGameplayTime", before.gameplayTime + static_cast<float>(r.duration)},
      {"totalUnitDestroyed", t.unitDestroyed + s.unitDestroyed},
      {"totalUnitLost", t.unitLost + s.unitLost},
      {"totalCapturedBase", t.baseCaptured + s.baseCaptured},
      {"totalLostBase", t.baseLost + s.baseLost},
      {"totalRetreat", t.successfullRetreat + s.successfullRetreat},
  };
}

}  // namespace

void PrintTo(const PrefWrite& write, std::ostream* out) {
  *out << write.key << " = ";
  if (const auto* i = std::get_if<int32_t>(&write.value))
    *out << *i << " (int)";
  else
    *out << std::get<float>(write.value) << " (float)";
}

BattleRewards battleRewards(const BattleOutcome& battle, const CareerBefore& before, bool saving,
                            const RewardDraw& draw) {
  BattleRewards r;
  r.won = battle.winOrLose == "WIN";
  // Rounding up comes before the brackets: 60.2 seconds counts as 61 and misses the fastest one.
  r.duration = static_cast<int32_t>(std::ceil(battle.finishTime));
  r.gold = baseGold(battle.statistics);
  if (r.won) {
    awardVictory(r, draw);
    if (saving) levelBonuses(r, before, draw);
  } else {
    // A defeat drops the gold from the statistics, yet a saved one still adds its counters and
    // playing time to the career.
    r.gold = 0.0f;
    r.experience = draw(10, 100);
  }
  if (saving) careerWrites(r, battle.statistics, before);
  return r;
}

int32_t campaignOfScene(std::string_view sceneName) {
  return sceneName.find("Two") != std::string_view::npos ? 2 : 1;
}

CareerBefore readCareer(PrefStore& prefs, int32_t level, int32_t campaign, const std::string& playersMap) {
  CareerBefore before;
  before.level = level;
  before.campaign = campaign;
  before.playersMap = playersMap;
  // recordKey() reads the level, campaign and map name, so they must be set first.
  before.record = prefs.getFloat(recordKey(before));
  before.goldTime = prefs.getInt("tmpLevelGoldTime");
  before.campaignCounter = prefs.getInt(counterKey(campaign));
  before.experience = prefs.getInt("userExperience");
  before.money = prefs.getInt("userMoney");
  before.gameplayTime = prefs.getFloat("totalGameplayTime");
  // Filled by position: the order must match the fields of BattleStatistics.
  before.totals = {prefs.getInt("totalUnitDestroyed"), prefs.getInt("totalUnitLost"),
                   prefs.getInt("totalCapturedBase"), prefs.getInt("totalLostBase"), prefs.getInt("totalRetreat")};
  return before;
}

void writePrefs(PrefStore& prefs, const std::vector<PrefWrite>& writes) {
  for (const PrefWrite& w : writes) {
    // The type held by the variant picks the setter, so a value must be built with the type
    // readCareer() reads back.
    if (const auto* i = std::get_if<int32_t>(&w.value))
      prefs.setInt(w.key, *i);
    else
      prefs.setFloat(w.key, std::get<float>(w.value));
  }
}

}  // namespace outposts
