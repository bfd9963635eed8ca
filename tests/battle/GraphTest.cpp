/*
 * Checks how bases find each other: by node ID, by the list of nodes in reach and by the path
 * objects a base holds. Each test builds a few bases in code. Those that ask the registry add the
 * scene graph after the bases, while the reach and path tests query the bases directly. Several
 * cases turn on direction or creation order, so the order of the addBase() and addPath() calls is
 * part of what is tested.
 */
#include "battle/sceneGraph.h"

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/baseManager.h"

namespace outposts {
namespace {

using namespace fixture;

// Node 4 is given twice and the base made second is the one found. An ID that no base carries
// gives null.
TEST(GraphTest, NodeLookupTakesTheLaterOfTwoBasesWithOneNodeID) {
  Game game;
  Object& first = addBase(game, baseSide::neutral, baseType::ground, 4, 10, 0);
  Object& second = addBase(game, baseSide::enemy, baseType::ground, 4, 10, 0);
  Object& other = addBase(game, baseSide::captured, baseType::ground, 9, 10, 0);
  addSceneGraph(game);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(game, 4), &second);
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(game, 9), &other);
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(game, 77), nullptr);
}

TEST(GraphTest, RegistryHoldsTheBasesInCreationOrderAndLogsTheirNames) {
  Game game;
  Object& a = addBase(game, baseSide::neutral, baseType::ground, 1, 10, 0);
  // A plain object made between the two bases must be passed over, otherwise the registry would
  // hold three entries.
  game.createObject("NotABase");
  Object& b = addBase(game, baseSide::enemy, baseType::aerial, 2, 10, 0);
  addSceneGraph(game);
  const auto& bases = game.shared<sceneGraph::Shared>().basesInTheScene;
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(bases[0], &a);
  EXPECT_EQ(bases[1], &b);
  sceneGraph::debugBases(game);
  EXPECT_TRUE(game.log().contains(a.name()));
  EXPECT_TRUE(game.log().contains(b.name()));
}

// The first argument is the target and the second the sender, and only the sender's list decides.
// Node 1 lists 3 and 2, so it reaches node 2 but not node 5, although node 5 lists node 1.
TEST(GraphTest, ReachTestReadsTheSendersList) {
  Game game;
  Object& sender = addBase(game, baseSide::captured, baseType::ground, 1, 10, 0, 1, {3, 2});
  Object& listed = addBase(game, baseSide::enemy, baseType::ground, 2, 10, 0, 1, {1});
  Object& unlisted = addBase(game, baseSide::enemy, baseType::ground, 5, 10, 0, 1, {1});
  Object& mute = addBase(game, baseSide::enemy, baseType::ground, 6, 10, 0);
  EXPECT_TRUE(sceneGraph::checkPathBetweenBases(&listed, &sender));
  EXPECT_FALSE(sceneGraph::checkPathBetweenBases(&unlisted, &sender));
  EXPECT_TRUE(sceneGraph::checkPathBetweenBases(&sender, &unlisted));  // not mutual
  EXPECT_FALSE(sceneGraph::checkPathBetweenBases(&sender, &mute));     // empty list
  EXPECT_FALSE(sceneGraph::checkPathBetweenBases(nullptr, &sender));
}

TEST(GraphTest, HighlightMarksTheListedNeighboursOnly) {
  Game game;
  // Node 99 belongs to no base, so the highlight has to cope with a listed neighbour that cannot
  // be found.
  Object& selected = addBase(game, baseSide::captured, baseType::ground, 1, 10, 0, 1, {3, 99});
  Object& near = addBase(game, baseSide::enemy, baseType::ground, 3, 10, 0);
  Object& far = addBase(game, baseSide::enemy, baseType::ground, 4, 10, 0);
  addSceneGraph(game);
  sceneGraph::highlightNeighbours(game, &selected);
  EXPECT_TRUE(baseOf(near).isHighlighted);
  EXPECT_FALSE(baseOf(far).isHighlighted);
  EXPECT_FALSE(baseOf(selected).isHighlighted);
}

TEST(GraphTest, AerialReachListsEveryOtherBaseByNameWhenItStarts) {
  Game game;
  Object& n = addBase(game, baseSide::neutral, baseType::ground, 10, 10, 0);
  // The listed node 555 must vanish, because an aerial base replaces its list when it starts
  // instead of adding to it.
  Object& air = addBase(game, baseSide::enemy, baseType::aerial, 20, 10, 0, 1, {555});
  Object& own = addBase(game, baseSide::enemy, baseType::ground, 30, 10, 0, 1, {10});
  Object& twin = addBase(game, baseSide::captured, baseType::ground, 40, 10, 0);
  Object& foe = addBase(game, baseSide::captured, baseType::ground, 50, 10, 0);
  twin.setName(air.name());  // a base that shares the aerial base's name is left out
  (void)n;
  (void)foe;
  // The list is built at the start of the base, so one frame has to run before it can be read.
  runFrames(game, 1);
  // Node 20 is the aerial base itself and node 40 shares its name, so both are missing. Node 30 is
  // of its own side and still counts.
  EXPECT_EQ(baseOf(air).nodesInReach, (std::vector<int32_t>{10, 30, 50}));
  EXPECT_EQ(baseOf(own).nodesInReach, (std::vector<int32_t>{10}));  // a ground base keeps its list
}

// getPath() takes the destination first and the start second, and searches only the paths of the
// base it is called on. Of A's three paths, the one to node 3 does not match and the later of the
// two from 1 to 2 is taken.
TEST(GraphTest, PathLookupTakesTheLastMatchInItsDirectionOnly) {
  Game game;
  Object& a = addBase(game, baseSide::captured, baseType::ground, 1, 10, 0, 1, {2});
  Object& b = addBase(game, baseSide::enemy, baseType::ground, 2, 10, 0, 1, {1});
  Object& c = addBase(game, baseSide::enemy, baseType::ground, 3, 10, 0);
  addPath(game, a, 1, 3, {{1, 0, 0}});
  Object& early = addPath(game, a, 1, 2, {{1, 0, 0}});
  Object& late = addPath(game, a, 1, 2, {{2, 0, 0}});
  addPath(game, b, 2, 1, {{3, 0, 0}});
  EXPECT_NE(&early, &late);
  EXPECT_EQ(baseOf(a).getPath(&b, &a), &late);
  EXPECT_EQ(baseOf(a).getPath(&a, &b), nullptr);  // the way back is B's path, not A's
  EXPECT_NE(baseOf(b).getPath(&a, &b), nullptr);
  // The ends are right for a path from 1 to 2, but B holds only the one from 2 to 1, so nothing is
  // found.
  EXPECT_EQ(baseOf(b).getPath(&b, &a), nullptr);
  EXPECT_EQ(baseOf(c).getPath(&a, &c), nullptr);
}

}  // namespace
}  // namespace outposts
