// LayoutCheck: whether a frame is laid out for the screen it shows on — every interactive
// element inside the screen, clear of the others and, on a phone, large enough for a
// finger; every text inside its box.
//
// Plain functions over a Game, called between frames (after Game::tick) on its thread;
// they change nothing. The interactive elements are the retained interface's buttons,
// sliders and drop-downs, the immediate-mode GUI's buttons of the last frame, and the
// world's buttons (TapTarget.h) projected through the main camera. One counts when a tap
// at its centre would reach it, or would reach another interactive element there (so an
// overlap is seen), or when its centre is off the screen; one under a panel of the
// interface, or behind a collider that is no tap target (the ground over a hidden page, a
// shield over a parked panel), is not there for the player and does not count. Texts are
// the interface's texts, measured as fitted (UI.h), and the world's texts, measured as the
// device draws them; a world text hidden the same way does not count. Sizes are pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/UI.h"

namespace outposts {

class Game;
class Object;
struct Screen;

struct LayoutElement {
  enum class Kind { Button, Slider, Dropdown, GuiButton, WorldButton, Text, WorldText };
  Kind kind = Kind::Button;
  std::string name;  // the object's path ("HUD/pauseBtn"); a GUI button's caption
  Rect rect;         // where it is on the screen, pixels from the bottom-left
  Rect box;          // a text's box: its element's rectangle, its button's, or the screen
  const Object* object = nullptr;  // null for a GUI button
  bool interactive() const { return kind != Kind::Text && kind != Kind::WorldText; }
};

// The frame's interactive elements and texts, as described above, in the order of the
// objects that hold them (GUI buttons after the retained ones, in their drawing order).
std::vector<LayoutElement> layoutElements(Game& game);

struct LayoutRules {
  float leastTarget = 0.0f;  // pixels that an interactive element's shorter side needs; 0 none
};

// The pixels of a 9 mm touch target at `dpiScale` pixels per point, with a phone's 160
// points per inch: 57 at density 1, 170 at density 3.
float touchTargetPixels(float dpiScale);

// The rules a screen is held to. A phone's screen — one held upright, or one of density 2
// or more — needs every interactive element a touch target wide (touchTargetPixels); the
// others are played with a mouse too, and need nothing more.
LayoutRules layoutRulesFor(const Screen& screen);

// One line per fault, naming the element, where it is and what is wrong: interactive
// elements that are not wholly inside the screen, pairs of them that overlap, ones smaller
// than rules.leastTarget, texts that spill out of their box or off the screen. Empty when
// the frame is laid out well.
std::vector<std::string> layoutFaults(Game& game, const LayoutRules& rules = {});

}  // namespace outposts
