// UI: the retained interface — menus, buttons, sliders, drop-downs, health bars laid out in
// screen rectangles that stay from frame to frame until game code changes them.
//
// Every element is a component (a UIRect or one of its kinds), owned by its object and
// valid while the object lives. An element's rectangle is laid out against its parent
// object's UIRect, or against the whole screen when the parent has none (or there is no
// parent), the way rect transforms of common engines do it: anchors pick a part of the
// parent's rectangle, the pivot is the element's own fixed point, sizeDelta is what the
// element adds to the anchored size. Rectangles come out in screen pixels, from the
// bottom-left corner, y up (as Input's points are); an element's own offsets are pixels or
// points (UIRect::units). The layout is worked out each time it is asked for, so it follows
// moved parents, a resized screen and a new density at once.
//
// Stacking: elements stack by layer, then in creation order: a later element of a layer is
// drawn over, and catches the pointer before, an earlier one, and every element of a higher
// layer lies over every element of a lower one. An element's layer is its own `layer` when
// that is not 0, else its parent's (0 at the root), so a menu panel lifts its whole tree
// over the elements that are made after it (a battle's unit cards, made when it starts).
// An open drop-down's list of options lies over everything.
//
// UISystem, owned by Game, turns this frame's pointer and keys into clicks, slider drags,
// drop-down choices, keyboard focus and pointer events in the frame's interface stage; the
// device draws the elements in the drawing stage.
//
// The keyboard: Tab (with a shift key, backwards) moves the focus through the controls a
// pointer could reach now (buttons, sliders, drop-downs that are live, interactable and
// not covered at their centre), in stacking order; Return clicks the focused button or
// opens the focused drop-down; left and right step the focused slider by a twentieth of
// its range (one for whole numbers). In an open drop-down, up and down move the highlight
// over the options that can be chosen, Return chooses the highlighted one and Escape closes
// the list. A click or press on a control focuses it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/TextFit.h"

namespace outposts {

class Game;

// A rectangle on the screen: (x, y) is its bottom-left corner, pixels from the screen's
// bottom-left.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // The left and bottom edges belong to the rectangle, the right and top ones do not, so
  // that of two elements side by side exactly one has a point on their shared edge.
  bool contains(glm::vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

// The place of an interface element. Anchors and pivot are fractions of the parent's and
// the element's own rectangle (0, 0 the bottom-left, 1, 1 the top-right). With both anchors
// at one point the element has the size sizeDelta and its pivot sits anchoredPosition away
// from that point; with anchors apart it stretches with the parent, sizeDelta being added to
// the anchored part. The object's own transform does not enter: elements are placed by
// these fields alone.
class UIRect : public Component {
 public:
  // What anchoredPosition and sizeDelta count in. A point is the screen's dpiScale pixels,
  // so an element built in points keeps its size to the eye and under the finger on a dense
  // phone screen, and is laid out exactly in pixels at density 1. The scenes' interface
  // builders (scenes/InterfaceBuild.h) build in points.
  enum class Units { Pixels, Points };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  Units units = Units::Pixels;
  bool raycastTarget = true;  // catches the pointer (and so hides what is below from it)
  int layer = 0;  // the stacking layer of the element and its tree; 0: its parent's

  // Screen pixels per unit of anchoredPosition and sizeDelta now: 1, or the screen's
  // dpiScale for an element in points.
  float unitScale() const;

  // Where the element is on the screen now.
  Rect screenRect() const;
  bool contains(glm::vec2 screenPoint) const { return screenRect().contains(screenPoint); }
  // The rectangle this element is laid out in: its parent object's first UIRect, else the
  // screen.
  Rect parentRect() const;
};

// The stacking layer of an object's elements: the `layer` of its first UIRect when that is
// not 0, else its parent's; 0 for an object with no such element above it.
int stackingLayer(const Object& object);

// Text in an element's rectangle. The same kind of anchor as world text places it.
// fontSize is points: the drawer draws it at fontSize × the screen's dpiScale pixels.
//
// With bestFit (the default) a text too large for its rectangle is fitted to it by the
// font's metrics (TextFit.h): broken at its spaces when `wrap` allows, else drawn smaller
// step by step down to minFontSize, never cut; one that fits keeps its size. fitted() is
// what is drawn.
class UIText final : public UIRect {
 public:
  std::string text;
  int fontSize = 14;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};  // dark grey, readable on the default panel
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = true;
  bool wrap = true;
  int minFontSize = 8;  // points

  // The text and size as drawn in the rectangle now. Worked out again only when the text,
  // its size, the rules, the rectangle or the density changed; valid until then.
  const FittedText& fitted() const;

 private:
  struct FitKey {
    std::string text;
    int fontSize = 0, minFontSize = 0;
    bool bestFit = false, wrap = false;
    glm::vec2 box{-1.0f};
    float dpiScale = 0.0f;
    bool operator==(const FitKey&) const = default;
  };
  mutable FitKey fitKey_;
  mutable FittedText fit_;
};

// A picture (or a plain tinted panel when the sprite is ""). fillAmount 0..1 shows that part
// of it along the fill method: from the left, from the bottom, or clockwise from the top.
class UIImage final : public UIRect {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  Color color;
  std::string sprite;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::None;
};

// Runs its handlers when the player clicks or taps it (see UISystem::dispatchClicks).
class UIButton final : public UIRect {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void addListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  void removeAllListeners() { onClick.clear(); }
  // Runs the handlers, in the order they were added, whether or not the button is
  // interactable: that is for the pointer to respect, not for code that presses it.
  // Handlers added while it runs wait for the next click.
  void click();
};

// A value between minValue and maxValue that the player drags along the element's width,
// minValue at the left edge. Handlers hear each change of the value, with the new value.
class UISlider final : public UIRect {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values rounded to the nearest whole number
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;
  // How the value is written beside the knob: times `shownScale`, with `shownDecimals`
  // decimals (none for whole numbers), then `shownUnit` ("%", " m").
  float shownScale = 1.0f;
  int shownDecimals = 2;
  std::string shownUnit;

  float value() const { return value_; }
  // Clamps to minValue..maxValue (rounded when wholeNumbers) and, when that changes the
  // value, tells the handlers once.
  void setValue(float value);
  // The same without the handlers: for showing a stored value as a menu opens.
  void setValueWithoutNotify(float value) { value_ = constrain(value); }
  // 0 at minValue, 1 at maxValue; 0 when the range is empty.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // The value as the player reads it ("75%", "20.0", "50 m").
  std::string valueText() const;
  // One keyboard step: a twentieth of the range, or 1 for whole numbers.
  float keyStep() const;

 private:
  float constrain(float value) const;
  float value_ = 0.0f;
};

// A choice of one of `options` by index. Handlers hear each change of the index. The closed
// drop-down shows the chosen option's text; a click opens it (UISystem): its options are
// then listed in rows as tall as the drop-down, below it or, when they would leave the
// screen there, above it, over everything, until one is chosen or the list is closed.
class UIDropdown final : public UIRect {
 public:
  std::vector<std::string> options;
  // Options that cannot be chosen (false), listed greyed; missing entries can be chosen.
  std::vector<bool> optionEnabled;
  bool interactable = true;
  std::vector<std::function<void(int)>> onValueChanged;

  int value() const { return value_; }
  // Clamps to the options (0 when there are none) and, when that changes the index, tells
  // the handlers once.
  void setValue(int value);
  void setValueWithoutNotify(int value) { value_ = constrain(value); }
  // The chosen option's text; "" when there are no options.
  const std::string& selectedText() const;
  bool canChoose(int option) const;  // an option of the list that is not switched off

  // The open list's rectangle, and option i's row in it.
  Rect listRect() const;
  Rect optionRect(int option) const;
  // The option whose row holds the point; -1 when none does.
  int optionAt(glm::vec2 screenPoint) const;

 private:
  int constrain(int value) const;
  int value_ = 0;
};

// An outline around the text or image of the same object, offset by effectDistance pixels.
class UIOutline final : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
};

// Hears the pointer of the interface on its object's element (or an element of the
// object's tree that leaves the pointer to it): the pointer comes over it, leaves it, or is
// pressed on it. A component that wants these derives from it too; UISystem finds it on
// the topmost element under the mouse, or on that element's parents. A touch comes over
// the element where it begins (then presses it) and leaves it when it ends.
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void pointerEnter() {}
  virtual void pointerExit() {}
  virtual void pointerDown() {}
};

// A picture shown in place of the system's pointer, drawn at the pointer over everything.
struct PointerPicture {
  std::string texture;        // a picture name, as a material's; "" for the system's pointer
  glm::vec2 hotSpot{0.0f};    // the point that sits on the pointer: fractions of the picture
                              // from its top-left corner ((0, 0) an arrow's tip, (0.5, 0.5) a
                              // crosshair's middle)
};

// The pointer's side of the interface. Owned by Game.
class UISystem {
 public:
  explicit UISystem(Game& game) : game_(game) {}
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // Asks for `picture` in place of the system's pointer for as long as `owner` lives (a
  // scene's object, so that the next scene, a menu, gets the system's pointer back without
  // anyone clearing it). A later call replaces an earlier one, whoever its owner.
  void setPointerPicture(PointerPicture picture, const Object& owner);
  // The picture asked for now: an empty texture while none is, or its owner has gone.
  const PointerPicture& pointerPicture() const;

  // True when an element that catches the pointer covers the point, so that world picking
  // can leave a tap on a menu alone. Elements count when enabled and their object is active
  // and not being removed; an open drop-down's list counts as its drop-down.
  bool pointerOverElement(glm::vec2 screenPoint) const;

  // The topmost element catching the pointer at the point (the open drop-down over its
  // list); null when none.
  UIRect* elementAt(glm::vec2 screenPoint) const;

  // The drop-down whose list is open (at most one), and the option highlighted in it;
  // null and -1 when none is open.
  UIDropdown* openDropdown() const;
  int highlightedOption() const { return openDropdown() ? highlighted_ : -1; }
  void openList(UIDropdown& dropdown);
  void closeList();
  // The control the keyboard works (a UIButton, UISlider or UIDropdown); null when none.
  UIRect* focused() const;
  void setFocus(UIRect* control);
  // The controls Tab goes through now, in stacking order (see the top of this file).
  std::vector<UIRect*> focusableControls() const;

  // Called by Game once per frame, in the interface stage.
  //  - Clicks: when the primary mouse button went up this frame, at the pointer, or else
  //    when a touch ended this frame (the first such), at the touch. The topmost element
  //    under that point takes it; the first UIButton on its object or up its parents gets
  //    clicked if it is live and interactable. So a button's label passes the click to the
  //    button, and a panel over a button shields it. At most one click a frame.
  //  - Slider drags: while the primary button is held (or the first touch is down), the
  //    slider under the pointer (found like a button) follows the pointer along its width;
  //    once grabbed it keeps following, clamped, even off its rectangle, until the release,
  //    whose point is its last.
  //  - Drop-downs: a click on a closed, interactable drop-down opens it. While one is open
  //    the next click is its: on an option that can be chosen it sets the value and closes
  //    the list, anywhere else it closes the list and goes no further; the mouse over the
  //    list highlights the option under it. The list closes by itself when its drop-down
  //    stops being usable.
  //  - Keys, before the pointer (see the top of this file).
  //  - Pointer events: PointerListeners on the topmost element under the mouse (or a
  //    touch) hear it come and go and be pressed.
  void dispatchClicks();

 private:
  struct Pointer {
    glm::vec2 point{0.0f};
    bool pressed = false;   // went down this frame
    bool held = false;      // down now
    bool released = false;  // went up this frame
  };
  Pointer dragPointer() const;
  template <class T>
  T* handlerAt(glm::vec2 screenPoint) const;
  void dragSlider();
  // The point of this frame's click (a primary release, else the first ended touch).
  bool clickPoint(glm::vec2& point) const;
  void clickButton();
  bool clickOpenList();  // true when the open list took this frame's click
  void useKeys();
  void stepFocus(bool backwards);
  void moveHighlight(int by);
  void hover();
  bool focusable(const UIRect& control) const;

  Game& game_;
  PointerPicture pointerPicture_;
  ObjectRef pointerOwner_;
  PointerPicture systemPointer_;  // what pointerPicture() gives while none is asked for
  // The slider being dragged and its object, which tells whether the pointer is still good.
  UISlider* dragged_ = nullptr;
  ObjectRef draggedObject_;
  // The same for the open drop-down, the focused control and the hovered listener's object.
  UIDropdown* open_ = nullptr;
  ObjectRef openObject_;
  int highlighted_ = -1;
  UIRect* focused_ = nullptr;
  ObjectRef focusedObject_;
  ObjectRef hovered_;
  glm::vec2 lastPointer_{0.0f};
};

}  // namespace outposts
