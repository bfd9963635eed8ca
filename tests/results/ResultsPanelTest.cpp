// The results panel: the reveal, the awards by duration, the gold's clamps, the record and
// gold-time bonuses, the campaign counter, the defeat path, what a saved result leaves in
// the store, and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "game/DeveloperOptions.h"
#include "game/PresentationFlags.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "effects/ScanLineMover.h"
#include "results/winPlane.h"

namespace outposts {
namespace {

using presentation::Battle;
using presentation::Outcome;

// Plays battles to their end through the Battle fixture and checks the results panel from two
// sides: what it shows and what it leaves in the preference store. A case usually seeds the store,
// opens a scene, ends the battle with an Outcome and reads texts and keys once the reveal has run.
// The scene's name decides the level and campaign, and so the key of the record. Gold and
// experience hold drawn amounts, so they are checked as ranges and then compared with the stored
// totals; a stored record of 1 s keeps the record bonus out of a sum.
constexpr const char* kLevel12Record = "userRecord_Level_12_Campaign_1";

// The digits are joined wherever they stand, so "s1c2e3" gives 123 and not 1 or 6. A name without
// digits gives 0, and eleven nines, too large for 32 bits, stop at INT32_MAX instead of wrapping.
TEST(ResultsPanelText, ConvertToIntReadsEveryDigit) {
  struct Case {
    const char* name;
    int32_t level;
  } cases[] = {{"scene12", 12}, {"endless-01", 1}, {"s1c2e3", 123}, {"Multiplayer demo", 0},
               {"level99999999999", INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(winPlane::convertToInt(c.name), c.level) << c.name;
}

// Minutes are never carried into hours, so 3600 seconds read "60 : 00", and both parts are padded
// to two digits. Gold drops its trailing zeros: 220.0 is shown without a decimal point.
TEST(ResultsPanelText, DurationAndGoldFormats) {
  EXPECT_EQ(durationText(90), "01 : 30");
  EXPECT_EQ(durationText(3599), "59 : 59");
  EXPECT_EQ(durationText(3600), "60 : 00");
  EXPECT_EQ(durationText(0), "00 : 00");
  EXPECT_EQ(goldText(157.3f), "157.3");
  EXPECT_EQ(goldText(220.0f), "220");
  EXPECT_EQ(goldText(0.0f), "0");
  EXPECT_EQ(goldText(1234.5678f), "1234.568");  // seven significant digits at most
}

// Follows one reveal through its stages: parked off to the side with its contents hidden, moved
// into place and fading, then fully opaque with its contents shown. The times straddle the end of
// the fade: at about 1.0 s the holder is still hidden, at about 1.2 s it is active.
TEST(ResultsPanelReveal, WaitsHiddenThenFadesInAndShowsTheBattle) {
  Battle b;
  b.open("scene12");
  Object& panel = b.object("winPlane");
  EXPECT_EQ(panel.position(), glm::vec3(-25.0f, 5.0f, 0.0f));
  EXPECT_FALSE(b.object("holder").activeInHierarchy());
  EXPECT_FALSE(b.object("xpBar").activeInHierarchy());
  EXPECT_FALSE(panel.get<BoxCollider>()->enabled());
  b.seconds(2.0);  // nothing happens before the referee's flag
  EXPECT_EQ(panel.position().x, -25.0f);

  // Stored after the scene was opened and still effective, so the record is looked up when the
  // battle's result is worked out and not when the scene loads.
  b.game.prefs().setFloat(kLevel12Record, 1.0f);  // an unbeatable record: no bonus
  // The fields after the seconds are units destroyed, units lost, bases conquered, bases lost and
  // retreats, as the texts checked below show. The 89.3 s are rounded up to 90, which gives "01 :
  // 30".
  b.finish({"WIN", 89.3f, 12, 5, 2, 1, 3});
  b.frame();
  EXPECT_EQ(panel.position(), glm::vec3(0.0f, 5.0f, 0.0f));
  EXPECT_TRUE(panel.get<BoxCollider>()->enabled());
  // One frame into the fade the alpha has left zero but is still tiny; a panel that appeared at
  // once would fail the upper bound.
  const float earlyAlpha = panel.get<Renderer>()->material.color.a;
  EXPECT_GT(earlyAlpha, 0.0f);
  EXPECT_LT(earlyAlpha, 0.05f);
  b.seconds(1.0);
  EXPECT_FALSE(b.object("holder").activeInHierarchy()) << "the fade lasts about 1.1 s";
  b.seconds(0.2);
  EXPECT_EQ(panel.get<Renderer>()->material.color.a, 1.0f);
  EXPECT_TRUE(b.object("holder").activeInHierarchy());
  EXPECT_EQ(b.object("holder").localPosition().y, 1000.0f);
  EXPECT_TRUE(b.object("xpBar").activeInHierarchy());

  EXPECT_EQ(b.text("winLoseText"), "You Win");
  EXPECT_EQ(b.text("battleDuration"), "01 : 30");
  EXPECT_EQ(b.text("unitDestroyedText"), "12");
  EXPECT_EQ(b.text("unitLostText"), "5");
  EXPECT_EQ(b.text("baseConqueredText"), "2");
  EXPECT_EQ(b.text("baseLostText"), "1");
  EXPECT_EQ(b.text("successfullRetreatText"), "3");
  // 12 × 1.1 − 5 + 60 − 15 + 54 = 107.2 gold, then the middle bracket: × 1.3 + 100.
  EXPECT_EQ(b.text("moneyCollectedText"), "239.36");
  // No gold time is stored, so a battle of 90 s earns no badge even though it is won.
  EXPECT_FALSE(b.object("goldBadge").activeInHierarchy());
}

// The line moves 0.15 units a second and stands still until the battle ends.
TEST(ResultsPanelReveal, ScanLineSweepsFromTheEndOfTheBattle) {
  Battle b;
  b.open("scene12");
  Object& line = b.object("scanLine");
  const float parked = line.localPosition().z;
  b.seconds(1.0);
  EXPECT_EQ(line.localPosition().z, parked);
  b.finish({});
  b.seconds(2.0);
  EXPECT_NEAR(line.localPosition().z, parked + 0.3f, 0.01f);
  b.seconds(8.0);  // past 0.7 it starts again at -0.7
  EXPECT_LT(line.localPosition().z, 0.7f);
  EXPECT_NEAR(line.localPosition().z, -0.7f + (parked + 1.5f - 0.7f), 0.02f);
}

// Beside the scan line, a soft band sweeps down the shown panel, in the panel's design units,
// under its texts; it only moves once the panel shows.
TEST(ResultsPanelReveal, ABandSweepsDownTheShownPanelUnderItsTexts) {
  Battle b;
  b.open("scene12");
  b.finishAndReveal({});
  Object& band = b.object("scanSweep");
  EXPECT_EQ(band.parent(), &b.object("holder"));
  EXPECT_NE(band.get<ScanLineMover>(), nullptr);
  EXPECT_LT(band.localPosition().y, b.object("winLoseText").localPosition().y) << "under the texts";
  // The reveal leaves the band already some way down, so its place is measured here and the speed
  // is checked against it rather than against the top.
  const float at = band.localPosition().z;
  EXPECT_LE(at, ScanLineMover::kTop);
  EXPECT_GT(at, ScanLineMover::kTop - 2.0f) << "it started at the top when the panel showed";
  b.seconds(2.0);
  EXPECT_NEAR(band.localPosition().z, at - 2.0f * ScanLineMover::kSpeed, 0.05f);
  EXPECT_EQ(band.localPosition().x, 0.0f);
}

// A record of 1 s is never beaten and no gold time is stored: the bracket alone decides.
TEST(ResultsPanelAwards, DurationBrackets) {
  struct Case {
    float seconds;
    const char* shown;
    int32_t xpFrom, xpTo;  // [from, to)
    const char* gold;
  } cases[] = {
      {45.0f, "00 : 45", 600, 800, "220"},  {60.0f, "01 : 00", 600, 800, "220"},
      {60.2f, "01 : 01", 300, 600, "100"},  {150.0f, "02 : 30", 300, 600, "100"},
      {150.2f, "02 : 31", 100, 250, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Battle b;
    b.game.prefs().setFloat(kLevel12Record, 1.0f);
    b.open("scene12");
    b.finishAndReveal({"WIN", c.seconds});
    EXPECT_EQ(b.text("battleDuration"), c.shown);
    EXPECT_EQ(b.text("moneyCollectedText"), c.gold);
    const auto xp = static_cast<int32_t>(b.number("experienceGainedText"));
    EXPECT_GE(xp, c.xpFrom);
    EXPECT_LT(xp, c.xpTo);
    // The store held no experience before the battle, so the stored total must equal the amount
    // shown.
    EXPECT_EQ(b.game.prefs().getInt("userExperience"), xp);
    EXPECT_EQ(b.game.prefs().getFloat(kLevel12Record), 1.0f);
  }
}

// The clamps act on the sum after the bracket. 500 lost units give -500, which is replaced by 10
// to 69; 1000 destroyed units in 30 s give 1100 × 2 + 220 = 2420, which becomes 1126 to 1195. The
// record bonus of 100 to 199 is added after the clamp, hence 1226 to 1394 in the last case. A sum
// of exactly 0 is not raised, as the slowest duration bracket shows.
TEST(ResultsPanelAwards, GoldClamps) {
  struct Case {
    const char* what;
    Outcome outcome;
    // The sentinel 0 leaves the key out of the store altogether.
    float storedRecord;  // 0: none, so the first-record bonus comes on top
    float lowest, highest;
  } cases[] = {
      {"below zero becomes 10 to 69", {"WIN", 200.0f, 0, 500}, 1.0f, 10.0f, 69.0f},
      {"above 1200 becomes 1200 minus 5 to 74", {"WIN", 30.0f, 1000}, 1.0f, 1126.0f, 1195.0f},
      {"the record bonus can lift it above 1200", {"WIN", 30.0f, 1000}, 0.0f, 1226.0f, 1394.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Battle b;
    if (c.storedRecord != 0.0f) b.game.prefs().setFloat(kLevel12Record, c.storedRecord);
    b.open("scene12");
    b.finishAndReveal(c.outcome);
    const float gold = b.number("moneyCollectedText");
    EXPECT_GE(gold, c.lowest);
    EXPECT_LE(gold, c.highest);
    EXPECT_EQ(gold, static_cast<float>(static_cast<int>(gold))) << "whole draws on whole bases";
    EXPECT_EQ(b.game.prefs().getInt("userMoney"), static_cast<int32_t>(gold));
  }
}

// The first victory counts as a record and adds 100 to 199 gold and 50 to 199 experience to the
// bracket's 220 gold and 600 to 799 experience. That gives 320 to 419 gold and 650 to 998
// experience.
TEST(ResultsPanelAwards, FirstRecordBonusAndLaterRecords) {
  struct Round {
    float seconds;
    float recordAfter;
    bool bonus;
  } rounds[] = {{45.0f, 45.0f, true}, {50.0f, 45.0f, false}, {39.5f, 40.0f, true}};
  // One Battle serves all three rounds: the record and the experience must carry over from one
  // opening of the scene to the next.
  Battle b;
  int32_t experience = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.seconds);
    b.open("scene12");
    b.finishAndReveal({"WIN", r.seconds});
    EXPECT_EQ(b.game.prefs().getFloat(kLevel12Record), r.recordAfter);
    const float gold = b.number("moneyCollectedText");
    const auto xp = static_cast<int32_t>(b.number("experienceGainedText"));
    if (r.bonus) {
      EXPECT_GE(gold, 320.0f);
      EXPECT_LE(gold, 419.0f);
      EXPECT_GE(xp, 650);
      EXPECT_LE(xp, 998);
    } else {
      EXPECT_EQ(gold, 220.0f);
      EXPECT_LT(xp, 800);
    }
    // The running sum checks that each save adds to the stored experience and does not replace it.
    experience += xp;
    EXPECT_EQ(b.game.prefs().getInt("userExperience"), experience);
  }
}

// A duration equal to the gold time is enough. The badge adds 200 to 399 gold and 150 to 299
// experience, so 600 to 799 experience becomes 750 to 1098; the stored record of 1 s keeps the
// record bonus out of both ranges.
TEST(ResultsPanelAwards, GoldTimeEarnsTheBadgeAndItsBurstOnce) {
  Battle b;
  b.game.prefs().setFloat(kLevel12Record, 1.0f);
  b.game.prefs().setInt("tmpLevelGoldTime", 50);
  b.open("scene12");
  b.finishAndReveal({"WIN", 50.0f});
  Object& badge = b.object("goldBadge");
  EXPECT_TRUE(badge.activeInHierarchy());
  const float gold = b.number("moneyCollectedText");
  EXPECT_GE(gold, 420.0f);  // 220 and 200 to 399
  EXPECT_LE(gold, 619.0f);
  const auto xp = static_cast<int32_t>(b.number("experienceGainedText"));
  EXPECT_GE(xp, 750);
  EXPECT_LE(xp, 1098);
  b.seconds(1.0);  // the badge turns in 0.8 s
  EXPECT_NEAR(badge.eulerAngles().y, 180.0f, 0.01f);
  EXPECT_NEAR(badge.localScale().x, 0.2f, 1e-5f);
  EXPECT_NEAR(badge.localScale().z, 0.4f, 1e-5f);
  auto& audio = dynamic_cast<RecordingAudio&>(b.game.audio());
  EXPECT_EQ(audio.countOf("play", "sfx/boom"), 1u);
  EXPECT_NE(b.game.find("goldBurstFx"), nullptr);

  // A second reveal of the same panel turns the badge again, without a second burst.
  b.game.shared<DeveloperOptions>().enabled = true;
  b.pressKey(Key::W);
  b.seconds(1.3);  // the fade, then the badge starts over from the panel's scale
  // About 0.2 s into its turn of 0.8 s the badge is still larger than the panel's unit scale,
  // which shows that it started over and did not stay at its final 0.2.
  EXPECT_GT(badge.localScale().x, 1.0f);
  b.seconds(1.0);
  EXPECT_NEAR(badge.localScale().x, 0.2f, 1e-5f);
  EXPECT_EQ(audio.countOf("play", "sfx/boom"), 1u);
  // The first burst has gone by now, so finding none also shows that the second reveal made no new
  // one.
  EXPECT_EQ(b.game.find("goldBurstFx"), nullptr);
}

// A missing gold time acts as 0. A battle of 0 s meets it, while 0.4 s is rounded up to 1 and
// misses it. Reading the missing key must not create it.
TEST(ResultsPanelAwards, MissingGoldTimeGrantsTheBadgeOnlyToAZeroSecondBattle) {
  for (float seconds : {0.0f, 0.4f}) {
    SCOPED_TRACE(seconds);
    Battle b;
    b.game.prefs().setFloat(kLevel12Record, 0.5f);
    b.open("scene12");
    b.finishAndReveal({"WIN", seconds});
    EXPECT_EQ(b.object("goldBadge").activeInHierarchy(), seconds == 0.0f);
    EXPECT_FALSE(b.game.prefs().hasKey("tmpLevelGoldTime"));
  }
}

// Winning level n raises the counter to n + 1, at most 10, and never lowers it. Level 9 with the
// counter at 3 goes straight to 10; level 5 with the counter at 7 leaves 7; level 12 would give 13
// and is held at 10.
TEST(ResultsPanelCampaign, CounterOpensTheNextLevelButNeverAboveTen) {
  struct Case {
    const char* scene;
    const char* key;
    int32_t before;  // -1: absent
    int32_t after;
  } cases[] = {
      {"scene1", "playerLevelForCampaign_1", -1, 2},    {"scene12", "playerLevelForCampaign_1", -1, 10},
      {"scene3", "playerLevelForCampaign_1", 10, 10},   {"scene9", "playerLevelForCampaign_1", 3, 10},
      {"scene5", "playerLevelForCampaign_1", 7, 7},     {"scene7", "playerLevelForCampaign_1", 7, 8},
      {"endless-01", "playerLevelForCampaign_1", -1, 2}, {"skirmishTwo4", "playerLevelForCampaign_2", -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Battle b;
    if (c.before >= 0) b.game.prefs().setInt(c.key, c.before);
    b.open(c.scene);
    b.finishAndReveal({"WIN", 100.0f});
    EXPECT_EQ(b.game.prefs().getInt(c.key), c.after);
  }
}

// "One" or "Two" in the scene's name selects the campaign and is logged. A name with neither falls
// back to campaign 1 without a log line, so scene14 and mapOne3 share a campaign but differ in the
// log.
TEST(ResultsPanelCampaign, CampaignFromTheSceneNameGoesToTheLog) {
  struct Case {
    const char* scene;
    const char* recordKey;
    std::vector<std::string> lines;
  } cases[] = {
      {"scene14", "userRecord_Level_14_Campaign_1", {}},
      {"mapOne3", "userRecord_Level_3_Campaign_1", {"currentCampaignID is: 1"}},
      {"mapTwo3", "userRecord_Level_3_Campaign_2", {"currentCampaignID is: 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Battle b;
    b.open(c.scene);
    // Emptied after the scene has opened, so that just the lines from the end of the battle and
    // the reveal are compared.
    b.game.log().clear();
    b.finishAndReveal({"WIN", 70.0f});
    EXPECT_EQ(b.game.prefs().getFloat(c.recordKey), 70.0f);
    std::vector<std::string> lines;
    for (const std::string& l : b.game.log().lines())
      if (l.starts_with("currentCampaignID")) lines.push_back(l);
    EXPECT_EQ(lines, c.lines);
  }
}

// Totals are added to what the store held: 9 lost units and 30 more make 39, and 75.4 s count as
// 76. Money stays at 700, and neither a record nor a campaign counter is written, since those
// belong to a victory.
TEST(ResultsPanelDefeat, NoGoldLittleExperienceAndTheCareerStillCounts) {
  Battle b;
  b.game.prefs().setInt("userExperience", 4100);
  b.game.prefs().setInt("userMoney", 700);
  b.game.prefs().setInt("totalUnitLost", 9);
  b.open("scene12");
  b.finishAndReveal({"LOSE", 75.4f, 4, 30, 1, 2, 0});

  EXPECT_EQ(b.text("winLoseText"), "You Have Been Defeated !!");
  EXPECT_EQ(b.text("moneyCollectedText"), "0");
  const auto xp = static_cast<int32_t>(b.number("experienceGainedText"));
  EXPECT_GE(xp, 10);
  EXPECT_LT(xp, 100);
  EXPECT_FALSE(b.object("__nextLevel").activeInHierarchy());
  EXPECT_EQ(b.object("__reloadLevel").localPosition(), glm::vec3(6.145f, 0.0f, -4.35f));

  PrefStore& prefs = b.game.prefs();
  EXPECT_EQ(prefs.getInt("userExperience"), 4100 + xp);
  EXPECT_EQ(prefs.getInt("userMoney"), 700);
  EXPECT_EQ(prefs.getFloat("totalGameplayTime"), 76.0f);
  EXPECT_EQ(prefs.getInt("totalUnitDestroyed"), 4);
  EXPECT_EQ(prefs.getInt("totalUnitLost"), 39);
  EXPECT_EQ(prefs.getInt("totalCapturedBase"), 1);
  EXPECT_EQ(prefs.getInt("totalLostBase"), 2);
  EXPECT_EQ(prefs.getInt("rankIndex"), 1);
  EXPECT_EQ(b.text("currentRankText"), "Private [lvl 1]");
  EXPECT_EQ(b.text("experienceIntText"), std::to_string(4100 + xp));
  EXPECT_FALSE(prefs.hasKey(kLevel12Record));
  EXPECT_FALSE(prefs.hasKey("playerLevelForCampaign_1"));
}

// The key list is exact, so a new key in the save has to be added here. It is in alphabetical
// order, as storedKeys() returns it. totalLostBase is written although no base was lost: a count
// of zero still creates its key.
TEST(ResultsPanelStore, FirstSavedVictoryWritesExactlyTheCareerKeys) {
  Battle b;
  b.open("scene1");
  b.finishAndReveal({"WIN", 45.0f, 3, 2, 1, 0, 1});
  std::vector<std::string> expected{"currentRank",        "playerLevelForCampaign_1",
                                    "rankIndex",          "totalCapturedBase",
                                    "totalGameplayTime",  "totalLostBase",
                                    "totalRetreat",       "totalUnitDestroyed",
                                    "totalUnitLost",      "userExperience",
                                    "userMoney",          "userRecord_Level_1_Campaign_1"};
  EXPECT_EQ(b.storedKeys(), expected);
  PrefStore& prefs = b.game.prefs();
  EXPECT_EQ(prefs.getInt("playerLevelForCampaign_1"), 2);
  EXPECT_EQ(prefs.getFloat("userRecord_Level_1_Campaign_1"), 45.0f);
  EXPECT_EQ(prefs.getFloat("totalGameplayTime"), 45.0f);
  EXPECT_EQ(prefs.getInt("totalUnitDestroyed"), 3);
  EXPECT_EQ(prefs.getInt("totalRetreat"), 1);
  // 3 × 1.1 − 2 + 30 + 18 = 49.3, doubled and 220 more: 318.6, with 100 to 199 for the record.
  const float gold = b.number("moneyCollectedText");
  // The bounds are 318.6 + 100 and 318.6 + 199, each widened by 0.1 because the amount is a float
  // read back from its text.
  EXPECT_GE(gold, 418.5f);
  EXPECT_LE(gold, 517.7f);
  EXPECT_EQ(prefs.getInt("userMoney"), static_cast<int32_t>(gold)) << "truncated";
  EXPECT_EQ(std::to_string(prefs.getInt("userExperience")), b.text("experienceIntText"));
  EXPECT_EQ(prefs.getInt("userExperience"), static_cast<int32_t>(b.number("experienceGainedText")));
  EXPECT_EQ(prefs.getString("currentRank"), "Soldier [lvl 0]");
  EXPECT_EQ(b.text("currentRankText"), "Soldier [lvl 0]");
  EXPECT_EQ(b.object("rankIcon").get<Renderer>()->material.mainTexture, "rank/0");
}

// A store in memory that notes, for every write, whether a batch was under way, and what
// became of each batch.
class BatchWatchingStore final : public PrefStore {
 public:
  // Keeps every write in order, repeats included; a caller that wants the set of keys has to sort
  // and remove duplicates.
  std::vector<std::pair<std::string, bool>> writes;  // key, inside a batch
  int committed = 0;
  int abandoned = 0;

  int32_t getInt(const std::string& key) override { return inner_->getInt(key); }
  float getFloat(const std::string& key) override { return inner_->getFloat(key); }
  std::string getString(const std::string& key) override { return inner_->getString(key); }
  // The comma runs note() first, so the batch state is recorded as it was when the write arrived,
  // before the inner store is touched.
  void setInt(const std::string& key, int32_t value) override { note(key), inner_->setInt(key, value); }
  void setFloat(const std::string& key, float value) override { note(key), inner_->setFloat(key, value); }
  void setString(const std::string& key, const std::string& value) override {
    note(key), inner_->setString(key, value);
  }
  bool hasKey(const std::string& key) override { return inner_->hasKey(key); }
  std::vector<PrefEntry> list() override { return inner_->list(); }
  void clear() override { inner_->clear(); }

 private:
  void note(const std::string& key) { writes.emplace_back(key, batch_.has_value()); }
  // The batch is opened on the inner store, which also receives the writes. While batch_ holds a
  // value a batch is under way, and note() relies on that.
  void beginBatch() override { batch_.emplace(*inner_); }
  // Counts the call whether or not the commit succeeds. The result is taken before reset()
  // destroys the batch, and the caller gets it unchanged.
  bool commitBatch() override {
    ++committed;
    const bool stored = batch_->commit();
    batch_.reset();
    return stored;
  }
  void abandonBatch() override {
    ++abandoned;
    batch_.reset();
  }

  // Declared before batch_ so that it is destroyed after it: a batch still open at the end refers
  // to this store.
  std::unique_ptr<PrefStore> inner_ = makeMemoryPrefStore();
  std::optional<PrefBatch> batch_;
};

TEST(ResultsPanelStore, ASavedResultIsOneBatchCommittedAtItsEnd) {
  for (const char* result : {"WIN", "LOSE"}) {
    SCOPED_TRACE(result);
    auto store = std::make_unique<BatchWatchingStore>();
    // Taken before the pointer is moved into the fixture. The move hands over ownership but leaves
    // the object where it is, so the reference stays valid as long as the fixture keeps the store.
    BatchWatchingStore& watching = *store;
    Battle b(std::move(store));
    b.open("scene12");
    // Drops what opening the scene wrote. The two batch counters are not reset, so a batch during
    // the opening would also break the count of one.
    watching.writes.clear();
    b.finishAndReveal({result, 45.0f, 3, 2, 1, 0, 1});

    EXPECT_EQ(watching.committed, 1);
    EXPECT_EQ(watching.abandoned, 0);
    std::vector<std::string> written;
    for (const auto& [key, inBatch] : watching.writes) {
      EXPECT_TRUE(inBatch) << key << " was written outside the battle's batch";
      written.push_back(key);
    }
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    // A key may be written more than once in a save, hence the removal of duplicates above. The
    // comparison also fails for a key that the opening stored and the save did not write again.
    EXPECT_EQ(written, b.storedKeys()) << "every key of the save is in the batch";
  }
}

// 100 s earn at least 300 experience, so the total is 20200 or more whatever is drawn, and the
// rank expected here does not depend on chance.
TEST(ResultsPanelStore, ExperienceAcrossARankBoundaryShowsTheNewBadge) {
  Battle b;
  b.game.prefs().setInt("userExperience", 19900);
  b.open("scene4");
  b.finishAndReveal({"WIN", 100.0f});
  EXPECT_EQ(b.game.prefs().getInt("rankIndex"), 5);
  EXPECT_EQ(b.text("currentRankText"), "General [lvl 5]");
  EXPECT_EQ(b.object("rankIcon").get<Renderer>()->material.mainTexture, "rank/5");
  b.frame();  // the bar starts after the save: it shows the new total
  EXPECT_EQ(b.object("xpBar").localScale().z, 10.0f);
}

// A tap enlarges the button and starts the loading fade at once, but the advert and the scene
// change wait: neither has come after 1.4 s, both have after 1.6 s.
TEST(ResultsPanelButtons, LeaveAfterTheirWaitWithAnAdvert) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"__nextLevel", "levelSelection-c#"}, {"__backToMenu", "levelSelection-c#"},
               {"__reloadLevel", "scene12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Battle b;
    b.open("scene12");
    b.finishAndReveal({});
    // Opening the battle is itself recorded as a load, so the list is emptied to leave just what
    // the button causes.
    b.loads.clear();
    const size_t adverts = b.interstitials();
    b.tap(c.button);
    EXPECT_EQ(b.object(c.button).localScale(), glm::vec3(3.75f, 0.001f, 1.55f));
    EXPECT_TRUE(b.game.shared<LoadingFadeRequest>().canFade);
    EXPECT_EQ(dynamic_cast<RecordingAudio&>(b.game.audio()).countOf("play", "sfx/tap"), 1u);
    b.seconds(1.4);
    EXPECT_TRUE(b.loads.empty());
    EXPECT_EQ(b.interstitials(), adverts);
    b.seconds(0.2);
    EXPECT_EQ(b.interstitials(), adverts + 1);
    EXPECT_EQ(b.loads, std::vector<std::string>{c.scene});
  }
}

TEST(ResultsPanelButtons, OnlyTheFirstTapLeaves) {
  Battle b;
  b.open("scene12");
  b.finishAndReveal({});
  b.loads.clear();
  b.tap("__reloadLevel");
  b.seconds(0.5);
  b.tap("__nextLevel");  // while the replay waits: no longer heard
  EXPECT_EQ(b.object("__nextLevel").localScale(), glm::vec3(3.4f, 0.001f, 1.2f));
  // This brings the time to 3 s after the first tap and 2.5 s after the second, past the wait of
  // either button, so a second load or advert would have shown up.
  b.seconds(2.5);
  EXPECT_EQ(b.loads, std::vector<std::string>{"scene12"});
  EXPECT_EQ(b.interstitials(), 1u);
}

// A ray straight down at a button's offset on the parked panel, x = -25 + 6.145, must hit nothing.
// After the reveal the panel's collider is on, and a tap on it must start neither a load nor an
// advert.
TEST(ResultsPanelButtons, TheButtonsCannotBeHitBeforeTheRevealNorThePanelAfter) {
  Battle b;
  b.open("scene12");
  // The parked panel: its collider is off and its buttons are hidden.
  EXPECT_FALSE(b.game.physics().raycast(Ray{{-25.0f + 6.145f, 9.0f, -4.35f}, {0.0f, -1.0f, 0.0f}}).has_value());
  b.finishAndReveal({});
  b.loads.clear();
  b.tap("winPlane");  // the panel's own collider is not a button
  b.seconds(2.0);
  EXPECT_TRUE(b.loads.empty());
  EXPECT_EQ(b.interstitials(), 0u);
  EXPECT_EQ(b.object("__nextLevel").localScale(), glm::vec3(3.4f, 0.001f, 1.2f));
}

// W is pressed both before the battle ends and after the result is saved. The store is compared
// entry by entry, since a second save would raise the totals.
TEST(ResultsPanelDeveloperKey, WDoesNothingWithoutTheDeveloperSwitch) {
  Battle b;
  b.open("scene12");
  b.pressKey(Key::W);
  b.seconds(1.5);
  EXPECT_EQ(b.object("winPlane").position().x, -25.0f) << "no reveal before the battle ends";
  b.finishAndReveal({});
  const std::vector<PrefEntry> saved = b.game.prefs().list();
  b.pressKey(Key::W);
  b.seconds(1.5);
  const std::vector<PrefEntry> after = b.game.prefs().list();
  // Stops the test if the sizes differ, because the loop below indexes both lists by the size of
  // the first.
  ASSERT_EQ(after.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(after[i].value, saved[i].value) << saved[i].key;
}

// Pressed during the battle, W also sets the finished flag that the referee would set. Each press
// saves again, and since even a defeat pays at least 10 experience, the total must grow.
TEST(ResultsPanelDeveloperKey, WithTheSwitchWRevealsAndSavesOnceMore) {
  Battle b;
  b.game.shared<DeveloperOptions>().enabled = true;
  b.open("scene12");
  b.pressKey(Key::W);  // also before the end of the battle
  b.seconds(1.3);
  EXPECT_TRUE(b.game.shared<gameManager::Shared>().GameIsFinished);
  const int32_t first = b.game.prefs().getInt("userExperience");
  EXPECT_GT(first, 0);
  b.pressKey(Key::W);
  b.seconds(1.3);
  EXPECT_GT(b.game.prefs().getInt("userExperience"), first);
}

// The developer switch is on so that W runs a second reveal, which must not save either. The store
// starts empty and has to stay so for victory and defeat alike, while the panel still fills in its
// texts.
TEST(ResultsPanelDemo, MultiplayerDemoShowsItsResultsAndSavesNothing) {
  for (const char* result : {"WIN", "LOSE"}) {
    SCOPED_TRACE(result);
    Battle b;
    b.game.shared<DeveloperOptions>().enabled = true;
    b.open("Multiplayer demo");
    b.finishAndReveal({result, 80.0f, 5, 1});
    EXPECT_TRUE(b.object("holder").activeInHierarchy());
    EXPECT_EQ(b.text("battleDuration"), "01 : 20");
    EXPECT_EQ(b.text("unitDestroyedText"), "5");
    b.pressKey(Key::W);
    b.seconds(1.3);
    EXPECT_TRUE(b.storedKeys().empty());
  }
}

}  // namespace
}  // namespace outposts
