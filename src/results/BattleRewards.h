// BattleRewards: what a finished conquest battle earns and what the career keeps of it —
// the experience and gold the results panel shows, the level's best time, the campaign
// counter and the career totals.
//
// battleRewards() is a pure function of the battle, what the store held before, and the
// random draws it is handed, so that the award rules stand in one place and a table of
// cases holds them. The results panel (winPlane) calls it once per reveal, in the frame
// its fade ends: it reads the store with readCareer(), calls battleRewards(), shows the
// values and writes the returned keys inside the battle's one batch, the rank between the
// level's keys and the career's. Nothing here keeps state; the results live as long as
// the caller keeps them.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace outposts {

class PrefStore;

// The five counters of a battle, as the referee counts them (and as the career sums them).
struct BattleStatistics {
  int32_t unitDestroyed = 0;
  int32_t unitLost = 0;
  int32_t baseCaptured = 0;
  int32_t baseLost = 0;
  int32_t successfullRetreat = 0;
};

// The battle as it ended.
struct BattleOutcome {
  std::string winOrLose;     // "WIN" is a victory; any other word a defeat
  float finishTime = 0.0f;   // gameFinishTime, seconds
  BattleStatistics statistics;
};

// What the store held before the battle's save, for the level the scene is (missing keys
// read as 0).
struct CareerBefore {
  int32_t level = 0;           // the digits of the scene's name (winPlane::convertToInt)
  // The scene name of one of the player's own maps; "" for the game's levels. A player's map
  // keeps its best time under a key of its own ("userRecord_Map_" + name) and moves no
  // campaign counter: the digits of its name are no level's number.
  std::string playersMap;
  int32_t campaign = 1;        // 2 for a scene whose name holds "Two"
  float record = 0.0f;         // the level's best time, seconds; 0: none yet
  int32_t goldTime = 0;        // "tmpLevelGoldTime": at most this many seconds earns the badge
  int32_t campaignCounter = 0; // "playerLevelForCampaign_" + campaign
  int32_t experience = 0;      // "userExperience"
  int32_t money = 0;           // "userMoney"
  float gameplayTime = 0.0f;   // "totalGameplayTime", seconds
  BattleStatistics totals;     // "totalUnitDestroyed" ... "totalRetreat"
};

// One key the save writes, with its value and type.
struct PrefWrite {
  std::string key;
  std::variant<int32_t, float> value;
  bool operator==(const PrefWrite&) const = default;
};
void PrintTo(const PrefWrite& write, std::ostream* out);  // for test messages

struct BattleRewards {
  bool won = false;
  int32_t duration = 0;     // the finish time rounded up to whole seconds
  int32_t experience = 0;   // experienceGained
  float gold = 0.0f;        // moneyCollected
  bool goldBadge = false;   // the level's gold time was met: the badge turns
  int32_t careerExperience = 0;  // the total experience after the save, shown and ranked
  // Written, in this order, only when the result is saved: the level's record and campaign
  // counter (a victory's), then the rank (rankManager), then the career's money,
  // experience, playing time and totals.
  std::vector<PrefWrite> levelWrites;
  std::vector<PrefWrite> careerWrites;
};

// A random integer in [from, to) (the game's Random::range).
using RewardDraw = std::function<int32_t(int32_t from, int32_t to)>;

// The rewards of `battle`. `saving` false (the demo, or a reveal that does not save) stops a
// victory before the record and gold-time bonuses, and writes nothing. The draws are made
// in a fixed order: the experience of the bracket or of the defeat, the gold's clamps, the
// record bonus (gold, then experience), the gold-time bonus (gold, then experience).
BattleRewards battleRewards(const BattleOutcome& battle, const CareerBefore& before, bool saving,
                            const RewardDraw& draw);

// The campaign a scene belongs to: 2 when its name holds "Two", else 1.
int32_t campaignOfScene(std::string_view sceneName);
// The keys battleRewards() needs, read from `prefs` for that level of that campaign, or for
// the player's own map of that name.
CareerBefore readCareer(PrefStore& prefs, int32_t level, int32_t campaign, const std::string& playersMap = "");
// Each write, in order, with its own type.
void writePrefs(PrefStore& prefs, const std::vector<PrefWrite>& writes);

}  // namespace outposts
