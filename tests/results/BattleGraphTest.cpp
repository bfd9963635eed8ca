// The results panels draw the battle's story: the conquest panel's graphs, once it has faded
// in, are the units and the bases of each side that took part, sample for sample, with the
// top value, the length and the legend written around them; the castle's end panel shows
// both castles' strength and both sides' units of the battle just played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "castle/Manager.h"
#include "game/BattleGraph.h"
#include "game/BattleStory.h"
#include "platform/LineGraph.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

using presentation::Battle;

// Both arrays are indexed by side: 0 the neutrals, 1 the player, 2 the enemy, 3 the outlanders.
BattleStory::ConquestSample sample(float time, std::array<int32_t, 4> units, std::array<int32_t, 4> bases) {
  BattleStory::ConquestSample s;
  s.time = time;
  s.units = units;
  s.bases = bases;
  return s;
}

// A battle of the player and the enemy (no outlanders), 3.4 seconds long.
void tellStory(Game& game) {
  BattleStory& story = game.shared<BattleStory>();
  story.begin(BattleStory::Kind::Conquest);
  // The last entry of each array is 0 throughout, which is what makes the outlanders absent. The
  // final step is 1.4 seconds and not 1, so a graph that spaced its points evenly would not match.
  story.conquest = {sample(0.0f, {12, 10, 10, 0}, {3, 1, 1, 0}), sample(1.0f, {12, 14, 9, 0}, {3, 1, 1, 0}),
                    sample(2.0f, {6, 25, 3, 0}, {2, 2, 1, 0}), sample(3.4f, {6, 31, 0, 0}, {2, 3, 0, 0})};
  // The panel draws only a story marked as ended; NothingIsDrawnBeforeTheStoryEnds takes this back
  // to show it.
  story.ended = true;
}

// An index past the end gives an empty line, so a missing line fails the comparison and is not
// read out of bounds.
std::vector<glm::vec2> line(const LineGraph& graph, size_t i) {
  return i < graph.lines.size() ? graph.lines[i].points : std::vector<glm::vec2>{};
}

// The story is put into the opened scene's game before the panel is revealed, so the graphs must
// come from these samples and not from anything fought in the scene.
TEST(ResultsGraph, TheConquestPanelDrawsEachSidesUnitsAndBasesFromTheStory) {
  Battle b;
  b.open("scene12");
  tellStory(b.game);
  b.finishAndReveal({});
  const PaintedGraphs& board = b.game.shared<PaintedGraphs>();
  const PaintedGraphs::Entry* units = board.find("graph/unitsGraph");
  const PaintedGraphs::Entry* bases = board.find("graph/basesGraph");
  ASSERT_TRUE(units && bases) << "the panel put no graph on the board";
  // The panel's renderer finds its graph by name: the texture it shows is the key of the entry on
  // the board.
  EXPECT_EQ(b.object("unitsGraph").get<Renderer>()->material.mainTexture, "graph/unitsGraph");

  struct Expected {
    // A reference into the board's entry, so the board must stay as it is while the cases are in
    // use.
    const LineGraph& graph;
    std::vector<glm::vec2> player, enemy;
    float top;
  };
  // The highest unit count of a drawn side is 31 and the axis ends at 40; the highest base count
  // is 3 and the axis ends at 3 itself. The neutrals' 12 units and 3 bases appear in no line.
  const Expected cases[] = {
      {units->graph, {{0, 10}, {1, 14}, {2, 25}, {3.4f, 31}}, {{0, 10}, {1, 9}, {2, 3}, {3.4f, 0}}, 40.0f},
      {bases->graph, {{0, 1}, {1, 1}, {2, 2}, {3.4f, 3}}, {{0, 1}, {1, 1}, {2, 1}, {3.4f, 0}}, 3.0f},
  };
  for (const Expected& c : cases) {
    ASSERT_EQ(c.graph.lines.size(), 2u) << "the player and the enemy; neither the neutrals nor absent outlanders";
    EXPECT_EQ(line(c.graph, 0), c.player);
    EXPECT_EQ(line(c.graph, 1), c.enemy);
    EXPECT_EQ(c.graph.lines[0].color, storySideColor(1));
    EXPECT_EQ(c.graph.lines[1].color, storySideColor(2));
    EXPECT_FLOAT_EQ(c.graph.timeEnd, 3.4f);
    EXPECT_FLOAT_EQ(c.graph.valueTop, c.top);
  }
  EXPECT_EQ(b.text("unitsGraph top"), "40");
  EXPECT_EQ(b.text("basesGraph top"), "3");
  EXPECT_EQ(b.text("graphEnd"), "0:04") << "the length in whole seconds, rounded up as the panel's";
  EXPECT_TRUE(b.object("graphLegend You").activeInHierarchy());
  EXPECT_TRUE(b.object("graphLegend Enemy").activeInHierarchy());
  // Searched by hand among all objects because two outcomes are right: the legend does not exist,
  // or it exists but is not active.
  bool outlanders = false;
  for (const auto& o : b.game.objects()) outlanders |= o->name() == "graphLegend Outlanders" && o->activeInHierarchy();
  EXPECT_FALSE(outlanders) << "a side with no line has no legend";
}

TEST(ResultsGraph, NothingIsDrawnBeforeTheStoryEnds) {
  Battle b;
  b.open("scene12");
  tellStory(b.game);
  b.game.shared<BattleStory>().ended = false;
  b.finishAndReveal({});
  EXPECT_EQ(b.game.shared<PaintedGraphs>().find("graph/unitsGraph"), nullptr);
  // The panel is already open when the story ends, and a single further frame must be enough to
  // put the graph on the board.
  b.game.shared<BattleStory>().ended = true;
  b.frame();
  EXPECT_NE(b.game.shared<PaintedGraphs>().find("graph/unitsGraph"), nullptr);
}

// Here the samples come from a battle really run by the castle scene, so the test cannot know the
// numbers beforehand and compares the graphs with the recorded story.
TEST(ResultsGraph, TheCastlesDefeatPanelDrawsTheBattleJustPlayed) {
  Game game;
  registerScenes(game, shippedData());
  game.loadScene("scene2");
  for (int i = 0; i < 2; ++i) game.tick(1.0 / 60.0);
  Object* manager = game.find("Manager");
  ASSERT_TRUE(manager);
  manager->get<Manager>()->startGame();
  // 480 ticks of a sixtieth of a second are eight seconds of battle, long enough for the seven
  // samples asked for below.
  for (int i = 0; i < 60 * 8; ++i) game.tick(1.0 / 60.0);
  // Giving up ends the battle as a defeat, so it is the defeat panel's graphs that are filled; the
  // few ticks after it let the panel draw.
  manager->get<Manager>()->surrender();
  for (int i = 0; i < 3; ++i) game.tick(1.0 / 60.0);

  const BattleStory& story = game.shared<BattleStory>();
  ASSERT_TRUE(story.ended);
  ASSERT_GE(story.castle.size(), 7u);
  const PaintedGraphs::Entry* strength = game.shared<PaintedGraphs>().find("graph/defeatGraph strength");
  const PaintedGraphs::Entry* units = game.shared<PaintedGraphs>().find("graph/defeatGraph units");
  ASSERT_TRUE(strength && units);
  ASSERT_EQ(strength->graph.lines.size(), 2u);
  ASSERT_EQ(units->graph.lines.size(), 2u);
  for (size_t i = 0; i < story.castle.size(); ++i) {
    const BattleStory::CastleSample& s = story.castle[i];
    EXPECT_EQ(strength->graph.lines[0].points[i], glm::vec2(s.time, s.playerStrength));
    EXPECT_EQ(strength->graph.lines[1].points[i], glm::vec2(s.time, s.enemyStrength));
    EXPECT_EQ(units->graph.lines[0].points[i], glm::vec2(s.time, static_cast<float>(s.playerUnits)));
    EXPECT_EQ(units->graph.lines[1].points[i], glm::vec2(s.time, static_cast<float>(s.enemyUnits)));
  }
  // The axis must at least reach the strength the player's castle had in the first sample.
  EXPECT_GE(strength->graph.valueTop, story.castle.front().playerStrength);
  EXPECT_EQ(game.shared<PaintedGraphs>().find("graph/victoryGraph strength"), nullptr) << "the victory panel is hidden";
  Object* top = game.find("defeatGraph strength top");
  ASSERT_TRUE(top);
  // The label beside the graph shows the top value as a whole number, with any fraction dropped.
  EXPECT_EQ(top->get<UIText>()->text, std::to_string(static_cast<int>(strength->graph.valueTop)));
}

}  // namespace
}  // namespace outposts
