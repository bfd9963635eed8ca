// The enemy commander: the move search and its attack order, the status count, the cycle
// and its gates, the diagnostic report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommanderFixture.h"
#include "battle/gameManager.h"
#include "battle/pathManager.h"
#include "commanders/enemyMastermind.h"

namespace outposts {
namespace {

using namespace commanderFixture;
using fixture::addBase;
using fixture::baseOf;
using fixture::moverOf;

// A neighbour's place in the test's list decides its node ID: entry j becomes base 100 + j.
struct Neighbour {
  baseSide side;
  int32_t population;
};

// Where the draw r falls: just at or above 0.4, the threshold of rules 2 and 3, or just below.
enum class Draw { Any, AtLeast, Below };

// Repeats the draws of the search in their order: first the fraction for the wild selection, then
// r. The accepted bands, 0.4 to 0.42 and 0.38 to 0.4, hug the threshold, so a threshold moved by
// 0.02 or more would change the results. If the search draws in another order, these seeds no
// longer fit.
uint64_t seedForDraw(Draw draw) {
  return seedWhere([&](Random& random) {
    random.fraction();  // the wild selection
    const float r = random.range(0.0f, 1.0f);
    if (draw == Draw::AtLeast) return r >= 0.4f && r < 0.42f;
    if (draw == Draw::Below) return r < 0.4f && r >= 0.38f;
    return true;
  });
}

// Enemy senders (aerial, each reaching every neighbour) and their neighbours, which are
// ground bases with node IDs from 100.
struct Board {
  Game game;
  std::vector<Object*> senders;
  std::vector<Object*> neighbours;
  enemyMastermind* commander = nullptr;

  Board(const std::vector<int32_t>& senderPopulations, const std::vector<Neighbour>& around) {
    std::vector<int32_t> reach;
    // The IDs are worked out before the neighbours exist because each sender gets its reach list
    // when it is created. The list follows the order of the neighbours, and the tests rely on that
    // when they compare the two. Senders count up from 1, so fewer than 100 of them keep clear of
    // these IDs.
    for (size_t j = 0; j < around.size(); ++j) reach.push_back(100 + static_cast<int32_t>(j));
    for (size_t i = 0; i < senderPopulations.size(); ++i)
      senders.push_back(&addBase(game, baseSide::enemy, baseType::aerial, 1 + static_cast<int32_t>(i),
                                 senderPopulations[i], senderPopulations[i], 1, reach));
    for (size_t j = 0; j < around.size(); ++j)
      neighbours.push_back(&addBase(game, around[j].side, baseType::ground, 100 + static_cast<int32_t>(j),
                                    around[j].population, around[j].population));
    commander = &addCommander<enemyMastermind>(game, [](enemyMastermind& c) {
      c.troops = makeColumnTemplate();
      c.chanceForWildSelection = 0.0f;
    });
  }
};

// The units of an "Attack at (t) with (n) Unit" line; -1 when the line is not one.
int32_t attackUnits(const std::string& line) {
  // For "Attack at (2.0) with (9) Unit" the text after the marker is "9) Unit", and stoi stops at
  // the bracket and gives 9. The start and end are checked too, so the waiting message or another
  // log line gives -1 and does not throw.
  const std::string marker = ") with (";
  const size_t at = line.find(marker);
  if (!line.starts_with("Attack at (") || at == std::string::npos || !line.ends_with(") Unit")) return -1;
  return std::stoi(line.substr(at + marker.size()));
}

TEST(EnemySearch, SenderTargetAndUnits) {
  struct Case {
    const char* what;
    std::vector<int32_t> senders;
    std::vector<Neighbour> neighbours;
    Draw draw;
    int sender;  // index into senders
    int target;  // index into neighbours, -1 for no attack
    int32_t lowest, highest;
  };
  using enum baseSide;
  // Against an empty neutral base or one of its own bases the sender gives 75 % rounded down: 9 of
  // 12, or 22 of 30. Against a defended one the number is drawn, so a range is given. Ties differ
  // by role: among equal senders and equal own bases the later wins, among equal neutral or player
  // targets the first.
  const Case cases[] = {
      {"equal senders: the later one", {12, 12}, {{neutral, 0}}, Draw::Any, 1, 0, 9, 9},
      {"all senders at 0: the last, 0 units", {0, 0, 0}, {{neutral, 0}}, Draw::Any, 2, 0, 0, 0},
      {"the strongest sender", {4, 30, 7}, {{neutral, 0}}, Draw::Any, 1, 0, 22, 22},
      {"neutral first, first among equals", {20}, {{captured, 1}, {neutral, 3}, {neutral, 3}}, Draw::AtLeast, 0, 1,
       8, 13},
      {"the weakest neutral", {20}, {{neutral, 9}, {outlander, 0}, {neutral, 4}}, Draw::Below, 0, 2, 8, 13},
      {"r high: the weakest player base", {30}, {{captured, 9}, {outlander, 1}, {captured, 5}, {captured, 5}},
       Draw::AtLeast, 0, 2, 12, 20},
      {"r low: the weakest outlander base", {30}, {{captured, 1}, {outlander, 7}, {outlander, 6}}, Draw::Below, 0,
       2, 12, 20},
      {"r high, no player base: its own strongest, not the outlanders", {30}, {{outlander, 1}, {enemy, 4}},
       Draw::AtLeast, 0, 1, 22, 22},
      {"r low, no outlander base: its own strongest, not the player", {30}, {{captured, 1}, {enemy, 4}}, Draw::Below,
       0, 1, 22, 22},
      {"two own neighbours of 8: the later one, 75 %", {30}, {{enemy, 8}, {enemy, 8}}, Draw::Any, 0, 1, 22, 22},
      {"r low, only a player base: no attack", {30}, {{captured, 3}}, Draw::Below, 0, -1, 0, 0},
      {"r high, only an outlander base: no attack", {30}, {{outlander, 3}}, Draw::AtLeast, 0, -1, 0, 0},
      {"no neighbours: no attack", {30}, {}, Draw::Any, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board(c.senders, c.neighbours);
    enemyMastermind& commander = *board.commander;
    // Reseeding comes after the board is built, right before the search, so that nothing drawn
    // during the setup can shift the draws the seed was chosen for.
    board.game.random().reseed(seedForDraw(c.draw));
    const size_t logged = board.game.log().count();

    // The status count sorts the bases by side and has to come first, since the search picks its
    // sender from the enemy's bases.
    commander.getGameStatus();
    commander.checkForPossibleMoves();

    Object& sender = *board.senders[static_cast<size_t>(c.sender)];
    const int32_t P = c.senders[static_cast<size_t>(c.sender)];
    EXPECT_TRUE(commander.choosedBaseForAction.is(&sender));
    ASSERT_EQ(commander.choosedBaseForActionsNeighbours, board.neighbours);
    const auto& columns = columnsNamed(board.game, "Enemy");
    // Without a target the search still leaves its sender and neighbours set, but there must be no
    // destination, no log line, no column and no loss of units.
    if (c.target < 0) {
      EXPECT_FALSE(commander.destinationBaseToSalute);
      EXPECT_EQ(board.game.log().count(), logged);
      EXPECT_TRUE(columns.empty());
      EXPECT_EQ(baseOf(sender).baseCurrentPopulation, P);
      continue;
    }
    Object& target = *board.neighbours[static_cast<size_t>(c.target)];
    EXPECT_TRUE(commander.destinationBaseToSalute.is(&target));
    ASSERT_EQ(board.game.log().count(), logged + 1);
    const int32_t n = attackUnits(board.game.log().lines().back());
    EXPECT_GE(n, c.lowest);
    EXPECT_LE(n, c.highest);
    // The units leave the garrison at once: a sender of 30 that sends 22 is left with 8.
    EXPECT_EQ(baseOf(sender).baseCurrentPopulation, P - n);
    // An order of 0 units still writes its line but creates no column, so the checks on the column
    // must be skipped.
    if (n == 0) {
      EXPECT_TRUE(columns.empty());
      continue;
    }
    ASSERT_EQ(columns.size(), 1u);
    const troopMover& column = moverOf(*columns[0]);
    EXPECT_EQ(column.troopPower, n);
    EXPECT_EQ(column.troopAlliance, troopSide::enemy);
    EXPECT_TRUE(column.destination.is(&target));
    EXPECT_TRUE(column.startPoint.is(&sender));
  }
}

TEST(EnemySearch, NeighboursAreSortedBySideInReachOrder) {
  using enum baseSide;
  Board board({20}, {{captured, 6}, {neutral, 2}, {enemy, 3}, {captured, 4}, {outlander, 8}, {neutral, 5}});
  enemyMastermind& c = *board.commander;
  c.getGameStatus();
  c.checkForPossibleMoves();
  const auto& n = board.neighbours;
  // Compares addresses: the commander points at the sender's own reach list and holds no copy of
  // it.
  EXPECT_EQ(c.choosedBaseForActionsNeighboursNodeID, &baseOf(*board.senders[0]).nodesInReach);
  EXPECT_EQ(c.choosedBaseForActionsNeighboursPopulation, (std::vector<int32_t>{6, 2, 3, 4, 8, 5}));
  EXPECT_EQ(c.playerNeighbours, (std::vector<Object*>{n[0], n[3]}));
  EXPECT_EQ(c.playerNeighboursNodeID, (std::vector<int32_t>{100, 103}));
  EXPECT_EQ(c.playerNeighboursPopulation, (std::vector<int32_t>{6, 4}));
  EXPECT_EQ(c.neutralNeighbours, (std::vector<Object*>{n[1], n[5]}));
  EXPECT_EQ(c.neutralNeighboursNodeID, (std::vector<int32_t>{101, 105}));
  EXPECT_EQ(c.enemyNeighbours, (std::vector<Object*>{n[2]}));
  EXPECT_EQ(c.outlanderNeighboursPopulation, (std::vector<int32_t>{8}));
  // In each pair x is the lowest population and y its index within that side's own list, not
  // within all neighbours. The player's bases hold 6 and 4, which gives (4, 1), although the base
  // with 4 is the fourth neighbour overall.
  EXPECT_EQ(c.minimumNeutralPopulation, glm::vec2(2.0f, 0.0f));
  EXPECT_EQ(c.minimumPlayerPopulation, glm::vec2(4.0f, 1.0f));
  EXPECT_EQ(c.minimumEnemyPopulation, glm::vec2(3.0f, 0.0f));
  EXPECT_EQ(c.minimumOutlanderPopulation, glm::vec2(8.0f, 0.0f));
}

TEST(EnemySearch, WildSelectionTakesTheDrawnIndex) {
  // With chance 1 the fraction always fires; the index is the next draw.
  int picks[3] = {0, 0, 0};
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Board board({5, 30, 5}, {{baseSide::neutral, 0}});
    board.commander->chanceForWildSelection = 1.0f;
    board.game.random().reseed(seed);
    // A second generator with the same seed makes the draws the search is about to make: the
    // fraction tested against the chance, then an index from 0 to 2.
    Random replay(seed);
    replay.fraction();
    const int32_t index = replay.range(0, 3);
    board.commander->getGameStatus();
    board.commander->checkForPossibleMoves();
    EXPECT_TRUE(board.commander->choosedBaseForAction.is(board.senders[static_cast<size_t>(index)])) << seed;
    ++picks[index];
  }
  for (int count : picks) EXPECT_GT(count, 0);
}

TEST(EnemySearch, FourAgainstFiveAttacksWithThreeOrWaits) {
  int attacks = 0, waits = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    Board board({4}, {{baseSide::captured, 5}});
    // Predicts the three draws of the search: the wild selection, r, and the choice between
    // attacking and waiting. A change in the number or order of draws in the search has to be
    // followed here.
    Random replay(seed);
    replay.fraction();
    // Below 0.4 the search looks for an outlander base, and the only neighbour belongs to the
    // player, so the cycle would write neither of the two lines checked below.
    if (replay.range(0.0f, 1.0f) < 0.4f) continue;  // no target that cycle
    const bool attack = replay.fraction() < 0.3f;
    board.game.random().reseed(seed);
    board.commander->getGameStatus();
    board.commander->checkForPossibleMoves();
    const std::string& last = board.game.log().lines().back();
    if (attack) {
      ++attacks;
      // Three is 75 % of the 4 units, which leaves 1 at home.
      EXPECT_EQ(attackUnits(last), 3) << seed;
      EXPECT_EQ(baseOf(*board.senders[0]).baseCurrentPopulation, 1);
    } else {
      ++waits;
      EXPECT_EQ(last, "I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)") << seed;
      EXPECT_EQ(baseOf(*board.senders[0]).baseCurrentPopulation, 4);
      EXPECT_TRUE(columnsNamed(board.game, "Enemy").empty());
    }
  }
  EXPECT_GT(attacks, 0);
  // Of 400 seeds about 240 pass the skip above, and with a chance of 0.3 some 72 of them attack
  // and 168 wait, so the order of the two counts is not a close call.
  EXPECT_GT(waits, attacks);
}

TEST(EnemyAttackOrder, ColumnOfEachKindOfSender) {
  struct Case {
    baseType kind;
    const char* prefix;
    float speed;
    troopType appliance;
    bool path;
  };
  // An aerial column flies at speed 2 without a path; a ground column moves at speed 1 and needs
  // the path that joins the two bases.
  const Case cases[] = {{baseType::aerial, "EnemyAerialTroop_", 2.0f, troopType::aerial, false},
                        {baseType::ground, "EnemyGroundTroop_", 1.0f, troopType::ground, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Game game;
    Object& sender = addBase(game, baseSide::enemy, c.kind, 1, 12, 12, 1, {2}, {1.0f, 0.0f, 2.0f});
    Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0, 1, {}, {4.0f, 0.0f, 2.0f});
    // This path also starts at the sender but leads to base 3. It is added first, so a commander
    // that took the sender's first path without looking at its end would fail.
    Object& other = fixture::addPath(game, sender, 1, 3, {{3.0f, 0.0f, 0.0f}});
    Object& route = fixture::addPath(game, sender, 1, 2, {{2.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f}});
    auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) {
      e.troops = makeColumnTemplate();
      e.chanceForWildSelection = 0.0f;
    });
    commander.getGameStatus();
    commander.checkForPossibleMoves();  // D 0: n is 75 % of 12

    const auto columns = columnsNamed(game, "Enemy");
    ASSERT_EQ(columns.size(), 1u);
    const int32_t number = nameNumber(columns[0]->name(), c.prefix);
    // nameNumber gives -1 for a name that is not the prefix and a number, so this check also
    // covers the form of the name.
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 10000);
    const troopMover& column = moverOf(*columns[0]);
    EXPECT_EQ(column.speed, c.speed);
    EXPECT_EQ(column.troopAppliance, c.appliance);
    EXPECT_EQ(column.troopPower, 9);
    EXPECT_EQ(columns[0]->position(), sender.position());
    EXPECT_TRUE(column.pathToFollow.is(c.path ? &route : nullptr));
    EXPECT_FALSE(column.pathToFollow.is(&other));
    EXPECT_TRUE(column.destination.is(&target));
    EXPECT_EQ(baseOf(sender).baseCurrentPopulation, 3);
  }
}

TEST(EnemyAttackOrder, ZeroUnitsWritesOnlyTheAttackLine) {
  Board board({9}, {{baseSide::captured, 4}});
  // Sets by hand the two fields that the search would fill, so that attackOrder can be tried alone
  // with a number of units the search would not pick here.
  board.commander->destinationBaseToSalute = board.neighbours[0];
  board.commander->choosedBaseForAction = board.senders[0];
  const size_t logged = board.game.log().count();
  board.commander->attackOrder(0);
  ASSERT_EQ(board.game.log().count(), logged + 1);
  // The first number is the game time, which is still 0 because no frame has run.
  EXPECT_EQ(board.game.log().lines().back(), "Attack at (0) with (0) Unit");
  EXPECT_TRUE(columnsNamed(board.game, "Enemy").empty());
  EXPECT_EQ(baseOf(*board.senders[0]).baseCurrentPopulation, 9);
}

// ---------------------------------------------------------------------------------------
// Status count

TEST(EnemyStatus, BasesBySideAndTheUnitSum) {
  struct Case {
    bool useNewWave;
    bool enemyColumnMarching;
    int32_t sum;
  };
  // Only wave mode sums the garrisons; units on the march never count.
  const Case cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 12}, {true, true, 12}};
  // The garrisons of the two enemy bases add up to 7 + 5 = 12. The marching column has 4 units, so
  // a sum that took it in would show 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.useNewWave) + std::to_string(c.enemyColumnMarching));
    Game game;
    Object& e1 = addBase(game, baseSide::enemy, baseType::aerial, 1, 7, 7);
    Object& p1 = addBase(game, baseSide::captured, baseType::ground, 2, 50, 50);
    Object& n1 = addBase(game, baseSide::neutral, baseType::ground, 3, 3, 3);
    Object& e2 = addBase(game, baseSide::enemy, baseType::ground, 4, 5, 5);
    Object& o1 = addBase(game, baseSide::outlander, baseType::ground, 5, 9, 9);
    auto& commander = addCommander<enemyMastermind>(game, [&](enemyMastermind& e) { e.useNewWave = c.useNewWave; });
    if (c.enemyColumnMarching) launchColumn(game, makeColumnTemplate(), o1, p1, troopSide::enemy, 4);
    // Puts the garrison back to 9 whatever the launch did to it, so the cases differ only in the
    // column on the map.
    baseOf(o1).baseCurrentPopulation = 9;

    commander.getGameStatus();
    // A reference, so the second count below is seen through it without fetching the lists again.
    const auto& lists = commander.shared();
    EXPECT_EQ(commander.totalUnitInAllBases, c.sum);
    EXPECT_EQ(lists.totalBasesInTheScene, (std::vector<Object*>{&e1, &p1, &n1, &e2, &o1}));
    EXPECT_EQ(lists.totalEnemyBase, (std::vector<Object*>{&e1, &e2}));
    EXPECT_EQ(lists.totalPlayerBase, (std::vector<Object*>{&p1}));
    EXPECT_EQ(lists.totalNeutralBase, (std::vector<Object*>{&n1}));
    EXPECT_EQ(lists.totalOutlanderBase, (std::vector<Object*>{&o1}));

    // A base that changes side is listed under its new side, in its place.
    baseOf(n1).baseAlliance = baseSide::enemy;
    commander.getGameStatus();
    EXPECT_EQ(lists.totalEnemyBase, (std::vector<Object*>{&e1, &n1, &e2}));
    EXPECT_TRUE(lists.totalNeutralBase.empty());
    // 7 + 3 + 5 = 15 now that the neutral base has joined. The sum is built anew with each count;
    // adding to the old one would give 27.
    EXPECT_EQ(commander.totalUnitInAllBases, c.useNewWave ? 15 : 0);
  }
}

// ---------------------------------------------------------------------------------------
// The cycle

// An enemy base of 0 units beside an empty neutral base: every cycle writes one attack
// line with 0 units and changes nothing.
struct QuietBoard {
  Game game;
  enemyMastermind* commander;
  QuietBoard() {
    // The only enemy base, so a wild selection would pick it as well and the default chance can
    // stay. 75 % of 0 units is 0, which keeps the board the same from cycle to cycle.
    addBase(game, baseSide::enemy, baseType::aerial, 1, 0, 0, 1, {2});
    addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0);
    commander = &addCommander<enemyMastermind>(game, [](enemyMastermind& e) { e.troops = makeColumnTemplate(); });
  }
};

// A cycle may come up to 0.2 seconds late but not early. The sizes are compared first, since a
// missing cycle would otherwise make the loop read past the end of the expected times.
void expectCyclesAt(const std::vector<double>& times, const std::vector<double>& expected) {
  ASSERT_EQ(times.size(), expected.size());
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_GE(times[i], expected[i]) << i;
    EXPECT_LT(times[i], expected[i] + 0.2) << i;  // the first frames after the wait
  }
}

TEST(EnemyCycle, RunsAtTwoSevenTwelveSeconds) {
  QuietBoard board;
  const auto lines = runRecording(board.game, 13.0);
  expectCyclesAt(timesOf(lines, "Attack at ("), {2.0, 7.0, 12.0});
  for (const std::string& line : linesOf(lines, "Attack at (")) {
    // The prefix "Attack at (" is 11 characters long, so the text from there begins with the time,
    // and stod stops at the closing bracket.
    const double written = std::stod(line.substr(11));
    EXPECT_EQ(line.substr(line.find(')')), ") with (0) Unit");
    EXPECT_GE(written, 2.0);
  }
}

TEST(EnemyCycle, FollowsTheCheckPeriod) {
  QuietBoard board;
  // The period is changed after the commander woke, yet the first cycle stays at 2 seconds; only
  // the gaps after it become 3. The next one would come at 11, after the end of the run.
  board.commander->checkPeriod = 3.0f;
  expectCyclesAt(timesOf(runRecording(board.game, 9.5), "Attack at ("), {2.0, 5.0, 8.0});
}

TEST(EnemyCycle, StopsForGoodOnceTheEnemyHasLost) {
  QuietBoard board;
  auto lines = runRecording(board.game, 3.0);
  board.game.shared<gameManager::Shared>().enemyLost = true;
  // Hands the earlier lines back in so that both stretches form one record. The 20 seconds cover
  // the times 7, 12, 17 and 22 at which cycles would otherwise have run.
  lines = runRecording(board.game, 20.0, lines);
  expectCyclesAt(timesOf(lines, "Attack at ("), {2.0});
  EXPECT_FALSE(board.commander->canCheckGameStatus);
}

TEST(EnemyCycle, NoCycleWhileTheBattleIsFinished) {
  QuietBoard board;
  auto& referee = board.game.shared<gameManager::Shared>();
  auto lines = runRecording(board.game, 3.0);
  referee.GameIsFinished = true;
  lines = runRecording(board.game, 7.0, lines);  // the cycle of 7 s is held back
  referee.GameIsFinished = false;
  // The flag falls at 3 + 7 = 10 seconds, and the next cycle follows at 15: the period counts from
  // the cycle that ran, not from the 7 seconds at which it was due.
  lines = runRecording(board.game, 6.0, lines);
  // Armed since 7 s, it runs in the first frame after the flag falls, then every period.
  expectCyclesAt(timesOf(lines, "Attack at ("), {2.0, 10.0, 15.0});
}

TEST(EnemyCycle, StatusCountAtCreationAndListsClearedAtStart) {
  QuietBoard board;
  const auto& lists = board.commander->shared();
  EXPECT_EQ(lists.totalEnemyBase.size(), 1u);  // the count at creation
  EXPECT_EQ(lists.totalNeutralBase.size(), 1u);
  while (!board.commander->canCheckGameStatus && board.game.clock().time() < 5.0f) board.game.tick(kFrame);
  EXPECT_NEAR(board.game.clock().time(), 2.0f, 0.05f);
  EXPECT_TRUE(lists.totalEnemyBase.empty());  // the start step cleared them
  EXPECT_TRUE(lists.totalNeutralBase.empty());
  // The start step only sets the flag. The frame after it runs the cycle, which takes the flag
  // down again and fills the lists that were cleared.
  board.game.tick(kFrame);  // the first cycle
  EXPECT_FALSE(board.commander->canCheckGameStatus);
  EXPECT_EQ(lists.totalEnemyBase.size(), 1u);
}

TEST(EnemyCycle, WavesOnAndEnemyColumnsMarchingStillReachTheSearch) {
  QuietBoard board;
  board.commander->useNewWave = true;
  Object& from = *board.game.findAllWithTag("Base")[0];
  Object& to = *board.game.findAllWithTag("Base")[1];
  troopMover* marching = launchColumn(board.game, makeColumnTemplate(), from, to, troopSide::enemy, 0);
  ASSERT_NE(marching, nullptr);
  marching->troopPower = 30;  // keeps it on the map
  // Far longer than the 2.5 seconds run here, so the column is still waiting near its base when
  // the cycle at 2 seconds looks for enemy columns.
  marching->startDelay = 100.0f;
  const auto lines = runRecording(board.game, 2.5);
  EXPECT_EQ(timesOf(lines, "Attack at (").size(), 1u);
  EXPECT_TRUE(board.commander->firstEnemyTroopInMove.is(&marching->object()));
}

TEST(EnemyDebug, ReportLines) {
  Game game;
  Object& sender = addBase(game, baseSide::enemy, baseType::aerial, 1, 14, 14, 1, {2, 3});
  Object& a = addBase(game, baseSide::neutral, baseType::ground, 2, 4, 4);
  Object& b = addBase(game, baseSide::captured, baseType::ground, 3, 6, 6);
  sender.setName("Sender");
  a.setName("A");
  b.setName("B");
  auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) {
    e.chanceForWildSelection = 0.0f;
    e.troops = makeColumnTemplate();
  });
  commander.getGameStatus();
  commander.checkForPossibleMoves();  // q 3: some units go to A
  // The number sent is drawn at random, so the report line is built from what is left in the base.
  const int32_t left = baseOf(sender).baseCurrentPopulation;
  // Drops the attack line written by the search, so that the log holds nothing but the report.
  game.log().clear();
  commander.fullDebug();
  // The line of minimums holds pairs of population and index: 4 for the neutral A and 6 for the
  // player's B, each at index 0 of its side's list. The pair (1000000.0, -1.0) is what remains for
  // a side without any neighbour.
  const std::vector<std::string> expected = {
      "////*******************************************************////",
      "Enemy AI reporting for duty:",
      "Total Bases in the scene: 3",
      "Total Neutral Bases in the scene: 1",
      "Total Player Bases in the scene: 1",
      "Total Enemy Bases in the scene: 1",
      "Total Outlander Bases in the scene: 0",
      "Selected base for action: Sender And it has " + std::to_string(left) + " troop in it",
      "Selected base's Neighbours Are: ",
      "A",
      "B",
      "4",
      "6",
      "Minimums Are: (4.0, 0.0) - (1000000.0, -1.0) - (6.0, 0.0)",
      "AND THE POOR DESTINATION IS: A (Base)",
      "////*******************************************************////",
  };
  EXPECT_EQ(std::vector<std::string>(game.log().lines().begin(), game.log().lines().end()), expected);
  // Shows that the search did send units, so the report describes a commander that has acted.
  EXPECT_LT(left, 14);
}

}  // namespace
}  // namespace outposts
