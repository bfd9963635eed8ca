/*
 * Turns the recorded samples of a battle into line graphs and their labels. storyGraph() picks the
 * sample list by the kind of story and hands it to addLines(), one template for both sample types
 * that reads values through the measureOf() overloads. BattleGraphView::update() waits for the
 * story to end, builds the graph once, writes the labels and legend from it and then hands it over
 * to the shared PaintedGraphs.
 */
#include "game/BattleGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

namespace {

// At most this many level lines up the value axis and ticks along the time axis.
constexpr int kLevels = 4;
constexpr int kTicks = 8;
constexpr int kSides = 4;

float measureOf(const BattleStory::ConquestSample& s, StoryMeasure m, int side) {
  return static_cast<float>(m == StoryMeasure::Bases ? s.bases[side] : s.units[side]);
}

// Any side but 1 reads as the enemy here, so the caller must filter sides first, as addLines()
// does with storySideTookPart().
float measureOf(const BattleStory::CastleSample& s, StoryMeasure m, int side) {
  const bool player = side == 1;
  if (m == StoryMeasure::Strength) return player ? s.playerStrength : s.enemyStrength;
  return static_cast<float>(player ? s.playerUnits : s.enemyUnits);
}

template <class Sample>
void addLines(LineGraph& graph, const BattleStory& story, const std::vector<Sample>& samples, StoryMeasure m) {
  float largest = 0.0f;
  // Starts at 1 because neutral, side 0, gets no line.
  for (int side = 1; side < kSides; ++side) {
    if (!storySideTookPart(story, side)) continue;
    GraphLine line;
    line.color = storySideColor(side);
    for (const Sample& s : samples) {
      const float value = std::max(0.0f, measureOf(s, m, side));
      line.points.emplace_back(s.time, value);
      largest = std::max(largest, value);
    }
    graph.lines.push_back(std::move(line));
  }
  // At least one second, so a battle that ends at once still has a time axis with some length.
  if (!samples.empty()) graph.timeEnd = std::max(samples.back().time, 1.0f);
  graph.gridEvery = niceValueStep(std::max(largest, 1.0f), kLevels);
  // Rounds the top up to a whole number of grid steps: with a step of 50 and a largest value of
  // 130, ceil(2.6) is 3 and the top is 150. The lower limit of one step keeps the axis from
  // collapsing when all values are zero.
  graph.valueTop = graph.gridEvery * std::max(1.0f, std::ceil(largest / graph.gridEvery));
}

}  // namespace

Color storySideColor(int side) {
  switch (side) {
    case 1: return Color::fromBytes(50, 125, 235);
    case 2: return Color::fromBytes(220, 50, 45);
    case 3: return Color::fromBytes(245, 150, 30);
    default: return Color::fromBytes(150, 150, 150);
  }
}

const char* storySideName(int side) {
  switch (side) {
    case 1: return "You";
    case 2: return "Enemy";
    case 3: return "Outlanders";
    default: return "";
  }
}

bool storySideTookPart(const BattleStory& story, int side) {
  if (story.kind == BattleStory::Kind::Castle) return side == 1 || side == 2;
  if (story.kind != BattleStory::Kind::Conquest || side < 1 || side >= kSides) return false;
  // One sample with a unit or a base is enough, so a side wiped out before the end keeps its line.
  for (const BattleStory::ConquestSample& s : story.conquest)
    if (s.units[side] > 0 || s.bases[side] > 0) return true;
  return false;
}

LineGraph storyGraph(const BattleStory& story, StoryMeasure measure, int width, int height) {
  LineGraph graph;
  graph.width = width;
  graph.height = height;
  if (story.kind == BattleStory::Kind::Conquest)
    addLines(graph, story, story.conquest, measure);
  else if (story.kind == BattleStory::Kind::Castle)
    addLines(graph, story, story.castle, measure);
  // Must follow addLines(), which sets timeEnd from the last sample.
  graph.tickEvery = niceTimeStep(graph.timeEnd, kTicks);
  return graph;
}

void setShownText(Object* o, const std::string& text) {
  if (!o) return;
  if (auto* mesh = o->get<TextMesh>()) mesh->text = text;
  if (auto* ui = o->get<UIText>()) ui->text = text;
}

void BattleGraphView::update() {
  const BattleStory& story = game().shared<BattleStory>();
  // The ended test keeps a half-recorded story from being drawn, and drawn_ limits the work to one
  // pass for this view.
  if (drawn_ || !story.ended) return;
  drawn_ = true;
  LineGraph graph = storyGraph(story, measure, width, height);
  char top[32];
  std::snprintf(top, sizeof top, "%.0f", static_cast<double>(graph.valueTop));
  setShownText(topLabel.get(), top);
  // In whole seconds, as the panel's own figures give the battle's length.
  setShownText(endLabel.get(), graphClockText(roundUp ? std::ceil(graph.timeEnd) : graph.timeEnd));
  for (int side = 0; side < kSides; ++side)
    if (Object* entry = legend[static_cast<size_t>(side)].get()) {
      entry->setActive(storySideTookPart(story, side));
      setShownText(entry, storySideName(side));
    }
  // Comes last because the graph is moved away, and the labels above still read valueTop and
  // timeEnd from it.
  game().shared<PaintedGraphs>().set(picture, std::move(graph));
}

}  // namespace outposts
