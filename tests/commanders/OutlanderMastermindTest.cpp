// The outlander commander: its own order of targets and rule of units, its columns, its
// cycle, the switch that keeps it out of a map, and its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommanderFixture.h"
#include "battle/gameManager.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"

namespace outposts {
namespace {

using namespace commanderFixture;
using fixture::addBase;
using fixture::baseOf;
using fixture::moverOf;

struct Neighbour {
  baseSide side;
  int32_t population;
};

// Where the draw r falls against 0.5.
enum class Draw { Any, AtLeast, Below };

// Outlander senders (aerial, reaching every neighbour) and their ground neighbours.
struct Board {
  // The game owns the bases and the commander; the pointers below only borrow them, so they are
  // good for as long as this Board lives.
  Game game;
  std::vector<Object*> senders;
  std::vector<Object*> neighbours;
  outlanderMastermind* commander = nullptr;

  // Senders get the ids 1, 2, ... and neighbours 100, 101, ..., in the order of the two lists, so
  // a test can name a base by its place in the list. The two ranges stay apart for fewer than 100
  // senders.
  Board(const std::vector<int32_t>& senderPopulations, const std::vector<Neighbour>& around) {
    // The ids a sender can reach must equal those handed to the neighbours further down. With
    // three neighbours this is 100, 101, 102 for each sender; with none it stays empty and there
    // is nothing to attack.
    std::vector<int32_t> reach;
    for (size_t j = 0; j < around.size(); ++j) reach.push_back(100 + static_cast<int32_t>(j));
    for (size_t i = 0; i < senderPopulations.size(); ++i)
      senders.push_back(&addBase(game, baseSide::outlander, baseType::aerial, 1 + static_cast<int32_t>(i),
                                 senderPopulations[i], senderPopulations[i], 1, reach));
    for (size_t j = 0; j < around.size(); ++j)
      neighbours.push_back(&addBase(game, around[j].side, baseType::ground, 100 + static_cast<int32_t>(j),
                                    around[j].population, around[j].population));
    // The wild chance is zero, so that the choice of a target follows from the order of the rules
    // and the draw r alone. Without the switch the commander would stay out of the map and run no
    // cycle.
    commander = &addCommander<outlanderMastermind>(game, [](outlanderMastermind& c) {
      c.outlanderIsInTheScene = true;
      c.troops = makeColumnTemplate();
      c.chanceForWildSelection = 0.0f;
    });
  }
};

// Holds one full decision against a table: who sends, who is hit and how many units leave. The
// quotient q of the rows is P / D in whole numbers: 30 against 7 gives q 4 and sends half, 15; 30
// against 10 gives q 3 and sends 30 / 1.4 = 21.4, cut to 21; 30 against 30 gives q 1 and sends all
// 30.
TEST(OutlanderSearch, SenderTargetAndUnits) {
  struct Case {
    const char* what;
    std::vector<int32_t> senders;
    std::vector<Neighbour> neighbours;
    Draw draw;
    // Sender and target are places in the two lists of the row, not ids. Units is not looked at
    // when the target is -1.
    int sender;
    int target;  // -1: no attack
    int32_t units;
  };
  using enum baseSide;
  // Ties go opposite ways. A weakest base is the first of its equals, so enemy bases 9, 7, 7 at
  // places 1 to 3 give place 2; a strongest one is the last, so its own bases 5 and 5 at places 1
  // and 2 give place 2 as well.
  const Case cases[] = {
      {"equal senders: the later one; an empty target takes all", {12, 12}, {{neutral, 0}}, Draw::Any, 1, 0, 12},
      {"neutral first, first among equals", {30}, {{enemy, 1}, {neutral, 7}, {neutral, 7}, {captured, 1}},
       Draw::AtLeast, 0, 1, 15},
      {"r high: the weakest enemy base", {30}, {{captured, 1}, {enemy, 9}, {enemy, 7}, {enemy, 7}}, Draw::AtLeast, 0,
       2, 15},
      {"r low: the weakest player base", {30}, {{enemy, 1}, {captured, 31}, {captured, 30}}, Draw::Below, 0, 2, 30},
      {"r low: q 3 sends P / 1.4", {30}, {{captured, 10}}, Draw::Below, 0, 0, 21},
      {"r low, no player base: its own strongest, even beside the enemy", {30},
       {{enemy, 2}, {outlander, 5}, {outlander, 5}}, Draw::Below, 0, 2, 30},
      {"r high, no enemy base: its own strongest", {30}, {{captured, 2}, {outlander, 4}}, Draw::AtLeast, 0, 1, 30},
      {"r low, only an enemy base: no attack", {30}, {{enemy, 3}}, Draw::Below, 0, -1, 0},
      {"no neighbours: no attack", {30}, {}, Draw::Any, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board(c.senders, c.neighbours);
    outlanderMastermind& commander = *board.commander;
    // Reseeding comes after the board is built, so that no draw made while building can shift the
    // sequence. The predicate must take the same draws in the same order as the search: one
    // fraction that is thrown away here, then r.
    board.game.random().reseed(seedWhere([&](Random& random) {
      random.fraction();
      const float r = random.range(0.0f, 1.0f);
      // Close to 0.5 on either side, the threshold between rules 2 and 3.
      if (c.draw == Draw::AtLeast) return r >= 0.5f && r < 0.52f;
      if (c.draw == Draw::Below) return r < 0.5f && r >= 0.48f;
      return true;
    }));
    // Taken just before the decision, because building the board may have written lines of its
    // own; an attack must then add exactly one.
    const size_t logged = board.game.log().count();

    commander.getGameStatus();
    commander.checkForPossibleMoves();

    Object& sender = *board.senders[static_cast<size_t>(c.sender)];
    const int32_t P = c.senders[static_cast<size_t>(c.sender)];
    // The sender is settled before a target is looked for, so it is expected in the rows without
    // an attack too.
    EXPECT_TRUE(commander.choosedBaseForAction.is(&sender));
    const auto columns = columnsNamed(board.game, "Outlander");
    // No attack must leave no trace: no destination, no line and no column. The row ends here,
    // since -1 cannot serve as a place in the neighbours' list.
    if (c.target < 0) {
      EXPECT_FALSE(commander.destinationBaseToSalute);
      EXPECT_EQ(board.game.log().count(), logged);
      EXPECT_TRUE(columns.empty());
      continue;
    }
    Object& target = *board.neighbours[static_cast<size_t>(c.target)];
    EXPECT_TRUE(commander.destinationBaseToSalute.is(&target));
    ASSERT_EQ(board.game.log().count(), logged + 1);
    EXPECT_TRUE(board.game.log().lines().back().ends_with(") with (" + std::to_string(c.units) + ") Unit"));
    // The units leave the base in the same call that makes the column, without a tick between. In
    // the q 3 row the base keeps 30 - 21 = 9 while the column carries 21.
    EXPECT_EQ(baseOf(sender).baseCurrentPopulation, P - c.units);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(moverOf(*columns[0]).troopPower, c.units);
    EXPECT_EQ(moverOf(*columns[0]).troopAlliance, troopSide::outlander);
    EXPECT_TRUE(moverOf(*columns[0]).destination.is(&target));
  }
}

// The kind of the sending base decides the prefix of the column's name, its speed and whether it
// follows a path.
TEST(OutlanderAttackOrder, ColumnOfEachKindOfSender) {
  struct Case {
    baseType kind;
    const char* prefix;
    float speed;
    bool path;
  };
  const Case cases[] = {{baseType::aerial, "OutlanderAerialTroop_", 2.0f, false},
                        {baseType::ground, "OutlanderGroundTroop_", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Game game;
    Object& sender = addBase(game, baseSide::outlander, c.kind, 1, 12, 12, 1, {2});
    Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0, 1, {}, {3.0f, 0.0f, 0.0f});
    // The path exists in both rows, so the aerial row shows that a flying column ignores a path
    // that is there, not merely that none was found.
    Object& route = fixture::addPath(game, sender, 1, 2, {{3.0f, 0.0f, 0.0f}});
    auto& commander = addCommander<outlanderMastermind>(game, [](outlanderMastermind& o) {
      o.outlanderIsInTheScene = true;
      o.troops = makeColumnTemplate();
    });
    commander.getGameStatus();
    commander.checkForPossibleMoves();
    const auto columns = columnsNamed(game, "Outlander");
    ASSERT_EQ(columns.size(), 1u);
    // The rest of the name after the prefix is a number from 1 to 10000, both ends included.
    const int32_t number = nameNumber(columns[0]->name(), c.prefix);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 10000);
    EXPECT_EQ(moverOf(*columns[0]).speed, c.speed);
    EXPECT_TRUE(moverOf(*columns[0]).pathToFollow.is(c.path ? &route : nullptr));
    EXPECT_TRUE(moverOf(*columns[0]).destination.is(&target));
    EXPECT_EQ(baseOf(sender).baseCurrentPopulation, 0);  // an empty target: all units
  }
}

// ---------------------------------------------------------------------------------------
// The cycle and the switch

struct QuietMap {
  // A map on which each cycle shows up as one attack line. The only target is empty, so the sender
  // gives all it has, and a base holding 0 units still writes its line.
  Game game;
  outlanderMastermind* commander;
  explicit QuietMap(bool inTheScene) {
    addBase(game, baseSide::outlander, baseType::aerial, 1, 0, 0, 1, {2});
    addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0);
    commander = &addCommander<outlanderMastermind>(game, [&](outlanderMastermind& o) {
      o.outlanderIsInTheScene = inTheScene;
      o.troops = makeColumnTemplate();
    });
  }
};

// The first cycle comes after 3 seconds and the next ones 4 seconds apart. The run ends at 12,
// before a fourth could come at 15.
TEST(OutlanderCycle, RunsAtThreeSevenElevenSecondsOnlyWhenSwitchedOn) {
  struct Case {
    bool inTheScene;
    std::vector<double> cycles;
  };
  const Case cases[] = {{true, {3.0, 7.0, 11.0}}, {false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inTheScene);
    QuietMap map(c.inTheScene);
    const auto lines = runRecording(map.game, 12.0);
    const auto times = timesOf(lines, "Attack at (");
    ASSERT_EQ(times.size(), c.cycles.size());
    // A cycle runs in the first frame past its due time, so it may be a little late but never
    // early.
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_GE(times[i], c.cycles[i]);
      EXPECT_LT(times[i], c.cycles[i] + 0.2);
    }
    // A commander that is switched off deactivates its own object and leaves the flag for checking
    // down, so no cycle can start later.
    EXPECT_EQ(map.commander->object().activeSelf(), c.inTheScene);
    if (!c.inTheScene) {
      EXPECT_TRUE(lines.empty());
      EXPECT_FALSE(map.commander->canCheckGameStatus);
    }
  }
}

// The cycle at 3 seconds happens before the loss. The second run appends to the same lines and
// covers the cycles due at 7 and 11, so a total of one means that both stayed away.
TEST(OutlanderCycle, StopsForGoodOnceTheOutlandersHaveLost) {
  QuietMap map(true);
  auto lines = runRecording(map.game, 4.0);
  map.game.shared<gameManager::Shared>().outlanderLost = true;
  lines = runRecording(map.game, 12.0, lines);
  EXPECT_EQ(timesOf(lines, "Attack at (").size(), 1u);
}

TEST(OutlanderCycle, NoCycleWhileTheBattleIsFinished) {
  QuietMap map(true);
  map.game.shared<gameManager::Shared>().GameIsFinished = true;
  EXPECT_TRUE(runRecording(map.game, 12.0).empty());
  // The flag is still up: a finished battle holds the cycle back without using up the commander's
  // turn.
  EXPECT_TRUE(map.commander->canCheckGameStatus);
}

TEST(OutlanderCycle, KeepsItsOwnListsBesideTheEnemy) {
  Game game;
  Object& o = addBase(game, baseSide::outlander, baseType::ground, 1, 3, 3);
  Object& e = addBase(game, baseSide::enemy, baseType::ground, 2, 3, 3);
  auto& outlanders = addCommander<outlanderMastermind>(game, [](outlanderMastermind& c) { c.outlanderIsInTheScene = true; });
  auto& enemy = addCommander<enemyMastermind>(game);
  EXPECT_EQ(outlanders.totalOutlanderBase, (std::vector<Object*>{&o}));
  EXPECT_EQ(enemy.shared().totalEnemyBase, (std::vector<Object*>{&e}));
  // The outlander keeps a list of enemy bases as a member, while the enemy commander's list is in
  // its shared state. Emptying the first must not reach the second.
  outlanders.totalEnemyBase.clear();
  EXPECT_EQ(enemy.shared().totalEnemyBase, (std::vector<Object*>{&e}));
}

TEST(OutlanderDebug, ReportLines) {
  Game game;
  Object& sender = addBase(game, baseSide::outlander, baseType::aerial, 1, 20, 20, 1, {2, 3});
  Object& a = addBase(game, baseSide::enemy, baseType::ground, 2, 4, 4);
  Object& b = addBase(game, baseSide::captured, baseType::ground, 3, 5, 5);
  sender.setName("Sender");
  a.setName("A");
  b.setName("B");
  auto& commander = addCommander<outlanderMastermind>(game, [](outlanderMastermind& o) {
    o.outlanderIsInTheScene = true;
    o.chanceForWildSelection = 0.0f;
    o.troops = makeColumnTemplate();
  });
  // The fraction is drawn first and dropped, as in the search itself, so that the second draw is
  // the one that picks the side. The wild chance of zero above keeps the first from mattering.
  game.random().reseed(seedWhere([](Random& r) {
    r.fraction();
    return r.range(0.0f, 1.0f) >= 0.5f;  // the enemy base A
  }));
  commander.getGameStatus();
  commander.checkForPossibleMoves();  // q 5: half of 20 goes to A
  // Drops the attack line, so that the log holds the report and nothing else.
  game.log().clear();
  commander.fullDebug();
  // The sender shows 10 because the report comes after the attack: 20 / 4 is 5, so half has left.
  // A still counts 4, as its column has not landed. In the pairs of minimums the second number is
  // a place within the list of one side, so B has 0 although it is the second neighbour. A side
  // without neighbours keeps the starting pair (1000000.0, -1.0).
  const std::vector<std::string> expected = {
      "////*******************************************************////",
      "Outlander AI reporting for duty:",
      "Total Bases in the scene: 3",
      "Total Neutral Bases in the scene: 0",
      "Total Player Bases in the scene: 1",
      "Total Enemy Bases in the scene: 1",
      "Total Outlander Bases in the scene: 1",
      "Base Selection for action: Sender And it has 10 troop in it",
      "SelectedBase's Neighbours Are: ",
      "A",
      "B",
      "4",
      "5",
      "Minimums Are: (1000000.0, -1.0) - (4.0, 0.0) - (5.0, 0.0) - (1000000.0, -1.0)",
      "AND THE POOR DESTINATION IS: A (Base)",
  };
  EXPECT_EQ(std::vector<std::string>(game.log().lines().begin(), game.log().lines().end()), expected);
}

}  // namespace
}  // namespace outposts
