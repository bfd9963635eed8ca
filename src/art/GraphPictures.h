// GraphPictures: paints a LineGraph (platform/LineGraph.h) into a picture — the results
// panels' story of a battle. Headless and pure: the same graph gives the same bytes.
//
// The plot's frame lies where plotPoint() says: a dark, half-clear field with faint level
// lines every gridEvery, a light time axis along its bottom with a tick every tickEvery
// seconds (longer at each minute), and a light value axis up its left side; the lines are
// drawn over it in their own colours, each about 1/60 of the picture's height wide (at
// least two texels), joined smoothly. Outside the frame the picture is clear, so the panel
// shows through. The device calls it for the graphs of PaintedGraphs; tests read its
// pixels.
#pragma once

#include "art/Picture.h"
#include "platform/LineGraph.h"

namespace outposts {

Picture paintGraph(const LineGraph& graph);

}  // namespace outposts
