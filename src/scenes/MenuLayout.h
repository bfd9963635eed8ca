// MenuLayout: how a front-end scene sits on a screen of any shape. Its title and subtitle
// anchor to the top edge, its hint and back button to the bottom, its background and loading
// plane cover the whole view; between them its groups of buttons flow (GridFlow) one under
// the other, each as many across as fit, and the one group that may scroll takes the room
// left, with its arrows above and below it when its rows do not all fit.
//
// A button is a slot: a holder object with the button and its label (and a lock cover) as
// children, built at its size on a 16:9 screen and moved and scaled whole by the layout. The
// plan is filled when the scene is built and laid out by its FrontEndLayout; on a 16:9
// screen the positions are those the scene was drawn with.
#pragma once

#include <string>
#include <vector>

#include "frontend/GridFlow.h"
#include "frontend/ScrollRows.h"
#include "frontend/TextFit.h"
#include "frontend/ViewFrame.h"
#include "platform/Object.h"

namespace outposts {

class TextMesh;

// A flat text that keeps the words it was given, re-broken into lines for each width.
struct MenuText {
  ObjectRef object;
  std::string text;
  float size = 0.3f;  // its character size on a 16:9 screen [units]
  float at = 0.0f;    // its height on a 16:9 screen, for a note [world z]
};

struct MenuGroup {
  std::vector<ObjectRef> slots;  // in reading order
  GridSpec grid;                 // count is the slots'; cell and gap at 16:9
  float gapAbove = 0.4f;         // from the group above [units]
  ScrollRows* scroll = nullptr;  // the group that takes the room left and scrolls in it
};

struct MenuPlan {
  ObjectRef background, loadingPlane;
  MenuText title, subtitle, hint;
  std::vector<MenuText> notes;  // single lines under the subtitle (a folder, "no maps")
  ObjectRef back;               // the back button's slot, bottom left; none when null
  // The page turner of a list on pages, bottom right: its two buttons' slots and its label.
  ObjectRef pagePrevious, pageNext;
  MenuText pageLabel;
  float contentTop = 3.0f;      // the first group's top at 16:9 [world z]
  std::vector<MenuGroup> groups;
  ObjectRef scrollUp, scrollDown;  // slots of the scrolling group's arrows
};

void layOutMenu(const MenuPlan& plan, const ViewFrame& frame);

}  // namespace outposts
