// LineGraph: a graph of lines over time as plain data — what the game wants drawn, not how —
// and the board of graphs the game paints into pictures at run time.
//
// The game fills a LineGraph (the results panels' story of a battle) and puts it on the
// board, game.shared<PaintedGraphs>(), under a picture name of its own ("graph/..."); any
// material or interface image may then name that picture. The device paints the graph
// with the art layer (art/GraphPictures.h) when it first draws the name and again whenever
// the board's revision of it has changed; headless, nothing paints and tests read the data
// or paint it themselves. Plain data, on the game's thread; an entry lives until replaced
// or until the Game ends.
//
// Both the painter and the game's labels place things by plotPoint(), so a label written
// under a tick stands where the picture draws it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Render.h"

namespace outposts {

struct GraphLine {
  Color color;
  std::vector<glm::vec2> points;  // (seconds, value), in increasing time
};

struct LineGraph {
  int width = 512;  // texels of the picture
  int height = 256;
  float timeEnd = 1.0f;     // seconds at the right end of the time axis (above 0)
  float valueTop = 1.0f;    // the value at the top of the plot (above 0)
  float tickEvery = 1.0f;   // seconds between the time axis' ticks (above 0)
  float gridEvery = 1.0f;   // values between the plot's level lines (above 0)
  std::vector<GraphLine> lines;  // drawn in order, the last on top

  // Where the plot's frame lies in the picture, as fractions of its width and height: room
  // is kept around it for the lines' width and the ticks under the time axis.
  static constexpr float kLeft = 0.02f, kRight = 0.98f, kBottom = 0.12f, kTop = 0.95f;
};

// Where (seconds, value) lies in the picture, as fractions from its bottom-left corner
// (0..1 inside the picture; values past the axes' ends are clamped to the frame).
glm::vec2 plotPoint(const LineGraph& graph, glm::vec2 point);

// A step of 1, 2 or 5 times a power of ten, the least such that `range` takes at most
// `steps` of them: the level lines of a value axis (at least 1: counts are whole).
float niceValueStep(float range, int steps);
// The least of 5, 10, 15, 30 s, 1, 2, 5, 10, 15, 30 min and 1 h... such that `seconds` takes
// at most `ticks` of it: the ticks of a time axis.
float niceTimeStep(float seconds, int ticks);

// A time axis label, "m:ss" of whole seconds (rounded down): 0 gives "0:00", 155 "2:35", 3600 "60:00".
std::string graphClockText(float seconds);

// The graphs to paint, by picture name.
struct PaintedGraphs {
  struct Entry {
    LineGraph graph;
    uint64_t revision = 0;  // raised by every set()
  };

  // Puts `graph` under `name`, replacing what was there.
  void set(const std::string& name, LineGraph graph);
  // The entry of `name`, or null.
  const Entry* find(const std::string& name) const;
  const std::map<std::string, Entry>& entries() const { return entries_; }

 private:
  std::map<std::string, Entry> entries_;
  uint64_t revisions_ = 0;
};

}  // namespace outposts
