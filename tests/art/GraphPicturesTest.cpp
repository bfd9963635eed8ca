// The battle graph's picture: each line is drawn in its colour where plotPoint() puts its
// points, and nowhere else; the field is half clear and the picture clear outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "art/GraphPictures.h"
#include "platform/LineGraph.h"

namespace outposts {
namespace {

// Checks pictures from paintGraph() by reading back single texels, so no display or stored
// reference image is needed. A probe is given in seconds and value, plotPoint() turns it into a
// fraction of the picture, and texelAt() fetches the colour there. Painter and probes thus share
// one mapping, and a change to the margins moves both together. The last test leaves pictures
// aside and checks the axis steps and clock labels as plain numbers.
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct Texel {
  int r, g, b, a;
};

// The fraction runs from 0 to 1 with y growing upwards, since 0.995 is read as above the plot. A
// fraction of 1.0 on a 400 wide picture gives 400, which the clamp brings back to column 399.
Texel texelAt(const Picture& p, glm::vec2 fraction) {
  const int x = std::clamp(static_cast<int>(fraction.x * static_cast<float>(p.width)), 0, p.width - 1);
  const int y = std::clamp(static_cast<int>(fraction.y * static_cast<float>(p.height)), 0, p.height - 1);
  const uint8_t* t = &p.rgba[static_cast<size_t>((y * p.width + x) * 4)];
  return {t[0], t[1], t[2], t[3]};
}

// The alpha bound keeps the half clear field, which stays under 200, from passing for a line.
bool looksRed(Texel t) { return t.r > 200 && t.g < 60 && t.b < 60 && t.a > 200; }
bool looksBlue(Texel t) { return t.b > 200 && t.r < 60 && t.g < 60 && t.a > 200; }

LineGraph twoLines() {
  LineGraph graph;
  graph.width = 400;
  graph.height = 200;
  graph.timeEnd = 100.0f;
  graph.valueTop = 10.0f;
  graph.tickEvery = 10.0f;
  graph.gridEvery = 5.0f;
  graph.lines.push_back({kRed, {{0.0f, 8.0f}, {100.0f, 8.0f}}});                    // flat, high
  graph.lines.push_back({kBlue, {{0.0f, 0.0f}, {50.0f, 2.0f}, {100.0f, 2.0f}}});  // rises, then flat
  return graph;
}

TEST(GraphPicture, EachLineIsDrawnInItsColourWhereItsPointsAre) {
  const LineGraph graph = twoLines();
  const Picture p = paintGraph(graph);
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 200);
  // texelAt() indexes four bytes a texel without checking the buffer, so a wrong size has to stop
  // the test here.
  ASSERT_EQ(p.rgba.size(), 400u * 200u * 4u);
  struct Probe {
    const char* what;
    glm::vec2 at;  // seconds, value
    bool red, blue;
  };
  // The blue line climbs from 0 to 2 in 50 seconds, so it is at 1 after 25 and at 1.6 after 40,
  // well over the probe at 0.3.
  const Probe probes[] = {
      {"the red line's middle", {50.0f, 8.0f}, true, false},
      {"the red line near its end", {95.0f, 8.0f}, true, false},
      {"the blue line on its way up", {25.0f, 1.0f}, false, true},
      {"the blue line's flat end", {80.0f, 2.0f}, false, true},
      {"between the lines", {50.0f, 5.0f}, false, false},
      {"under the blue line's rise", {40.0f, 0.3f}, false, false},
      {"above the red line", {50.0f, 9.7f}, false, false},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.what);
    const Texel t = texelAt(p, plotPoint(graph, probe.at));
    EXPECT_EQ(looksRed(t), probe.red) << t.r << "," << t.g << "," << t.b << "," << t.a;
    EXPECT_EQ(looksBlue(t), probe.blue) << t.r << "," << t.g << "," << t.b << "," << t.a;
  }
}

TEST(GraphPicture, TheFieldIsHalfClearAndAroundItThePictureIsClear) {
  LineGraph graph = twoLines();
  // Without lines, the probe at value 7 meets bare field, between the multiples of gridEvery at 5
  // and 10.
  graph.lines.clear();
  const Picture p = paintGraph(graph);
  EXPECT_TRUE(p.seeThrough);
  const Texel field = texelAt(p, plotPoint(graph, {30.0f, 7.0f}));
  EXPECT_GT(field.a, 40);
  EXPECT_LT(field.a, 200);
  EXPECT_EQ(texelAt(p, {0.5f, 0.995f}).a, 0) << "above the plot";
  EXPECT_EQ(texelAt(p, {0.005f, 0.5f}).a, 0) << "left of the plot";
  // The time axis runs light along the bottom of the field.
  const Texel axis = texelAt(p, plotPoint(graph, {50.0f, 0.0f}));
  EXPECT_GT(axis.r, 180);
  EXPECT_GT(axis.a, 180);
}

TEST(GraphPicture, ValuesPastTheAxesStayInTheFrame) {
  LineGraph graph = twoLines();
  // Value 50 is held at valueTop, so the line must show at 10.
  graph.lines = {{kRed, {{-10.0f, 50.0f}, {200.0f, 50.0f}}}};  // above the top, both ends past the time axis
  const Picture p = paintGraph(graph);
  EXPECT_TRUE(looksRed(texelAt(p, plotPoint(graph, {50.0f, 10.0f}))));
  EXPECT_EQ(texelAt(p, {0.5f, 0.995f}).a, 0) << "nothing drawn past the frame's top";
}

TEST(GraphAxes, StepsAreRoundAndCoverTheRange) {
  struct Case {
    float range;
    int steps;
    float step;
  };
  // The step is at least range / steps and never under 1: 150 / 4 is 37.5, giving 50, while 201 /
  // 4 is 50.25, giving 100.
  const Case values[] = {{1.0f, 4, 1.0f}, {7.0f, 4, 2.0f}, {150.0f, 4, 50.0f}, {151.0f, 4, 50.0f},
                         {201.0f, 4, 100.0f}, {8000.0f, 4, 2000.0f}, {0.0f, 4, 1.0f}};
  for (const Case& c : values) EXPECT_FLOAT_EQ(niceValueStep(c.range, c.steps), c.step) << c.range;
  // Time steps follow the clock: 81 / 8 is just over 10, giving 15.
  const Case times[] = {{30.0f, 8, 5.0f}, {41.0f, 8, 10.0f}, {81.0f, 8, 15.0f}, {600.0f, 8, 120.0f},
                        {900.0f, 8, 120.0f}, {86400.0f, 8, 3600.0f * 3.0f}};
  for (const Case& c : times) EXPECT_FLOAT_EQ(niceTimeStep(c.range, c.steps), c.step) << c.range;
  // Part seconds are dropped, and minutes run past 59 with no hours.
  EXPECT_EQ(graphClockText(0.0f), "0:00");
  EXPECT_EQ(graphClockText(155.9f), "2:35");
  EXPECT_EQ(graphClockText(3600.0f), "60:00");
}

}  // namespace
}  // namespace outposts
