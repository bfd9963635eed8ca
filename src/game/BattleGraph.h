// BattleGraph: the story of a battle (game/BattleStory.h) drawn as graphs on the results
// panels — for a conquest battle the units and the bases of each side, for a castle battle
// both sides' castle strength and units — in the sides' colours, over the battle's time.
//
// storyGraph() makes the graph of one measure as plain data; BattleGraphView, a component of
// the panel that shows it, puts that graph on the board of painted pictures
// (platform/LineGraph.h) under its picture name once the battle's story has ended, and
// writes the labels around it: the value at the top of the plot, the battle's length at
// the right end of its time axis, and which sides have a line (the legend). Its object's
// renderer or interface image names the picture; the device paints it.
//
// One view per graph, owned by the panel's object tree; it draws in the first update in
// which its object is active and the story has ended (the panels are hidden until then),
// and once per battle.
#pragma once

#include <array>
#include <string>

#include "game/BattleStory.h"
#include "platform/Component.h"
#include "platform/LineGraph.h"
#include "platform/Object.h"

namespace outposts {

enum class StoryMeasure {
  Units,     // units of each side: in bases and columns (conquest), on the field (castle)
  Bases,     // bases held by each side (conquest)
  Strength,  // castle strength of each side (castle)
};

// The sides' colours, as the bases show them: by base side (neutral, the player, the enemy,
// the outlanders).
Color storySideColor(int side);
// The sides' names in a legend: "", "You", "Enemy", "Outlanders".
const char* storySideName(int side);

// The graph of `measure` over the story: one line per side that took part (a conquest side
// with a base or a unit in some sample; both castle sides), time from 0 to the last
// sample, values from 0 to a round top above the largest. A story of another kind, or none
// yet, gives a graph without lines.
LineGraph storyGraph(const BattleStory& story, StoryMeasure measure, int width, int height);
// Whether `side` (a base side) has a line in storyGraph() of this story.
bool storySideTookPart(const BattleStory& story, int side);

class BattleGraphView : public Component {
 public:
  std::string picture;  // the picture name its renderer or image shows ("graph/...")
  StoryMeasure measure = StoryMeasure::Units;
  int width = 640;  // texels of the picture
  int height = 240;
  ObjectRef topLabel;               // a text: the value at the top of the plot
  ObjectRef endLabel;               // a text: the battle's length, "m:ss"
  bool roundUp = true;              // the length in whole seconds rounded up (else down)
  std::array<ObjectRef, 4> legend;  // by base side: a text object, shown when the side has a line

  void update() override;
  bool drawn() const { return drawn_; }

 private:
  bool drawn_ = false;
};

// Writes `text` into the TextMesh or the UIText of `o` (whichever it has).
void setShownText(Object* o, const std::string& text);

}  // namespace outposts
