// UI: the retained interface — menus, buttons, sliders, health bars laid out in screen
// rectangles that stay from frame to frame until game code changes them.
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
// Elements stack in creation order: a later element is drawn over, and catches the pointer
// before, an earlier one. UISystem, owned by Game, turns this frame's pointer into clicks
// and slider drags in the frame's interface stage; the device draws the elements in the
// drawing stage.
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

// Text in an element's rectangle. The same kind of anchor as world text places it.
// fontSize is points: the drawer draws it at fontSize × the screen's dpiScale pixels.
//
// With bestFit (the default) a text too large for its rectangle is fitted to it by the
// font's metrics (TextFit.h): broken at its spaces when `wrap` allows, else drawn smaller
// step by step down to minFontSize, never cut; one that fits keeps its size. fitted() is
// what is drawn.
class UIText : public UIRect {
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
class UIImage : public UIRect {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  Color color;
  std::string sprite;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::None;
};

// Runs its handlers when the player clicks or taps it (see UISystem::dispatchClicks).
class UIButton : public UIRect {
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
class UISlider : public UIRect {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values rounded to the nearest whole number
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  // Clamps to minValue..maxValue (rounded when wholeNumbers) and, when that changes the
  // value, tells the handlers once.
  void setValue(float value);
  // The same without the handlers: for showing a stored value as a menu opens.
  void setValueWithoutNotify(float value) { value_ = constrain(value); }
  // 0 at minValue, 1 at maxValue; 0 when the range is empty.
  float normalizedValue() const;
  void setNormalizedValue(float t);

 private:
  float constrain(float value) const;
  float value_ = 0.0f;
};

// A choice of one of `options` by index. Handlers hear each change of the index.
class UIDropdown : public UIRect {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  std::vector<std::function<void(int)>> onValueChanged;

  int value() const { return value_; }
  // Clamps to the options (0 when there are none) and, when that changes the index, tells
  // the handlers once.
  void setValue(int value);
  void setValueWithoutNotify(int value) { value_ = constrain(value); }
  // The chosen option's text; "" when there are no options.
  const std::string& selectedText() const;

 private:
  int constrain(int value) const;
  int value_ = 0;
};

// An outline around the text or image of the same object, offset by effectDistance pixels.
class UIOutline : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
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
  // and not being removed.
  bool pointerOverElement(glm::vec2 screenPoint) const;

  // The topmost element catching the pointer at the point; null when none.
  UIRect* elementAt(glm::vec2 screenPoint) const;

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
  void clickButton();

  Game& game_;
  PointerPicture pointerPicture_;
  ObjectRef pointerOwner_;
  PointerPicture systemPointer_;  // what pointerPicture() gives while none is asked for
  // The slider being dragged and its object, which tells whether the pointer is still good.
  UISlider* dragged_ = nullptr;
  ObjectRef draggedObject_;
};

}  // namespace outposts
