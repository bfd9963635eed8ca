/*
 * Maps graph values to picture fractions, picks round axis steps and keeps named graphs with
 * revisions. The step and label functions are pure. In the board, set() stamps an entry from one
 * shared counter, and find() hands it back for comparison.
 */
#include "platform/LineGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace outposts {

glm::vec2 plotPoint(const LineGraph& graph, glm::vec2 point) {
  // The floor keeps a zero or negative axis end from dividing by zero or flipping the plot.
  const float u = std::clamp(point.x / std::max(graph.timeEnd, 1e-6f), 0.0f, 1.0f);
  const float v = std::clamp(point.y / std::max(graph.valueTop, 1e-6f), 0.0f, 1.0f);
  return {LineGraph::kLeft + u * (LineGraph::kRight - LineGraph::kLeft),
          LineGraph::kBottom + v * (LineGraph::kTop - LineGraph::kBottom)};
}

float niceValueStep(float range, int steps) {
  steps = std::max(steps, 1);
  // Tries 1, 2, 5, 10... in rising order, so the first fit is the least: range 45 in 5 steps gives
  // 10, since 5 * 5 falls short.
  for (float power = 1.0f; power < 1e9f; power *= 10.0f)
    for (float mantissa : {1.0f, 2.0f, 5.0f})
      if (range <= mantissa * power * static_cast<float>(steps)) return mantissa * power;
  return 1e9f;
}

float niceTimeStep(float seconds, int ticks) {
  ticks = std::max(ticks, 1);
  constexpr float kSteps[] = {5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
  for (float step : kSteps)
    if (seconds <= step * static_cast<float>(ticks)) return step;
  // Past ten hours: whole hours.
  return 3600.0f * std::ceil(seconds / (3600.0f * static_cast<float>(ticks)));
}

std::string graphClockText(float seconds) {
  const long whole = std::max(0L, static_cast<long>(std::floor(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

void PaintedGraphs::set(const std::string& name, LineGraph graph) {
  Entry& entry = entries_[name];
  entry.graph = std::move(graph);
  // The counter spans all names, so a replaced graph never repeats an earlier revision.
  entry.revision = ++revisions_;
}

const PaintedGraphs::Entry* PaintedGraphs::find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace outposts
