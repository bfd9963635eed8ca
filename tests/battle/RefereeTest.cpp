// The referee: the status check on its period, the result, the clock and the saved play
// time, on small maps of bases that do not grow and columns that stand still.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using fixture::kFrame;

// play() registers a small map, loads it and runs its first frame. The vectors follow the order of
// the arguments, so base(1) is the base of the second side given and columns[0] the first column.
class RefereeTest : public ::testing::Test {
 protected:
  void play(const std::vector<baseSide>& sides, const std::vector<troopSide>& columnSides = {},
            float checkPeriod = 1.0f) {
    // The arguments are copied into the builder, which is registered under a name and run by the
    // load, so it does not lean on the caller's vectors.
    game.scenes().add("referee map", [this, sides, columnSides, checkPeriod](Game& g) {
      for (baseSide side : sides) {
        Object& o = g.createObject("base");
        o.setTag("Base");
        auto& b = o.add<baseManager>();
        b.baseAlliance = side;
        b.baseCapacity = 10;
        b.baseStartingPopulation = 3;
        b.baseProductionSpeed = 0.0f;
        bases.push_back(&o);
      }
      for (troopSide side : columnSides) columns.push_back(&addColumn(g, side));
      Object& clock = g.createObject("Clock");
      clock.add<TextMesh>();
      referee = &g.createObject("Referee").add<gameManager>();
      // Set while the scene is being built, before the first tick, so the first check already runs
      // with this period and clock.
      referee->checkPeriod = checkPeriod;
      referee->GUIClockText = &clock;
      clockText_ = &clock;
    });
    // An empty scene to leave the battle for, used by the play time test.
    game.scenes().add("elsewhere", [](Game&) {});
    game.loadScene("referee map");
    // The referee makes its first check in this frame, so the shared state can be read right after
    // play().
    game.tick(kFrame);
  }
  // A column of the maps' template that was never launched: with no destination it stands.
  static Object& addColumn(Game& g, troopSide side) {
    Object& o = g.instantiate(makeColumnTemplate(), glm::vec3(0.0f));
    auto& m = *o.get<troopMover>();
    m.troopAlliance = side;
    m.troopPower = 5;
    return o;
  }
  // Counts from the load of the level, not from the call, and stops on the first whole frame at or
  // past `seconds`. A time already passed runs no frame.
  void runUntil(double seconds) {
    while (game.clock().timeSinceLevelLoad() < seconds) fixture::runFrames(game, 1);
  }
  // at() throws on an index without a base, where plain indexing would read past the end.
  baseManager& base(size_t i) { return *bases.at(i)->get<baseManager>(); }
  gameManager::Shared& state() { return game.shared<gameManager::Shared>(); }
  const std::string& shownClock() { return clockText_->get<TextMesh>()->text; }

  Game game;
  // These pointers do not own their objects, which belong to the game. One whose object was
  // removed must not be followed again.
  std::vector<Object*> bases;
  std::vector<Object*> columns;
  gameManager* referee = nullptr;
  Object* clockText_ = nullptr;
};

using S = baseSide;
using T = troopSide;

struct StatusCase {
  const char* name;
  std::vector<baseSide> bases;
  std::vector<troopSide> columns;
  const char* result;  // "" still running
  bool enemyLost;
  bool outlanderLost;
};

// Listed and reported by its name.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// Takes play() and the state from the fixture and the row from the parameter interface, so each
// row gets a fresh game.
class RefereeStatusTest : public RefereeTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RefereeStatusTest, FirstCheckSeesTheSides) {
  const StatusCase& c = GetParam();
  play(c.bases, c.columns);
  const bool finishes = std::string(c.result) != "";
  EXPECT_EQ(state().GameIsFinished, finishes);
  // "LOSE" is also the value while the battle is still running, so only GameIsFinished tells a
  // lost battle from an open one.
  EXPECT_EQ(state().winOrLose, finishes ? c.result : "LOSE");
  EXPECT_EQ(state().enemyLost, c.enemyLost);
  EXPECT_EQ(state().outlanderLost, c.outlanderLost);
  EXPECT_EQ(game.shared<gameManager::ResultsFlag>().isActiveToSlideIn, finishes);
}

// A side lives while it has a base or a column on the move. The lost flags are raised only in rows
// where the battle goes on: with just player and neutral bases the result is "WIN" and both flags
// stay false. The win is decided before the loss, which is why "nobody_left" is a win even though
// the player has nothing either.
INSTANTIATE_TEST_SUITE_P(
    RefereeSides, RefereeStatusTest,
    ::testing::Values(
        StatusCase{"everyone_plays", {S::captured, S::enemy, S::outlander, S::neutral}, {}, "", false, false},
        StatusCase{"map_without_outlanders", {S::captured, S::enemy}, {}, "", false, true},
        StatusCase{"map_without_enemy", {S::captured, S::outlander}, {}, "", true, false},
        StatusCase{"only_player_and_neutral", {S::captured, S::neutral}, {}, "WIN", false, false},
        StatusCase{"no_player", {S::enemy, S::outlander, S::neutral}, {}, "LOSE", false, false},
        StatusCase{"player_only_on_the_move", {S::enemy, S::outlander}, {T::player}, "", false, false},
        StatusCase{"enemy_only_on_the_move", {S::captured, S::outlander}, {T::enemy}, "", false, false},
        StatusCase{"outlanders_only_on_the_move", {S::captured, S::enemy}, {T::outlander}, "", false, false},
        StatusCase{"hostiles_only_on_the_move", {S::captured}, {T::enemy}, "", false, true},
        StatusCase{"nobody_left", {S::neutral}, {}, "WIN", false, false},
        StatusCase{"player_column_against_nobody", {S::neutral}, {T::player}, "WIN", false, false}),
    [](const ::testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.name); });

// Everything is set to values a fresh battle cannot have, before the map loads, so each
// expectation below shows a real reset.
TEST_F(RefereeTest, BattleStartResetsTheSharedState) {
  auto& s = state();
  s.GameIsFinished = true;
  s.winOrLose = "WIN";
  s.enemyLost = s.outlanderLost = true;
  s.gameFinishTime = 42.0f;
  s.unitLost = s.unitDestroyed = s.baseCaptured = s.baseLost = s.successfullRetreat = 7;
  // An object that is no column, so an empty list afterwards proves that the old entries were
  // dropped.
  Object& stale = game.createObject("stale");
  s.playerTroopsInMove.push_back(&stale);
  play({S::captured, S::enemy, S::outlander});
  EXPECT_FALSE(s.GameIsFinished);
  EXPECT_EQ(s.winOrLose, "LOSE");
  EXPECT_FALSE(s.enemyLost || s.outlanderLost);
  EXPECT_EQ(s.gameFinishTime, 0.0f);
  EXPECT_EQ(s.unitLost + s.unitDestroyed + s.baseCaptured + s.baseLost + s.successfullRetreat, 0);
  EXPECT_TRUE(s.playerTroopsInMove.empty());
  // The lists are already filled after play(): three bases in all, one for each side.
  EXPECT_EQ(referee->basesInTheScene.size(), 3u);
  ASSERT_EQ(s.totalPlayerBase.size(), 1u);
  EXPECT_EQ(s.totalPlayerBase[0], bases[0]);
  EXPECT_EQ(s.totalEnemyBase.size(), 1u);
  EXPECT_EQ(s.totalOutlanderBase.size(), 1u);
}

// Each column lands in the list of its own side, and the two enemy columns keep the order in which
// they were made.
TEST_F(RefereeTest, ColumnsAreSortedBySide) {
  play({S::captured, S::enemy, S::outlander}, {T::player, T::enemy, T::enemy, T::outlander});
  EXPECT_EQ(state().playerTroopsInMove, std::vector<Object*>({columns[0]}));
  EXPECT_EQ(state().enemyTroopsInMove, std::vector<Object*>({columns[1], columns[2]}));
  EXPECT_EQ(state().outlanderTroopsInMove, std::vector<Object*>({columns[3]}));
}

TEST_F(RefereeTest, SideWithAColumnOnTheMoveIsOutOnceItArrives) {
  play({S::captured, S::outlander}, {T::enemy});
  // Checks at about 0, 1 and 2 s have passed by now, and the column alone kept the enemy in the
  // battle through each of them.
  runUntil(2.5);
  EXPECT_FALSE(state().enemyLost);
  game.remove(*columns[0]);
  // Past the check at about 3 s, the first one without the column. The outlanders still hold a
  // base, so the enemy is out but the battle goes on.
  runUntil(3.6);
  EXPECT_TRUE(state().enemyLost);
  EXPECT_FALSE(state().GameIsFinished);
}

TEST_F(RefereeTest, DecisionWaitsForTheNextCheck) {
  play({S::captured, S::enemy}, {}, 1.0f);
  // play() has just run the first check, so this time marks the start of the period and the next
  // check is due one second later.
  const float firstCheck = game.clock().timeSinceLevelLoad();
  runUntil(0.3);
  base(1).baseAlliance = S::captured;  // the last enemy base falls just after a check
  // The limit of 3 s ends the loop if no decision ever comes, and the assertion after it then
  // fails.
  while (!state().GameIsFinished && game.clock().timeSinceLevelLoad() < 3.0f) {
    EXPECT_LT(game.clock().timeSinceLevelLoad(), firstCheck + 1.0f + 1e-4f) << "decided before the next check";
    fixture::runFrames(game, 1);
  }
  ASSERT_TRUE(state().GameIsFinished);
  EXPECT_EQ(state().winOrLose, "WIN");
  EXPECT_GE(state().gameFinishTime, firstCheck + 1.0f - 1e-4f);
  // The decision may come up to three frames, 0.05 s, after the period is over, because checks
  // happen on whole frames.
  EXPECT_LT(state().gameFinishTime, firstCheck + 1.0f + 3 * kFrame);
}

// At the next check the player has no base and no hostile side has one, so the conditions for a
// loss and a win hold together. The win takes precedence.
TEST_F(RefereeTest, SimultaneousEndIsAWin) {
  play({S::captured, S::enemy, S::outlander});
  runUntil(0.5);
  // Every side loses its last base between two checks.
  for (size_t i = 0; i < bases.size(); ++i) base(i).baseAlliance = S::neutral;
  // Far enough to include the check at about 1 s, the first after the change.
  runUntil(1.2);
  EXPECT_TRUE(state().GameIsFinished);
  EXPECT_EQ(state().winOrLose, "WIN");
}

TEST_F(RefereeTest, NoCheckOnceFinished) {
  play({S::captured, S::neutral});
  ASSERT_EQ(state().winOrLose, "WIN");
  // A value the referee does not write itself. Any further check in the next three periods would
  // put "WIN" back over it.
  state().winOrLose = "marker";
  runUntil(3.0);
  EXPECT_EQ(state().winOrLose, "marker");
}

TEST_F(RefereeTest, ClockRunsAndStopsAtTheFinish) {
  play({S::captured, S::enemy});
  runUntil(2.5);
  // The clock rounds up, so from just past 2 s until 3 s it shows 3, and 2.5 s reads "00 : 03".
  EXPECT_EQ(shownClock(), "00 : 03");
  EXPECT_EQ(referee->finalTimeOut, "00 : 03");
  EXPECT_EQ(referee->displaySeconds, 3.0f);
  EXPECT_EQ(referee->displayMinutes, 0.0f);
  // The last enemy base goes between two checks, so the finish falls on the check at about 3 s,
  // inside the bounds below.
  base(1).baseAlliance = S::neutral;
  runUntil(4.0);
  ASSERT_TRUE(state().GameIsFinished);
  const float finishedAt = state().gameFinishTime;
  EXPECT_GT(finishedAt, 2.5f);
  EXPECT_LE(finishedAt, 4.0f);
  // Five more seconds pass in the same scene, and neither the finish time nor the shown clock may
  // move with them.
  runUntil(9.0);
  EXPECT_EQ(state().gameFinishTime, finishedAt);
  EXPECT_EQ(referee->_restSeconds, finishedAt);
  EXPECT_EQ(shownClock(), clockText(finishedAt));
}

// Seconds are rounded up before they are split into minutes, so 59.2 becomes 60 and shows "01 :
// 00", never "00 : 60". Likewise 125.3 becomes 126, which is 2 * 60 + 6. Minutes do not roll over
// into hours: 3599.5 gives "60 : 00", and 6001 needs three digits.
TEST(ClockTextTest, RoundsUpToWholeSecondsOfTwoDigitsOrMore) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0.0f, "00 : 00"},   {0.01f, "00 : 01"},  {59.2f, "01 : 00"},   {60.0f, "01 : 00"},
      {89.0f, "01 : 29"},  {125.3f, "02 : 06"}, {600.0f, "10 : 00"},  {3599.5f, "60 : 00"},
      {6001.0f, "100 : 01"},
  };
  for (const auto& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(RefereeTest, PlayTimeIsToppedUpEveryTenSeconds) {
  // A stored total from earlier play, so the test can tell adding to it from overwriting it.
  game.prefs().setFloat("totalGameplayTime", 100.0f);
  play({S::captured, S::enemy});
  EXPECT_NEAR(game.prefs().getFloat("totalGameplayTime"), 100.0f, 0.02f) << "the top-up at 0";
  // Just short of the second top-up, so the total must not have moved yet.
  runUntil(9.9);
  EXPECT_NEAR(game.prefs().getFloat("totalGameplayTime"), 100.0f, 0.02f);
  runUntil(10.2);
  EXPECT_NEAR(game.prefs().getFloat("totalGameplayTime"), 110.0f, 0.1f);
  runUntil(25.0);
  // By 25 s the top-ups at 10 s and 20 s have brought the total to 120. Leaving the battle must
  // not save the remainder, and the 30 frames in the other scene must not add any.
  game.loadScene("elsewhere");
  fixture::runFrames(game, 30);
  EXPECT_NEAR(game.prefs().getFloat("totalGameplayTime"), 120.0f, 0.2f) << "the 5 s since the last top-up are lost";
  EXPECT_GT(game.prefs().getFloat("totalGameplayTime"), 119.9f);
}

// With a single player base and no hostile side, the first check ends the battle at once. The ten
// seconds that are added therefore all lie after the finish, and with nothing stored before, the
// total starts from 0.
TEST_F(RefereeTest, PlayTimeGoesOnAfterTheFinish) {
  play({S::captured});
  ASSERT_TRUE(state().GameIsFinished);
  runUntil(10.5);
  EXPECT_NEAR(game.prefs().getFloat("totalGameplayTime"), 10.0f, 0.1f);
}

}  // namespace
}  // namespace outposts
