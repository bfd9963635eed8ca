// The layout check on small made-up frames: each row builds a few elements on a 1280x720
// screen (a top-down camera over the world, as the menus and battles have) and names the
// faults it must report, or none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/LayoutCheck.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/TapTarget.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

// Interface elements in pixels from the bottom-left corner.
template <class T>
T& element(Game& game, const std::string& name, Rect place, Object* parent = nullptr) {
  // Anchors and pivot at 0 make anchoredPosition the distance from the parent's bottom-left corner
  // to the element's own. With a parent the place therefore counts from it: 20,20 inside a card at
  // 100,100 stands at 120,120 on the screen.
  T& e = game.createObject(name, parent).add<T>();
  e.anchorMin = e.anchorMax = e.pivot = glm::vec2(0.0f);
  e.anchoredPosition = {place.x, place.y};
  e.sizeDelta = {place.width, place.height};
  return e;
}

// A world button lying flat at (x, z), w by h world units (the top-down camera shows 72
// pixels a unit at 1280x720), a tap target unless `target` is false.
Object& worldButton(Game& game, const std::string& name, float x, float z, float w, float h, bool target = true,
                    float y = 0.0f) {
  // The centre of the view is pixel 640,360, so the rectangle starts at 640 + 72 * (x - w / 2) and
  // 360 + 72 * (z - h / 2). At 0,0 with 2 by 1 units that gives 568,324 and 144x72. A larger y
  // brings the button nearer the camera, over the others.
  Object& button = game.createObject(name);
  button.setPosition({x, y, z});
  button.setLocalScale({w, 0.1f, h});
  button.add<BoxCollider>();
  // Without a tap target the collider can still cover what lies below it, but is not checked as a
  // button itself.
  if (target) button.add<TapTarget>();
  return button;
}

// The button must have been made with a tap target, since the label is tied to it there. That tie
// is what makes the check measure the text against the button's rectangle instead of treating it
// as a text of its own.
TextMesh& worldLabel(Game& game, Object& button, const std::string& text, float size) {
  Object& label = game.createObject(button.name() + " label");
  label.setPosition(button.position() + glm::vec3{0.0f, 0.1f, 0.0f});
  // Turned to lie flat and face the camera above.
  label.setEulerAngles({90.0f, 0.0f, 0.0f});
  TextMesh& mesh = label.add<TextMesh>();
  mesh.text = text;
  mesh.characterSize = size;
  mesh.anchor = TextAnchor::MiddleCenter;
  button.get<TapTarget>()->label = &label;
  return mesh;
}

// Draws its button anew in each onGUI(), so the check can find it only after a tick has run.
class GuiButtonAt final : public Component {
 public:
  GuiRect rect;
  void onGUI() override { game().gui().button(rect, "Go"); }
};

struct LayoutCase {
  const char* what;
  std::function<void(Game&)> build;
  // Empty means that the frame must be clean. The number of faults has to match too, so an extra
  // one is not overlooked.
  std::vector<std::string> faults;  // a part of each fault's line, in the order reported
};

// Builds a fresh game for each case, so no elements carry over. The tick comes between building
// and checking because GUI buttons exist only as commands of a finished pass. The default rules
// ask for no least size.
std::vector<std::string> faultsOf(const LayoutCase& c, const LayoutRules& rules = {}) {
  Game game;
  addTopDownCamera(game);
  c.build(game);
  game.input().beginFrame();
  game.tick(1.0 / 60.0);
  return layoutFaults(game, rules);
}

void expectFaults(const LayoutCase& c, const std::vector<std::string>& faults) {
  // Leaves this helper when the counts differ, which keeps the loop below from indexing past the
  // shorter list.
  ASSERT_EQ(faults.size(), c.faults.size()) << c.what << ":\n" << ::testing::PrintToString(faults);
  for (size_t i = 0; i < faults.size(); ++i)
    EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << c.what << ": " << faults[i];
}

TEST(LayoutCheck, ReportsWhatIsOffTheScreenOverlapsOrSpills) {
  const LayoutCase cases[] = {
      {"two buttons side by side, a slider and a label inside its box",
       [](Game& g) {
         element<UIButton>(g, "Left", {10, 10, 200, 80});
         // Starts at 210, exactly where the left one ends (10 + 200): edges that touch are no
         // overlap.
         element<UIButton>(g, "Right", {210, 10, 200, 80});
         element<UISlider>(g, "Volume", {10, 200, 300, 40});
         UIText& t = element<UIText>(g, "Title", {400, 600, 400, 60});
         t.text = "Outposts";
       },
       {}},
      {"a button past the right edge",
       [](Game& g) { element<UIButton>(g, "Next", {1200, 10, 200, 80}); },
       {"button \"Next\" at 1200,10 200x80 is not wholly inside the 1280x720 screen"}},
      {"a drop-down below the bottom edge, its centre off the screen",
       [](Game& g) { element<UIDropdown>(g, "Quality", {10, -100, 200, 60}); },
       {"drop-down \"Quality\" at 10,-100 200x60 is not wholly inside"}},
      {"two buttons over each other",
       [](Game& g) {
         // A spans x 10 to 210 and B starts at 150, which leaves 60; upwards A ends at 90 and B
         // starts at 50, which leaves 40.
         element<UIButton>(g, "A", {10, 10, 200, 80});
         element<UIButton>(g, "B", {150, 50, 200, 80});
       },
       {"button \"A\" at 10,10 200x80 and button \"B\" at 150,50 200x80 overlap by 60x40"}},
      {"a button inside another button: one holds the other",
       [](Game& g) {
         UIButton& outer = element<UIButton>(g, "Card", {100, 100, 300, 300});
         // Stands at 120,120 to 220,180, wholly within its parent's 100 to 400, so the shared area
         // is no fault.
         element<UIButton>(g, "Buy", {20, 20, 100, 60}, &outer.object());
       },
       {}},
      {"a button off the screen under a panel over the whole screen still counts: it is off",
       [](Game& g) {
         // Spans x -150 to -50. The page made next covers just the screen itself, so it cannot
         // hide this button.
         element<UIButton>(g, "Lost", {-150, 10, 100, 80});
         element<UIImage>(g, "Page", {0, 0, 1280, 720});
       },
       {"button \"Lost\""}},
      {"a button hidden under a panel, and one on the panel",
       [](Game& g) {
         element<UIButton>(g, "Behind", {10, 10, 200, 80});
         // Elements made later lie on top, so the page hides the button before it but not the one
         // after. Otherwise the two buttons would be reported, since their rectangles share
         // 110x40.
         element<UIImage>(g, "Page", {0, 0, 1280, 720});
         element<UIButton>(g, "OnPage", {100, 50, 200, 80});
       },
       {}},
      {"a button under a button of a page laid over it whole",
       [](Game& g) {
         element<UIButton>(g, "Small", {100, 100, 100, 50});
         // Covers the small button on all sides and was made later, so the small one counts as
         // hidden. In the row with A and B the cover is only partial, and that is what makes a
         // fault.
         element<UIButton>(g, "Large", {50, 50, 300, 200});
       },
       {}},
      {"a text without best fit, too long for its box",
       [](Game& g) {
         UIText& t = element<UIText>(g, "Caption", {10, 10, 100, 30});
         t.text = "A caption far too long for the box";
         // Best fit is on unless switched off, as the next row shows by leaving it alone. Without
         // it the line keeps its size and runs 286 pixels wide in a box of 100.
         t.bestFit = false;
       },
       {"text \"Caption\" at 10,23 286x17 spills out of its box 10,10 100x30"}},
      {"the same text with best fit",
       [](Game& g) {
         UIText& t = element<UIText>(g, "Caption", {10, 10, 100, 30});
         t.text = "A caption far too long for the box";
       },
       {}},
      {"a hidden button and an empty text do not count",
       [](Game& g) {
         element<UIButton>(g, "Gone", {1200, 10, 200, 80}).object().setActive(false);
         // The box lies off the screen, but with no text set there is nothing to see and nothing
         // to report.
         element<UIText>(g, "Blank", {-50, -50, 10, 10});
       },
       {}},
      {"a GUI button past the bottom of the screen (its rectangle counts from the top)",
       [](Game& g) { g.createObject("Gui").add<GuiButtonAt>().rect = {10, 680, 100, 80}; },
       {"GUI button \"Go\" at 10,-40 100x80 is not wholly inside"}},
      {"a world button in view with its label",
       [](Game& g) { worldLabel(g, worldButton(g, "Play", 0, 0, 3, 1), "Play", 0.4f); },
       {}},
      {"a world button past the left edge of the view",
       [](Game& g) { worldButton(g, "Far", -9.5f, 0, 2, 1); },
       {"world button \"Far\" at -116,324 144x72 is not wholly inside the 1280x720 screen"}},
      {"a world button over another",
       [](Game& g) {
         worldButton(g, "One", 0, 0, 2, 1);
         // One covers x 568 to 712 and this one starts at 640, so they share 72 pixels across and
         // their full height of 72.
         worldButton(g, "Two", 1, 0, 2, 1);
       },
       {"world button \"One\" at 568,324 144x72 and world button \"Two\" at 640,324 144x72 overlap by 72x72"}},
      {"a world button under a collider that is no tap target (a page's shield)",
       [](Game& g) {
         worldButton(g, "Far", -9.5f, 0, 2, 1);
         // At 30 by 20 units and 2 units up this reaches from x -440 to 1720, so it also covers
         // the part of the far button that is outside the view. Nothing of that button is left to
         // report.
         worldButton(g, "Shield", 0, 0, 30, 20, false, 2.0f);
       },
       {}},
      {"world buttons over each other under the interface's panel",
       [](Game& g) {
         worldButton(g, "One", 0, 0, 2, 1);
         worldButton(g, "Two", 1, 0, 2, 1);
         // The interface is drawn over the world, so its panel hides both buttons and their
         // overlap with them.
         element<UIImage>(g, "Page", {0, 0, 1280, 720});
       },
       {}},
      {"a world label wider than its button",
       [](Game& g) { worldLabel(g, worldButton(g, "Play", 0, 0, 2, 1), "A label too long for its button", 0.4f); },
       {"world text \"Play label\" at 417,346 445x29 spills out of its box 568,324 144x72"}},
      {"a world text of its own past the top of the view",
       [](Game& g) {
         Object& o = g.createObject("Banner");
         // 4.9 units up is pixel 360 + 352.8 = 712.8. With a height of 72 the text reaches about
         // 749, past the top at 720.
         o.setPosition({0, 0, 4.9f});
         o.setEulerAngles({90.0f, 0.0f, 0.0f});
         TextMesh& t = o.add<TextMesh>();
         t.text = "Victory";
         t.characterSize = 1.0f;
         t.anchor = TextAnchor::MiddleCenter;
       },
       {"world text \"Banner\" at 514,677 252x72 is not wholly inside the 1280x720 screen"}},
      {"a world text of its own over a world button (a hint over the last button)",
       [](Game& g) {
         worldButton(g, "Credits", 0, 0, 4, 1);
         Object& o = g.createObject("Hint");
         // The centre is at 360 - 28.8 = 331.2 and the text about 22 high, so it runs from 320 to
         // 342 and crosses the button, which starts at 324. No tap target names it as a label, so
         // it counts as a stranger lying over the button.
         o.setPosition({0, 0.2f, -0.4f});
         o.setEulerAngles({90.0f, 0.0f, 0.0f});
         TextMesh& t = o.add<TextMesh>();
         t.text = "Hold Esc to leave";
         t.characterSize = 0.3f;
         t.anchor = TextAnchor::MiddleCenter;
       },
       {"world text \"Hint\" at 548,320 183x22 lies over world button \"Credits\" at 496,324 288x72"}},
      {"a text that goes with a tagged thing of the world (a column's count over a base)",
       [](Game& g) {
         worldButton(g, "Base", 0, 0, 2, 2);
         Object& column = g.createObject("Column");
         // The count is a child of this tagged object and so belongs to a thing of the world that
         // may pass over a base. The hint in the row before has no such parent and is reported.
         column.setTag("Troop");
         Object& count = g.createObject("Count", &column);
         count.setPosition({0, 0.2f, 0});
         count.setEulerAngles({90.0f, 0.0f, 0.0f});
         TextMesh& t = count.add<TextMesh>();
         t.text = "12";
         t.characterSize = 0.3f;
       },
       {}},
      {"a cover over its slot's button and label (a lock)",
       [](Game& g) {
         Object& slot = g.createObject("Slot");
         Object& button = worldButton(g, "Level", 0, 0, 3, 1);
         // The slot stands at the origin without scale, so joining it after the button is placed
         // moves nothing.
         button.setParent(&slot);
         TextMesh& label = worldLabel(g, button, "Level 2", 0.3f);
         label.object().setParent(&slot);
         // Has the same footprint as the level button, 532 to 748 across, and lies 0.3 up, above
         // the label at 0.1. It hides both, so neither an overlap nor a text over a button is
         // reported.
         worldButton(g, "Lock", 0, 0, 3, 1, true, 0.3f).setParent(&slot);
       },
       {}},
  };
  for (const LayoutCase& c : cases) expectFaults(c, faultsOf(c));
}

// A side of 200 does not make up for one of 40: each side has to reach the least size. The message
// rounds 56.69 to 57. The same button passes under the default rules, which shows that the limit
// comes from the rules given.
TEST(LayoutCheck, OnAPhoneEveryTargetIsFingerSized) {
  const LayoutCase small{"a 40 pixel button",
                         [](Game& g) { element<UIButton>(g, "Tiny", {10, 10, 200, 40}); },
                         {"button \"Tiny\" at 10,10 200x40 is smaller than a touch target of 57 pixels a side"}};
  expectFaults(small, faultsOf(small, {touchTargetPixels(1.0f)}));
  const LayoutCase none{small.what, small.build, {}};
  expectFaults(none, faultsOf(none));
  const LayoutCase large{"a 60 pixel button", [](Game& g) { element<UIButton>(g, "Big", {10, 10, 200, 60}); }, {}};
  expectFaults(large, faultsOf(large, {touchTargetPixels(1.0f)}));
}

// Nine millimetres at 160 pixels an inch are 9 / 25.4 * 160 = 56.69 pixels, and a density of 3
// gives three times that.
TEST(LayoutCheck, TouchTargetsAreNineMillimetresAndOnlyPhonesNeedThem) {
  EXPECT_NEAR(touchTargetPixels(1.0f), 56.69f, 0.01f);
  EXPECT_NEAR(touchTargetPixels(3.0f), 170.08f, 0.01f);
  struct ScreenCase {
    int width, height;
    float density;
    bool phone;
  };
  // Neither the shape nor the density settles it alone: 2340x1080 is a phone at density 3, while
  // 2560x1080 at 1 and 1920x1080 at 1.5 are not. A square 600x600 window is not one either.
  const ScreenCase cases[] = {{1280, 720, 1.0f, false}, {2560, 1080, 1.0f, false}, {1920, 1080, 1.5f, false},
                              {720, 1280, 1.0f, true},  {1080, 2340, 3.0f, true},  {2340, 1080, 3.0f, true},
                              {600, 600, 1.0f, false}};
  for (const ScreenCase& c : cases) {
    Screen screen;
    screen.width = c.width;
    screen.height = c.height;
    screen.dpiScale = c.density;
    // A least target of 0 switches the size check off.
    EXPECT_FLOAT_EQ(layoutRulesFor(screen).leastTarget, c.phone ? touchTargetPixels(c.density) : 0.0f)
        << c.width << "x" << c.height << " at " << c.density;
  }
}

TEST(LayoutCheck, ElementsAreNamedByTheirPathAndPlacedOnTheScreen) {
  Game game;
  addTopDownCamera(game);
  UIButton& panel = element<UIButton>(game, "Panel", {100, 100, 400, 300});
  element<UIButton>(game, "Ok", {10, 10, 100, 50}, &panel.object());
  worldButton(game, "Base", 0, 0, 1, 1);
  game.input().beginFrame();
  game.tick(1.0 / 60.0);
  std::vector<std::string> names;
  for (const LayoutElement& e : layoutElements(game)) names.push_back(e.name);
  // Interface elements come before world buttons here, and a child's name carries its parent's in
  // front, which tells apart elements that share a name on different panels.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Panel/Ok", "Base"}));
  const std::vector<LayoutElement> elements = layoutElements(game);
  // The panel's 100,100 plus the button's own 10,10: the rectangle is in screen pixels, not
  // relative to the parent.
  EXPECT_EQ(elements[1].rect, (Rect{110, 110, 100, 50}));
  EXPECT_EQ(elements[2].kind, LayoutElement::Kind::WorldButton);
  // One unit is 72 pixels wide around the centre at 640, so it starts at 640 - 36 = 604. The
  // tolerance allows for rounding on the way through the camera.
  EXPECT_NEAR(elements[2].rect.x, 604.0f, 0.01f);
  EXPECT_NEAR(elements[2].rect.width, 72.0f, 0.01f);
}

}  // namespace
}  // namespace outposts
