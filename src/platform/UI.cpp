/*
 * Lays out interface elements and turns this frame's mouse or touch into slider drags and button
 * clicks. Layout is pulled on demand: screenRect asks the parent for its rectangle, and hit tests,
 * text fitting and drags all read the result. dispatchClicks runs dragSlider and then clickButton,
 * which both look up their control with handlerAt, built on elementAt. A grabbed slider is carried
 * from frame to frame, together with a reference to its object.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {
namespace {

// Whether an element takes part in the pointer's search. Not whether it has started: the
// interface stage comes after awake/start, and an element shown by this frame's fixed steps
// should already shield what is below it.
bool usable(const Component& component) {
  const Object& object = component.object();
  return component.enabled() && object.activeInHierarchy() && !object.isRemoved();
}

// Unlike firstUsableOn, this ignores whether the component is enabled, so a disabled UIRect still
// places its children.
template <class T>
T* firstOn(const Object& object) {
  for (const auto& component : object.components())
    if (auto* t = dynamic_cast<T*>(component.get())) return t;
  return nullptr;
}

template <class T>
T* firstUsableOn(const Object& object) {
  for (const auto& component : object.components())
    if (auto* t = dynamic_cast<T*>(component.get()); t && usable(*t)) return t;
  return nullptr;
}

}  // namespace

// --- UIRect ---

Rect UIRect::parentRect() const {
  if (const Object* parent = object().parent())
    if (const UIRect* rect = firstOn<UIRect>(*parent)) return rect->screenRect();
  const Screen& screen = game().screen();
  return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float UIRect::unitScale() const { return units == Units::Points ? game().screen().dpiScale : 1.0f; }

Rect UIRect::screenRect() const {
  const Rect parent = parentRect();
  const float scale = unitScale();
  // With a parent 800 wide at x 0, both anchors and the pivot at 0.5, anchoredPosition 10 and
  // sizeDelta 100 at scale 1, the anchor is 400, the pivot point 410 and the left edge 360.
  const glm::vec2 anchorLow = parent.min() + anchorMin * parent.size();
  const glm::vec2 anchorHigh = parent.min() + anchorMax * parent.size();
  const glm::vec2 size = anchorHigh - anchorLow + sizeDelta * scale;
  const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
  const glm::vec2 low = pivotPoint - size * pivot;
  return {low.x, low.y, size.x, size.y};
}

// --- UIText ---

const FittedText& UIText::fitted() const {
  Game& g = game();
  FitKey key{text, fontSize, minFontSize, bestFit, wrap, screenRect().size(), g.screen().dpiScale};
  if (key == fitKey_) return fit_;
  if (bestFit) {
    fit_ = fitText(g.fonts(), text, key.box, key.dpiScale, {fontSize, minFontSize, wrap});
  } else {
    // Without bestFit the size is left as given, and the measurement only reports whether the text
    // overflows.
    const TextExtent drawn = g.fonts().measure(text, textPixels(fontSize, key.dpiScale));
    fit_ = {text, fontSize, static_cast<float>(drawn.width) <= key.box.x && static_cast<float>(drawn.height) <= key.box.y};
  }
  // Stored last, because both branches above still read the box and density from `key`.
  fitKey_ = std::move(key);
  return fit_;
}

// --- UIButton ---

void UIButton::click() {
  // By index and by copy: a handler may add handlers (which would move the vector's
  // storage) or clear them while it runs.
  const size_t count = onClick.size();
  for (size_t i = 0; i < count && i < onClick.size(); ++i) {
    const std::function<void()> handler = onClick[i];
    if (handler) handler();
  }
}

// --- UISlider ---

float UISlider::constrain(float value) const {
  // Ordering the ends lets a slider run backwards, since std::clamp needs low <= high. Rounding
  // comes before the clamp, so the range has the last word.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (wholeNumbers) value = std::round(value);
  return std::clamp(value, low, high);
}

void UISlider::setValue(float value) {
  const float constrained = constrain(value);
  if (constrained == value_) return;
  // Set before the handlers run, so a handler that sets the same value again returns early instead
  // of recursing. Handlers get value_, not `constrained`: if the first one changes 0.5 to 0.4, the
  // later ones hear 0.4.
  value_ = constrained;
  const size_t count = onValueChanged.size();
  for (size_t i = 0; i < count && i < onValueChanged.size(); ++i) {
    const std::function<void(float)> handler = onValueChanged[i];
    if (handler) handler(value_);
  }
}

float UISlider::normalizedValue() const {
  // The sign is kept, so reversed ends work: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  const float range = maxValue - minValue;
  if (range == 0.0f) return 0.0f;
  return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void UISlider::setNormalizedValue(float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  // This weighted form gives exactly minValue at 0 and exactly maxValue at 1, with no rounding
  // error at the ends.
  setValue((1.0f - u) * minValue + u * maxValue);
}

// --- UIDropdown ---

int UIDropdown::constrain(int value) const {
  // Must come first: with no options the upper bound below would be -1, under the lower one.
  if (options.empty()) return 0;
  return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void UIDropdown::setValue(int value) {
  const int constrained = constrain(value);
  if (constrained == value_) return;
  value_ = constrained;
  const size_t count = onValueChanged.size();
  for (size_t i = 0; i < count && i < onValueChanged.size(); ++i) {
    const std::function<void(int)> handler = onValueChanged[i];
    if (handler) handler(value_);
  }
}

const std::string& UIDropdown::selectedText() const {
  static const std::string kNone;
  // `options` can shrink after value_ was set, so the index is constrained again: 4 with three
  // options reads the last, 2.
  const int index = constrain(value_);
  return options.empty() ? kNone : options[static_cast<size_t>(index)];
}

// --- UISystem ---

void UISystem::setPointerPicture(PointerPicture picture, const Object& owner) {
  pointerPicture_ = std::move(picture);
  pointerOwner_ = ObjectRef(const_cast<Object*>(&owner));
}

const PointerPicture& UISystem::pointerPicture() const {
  // The owner is checked on each read, so the stored picture needs no clearing; an owner marked as
  // removed already counts as gone.
  const Object* owner = pointerOwner_.get();
  return owner && !owner->isRemoved() ? pointerPicture_ : systemPointer_;
}

UIRect* UISystem::elementAt(glm::vec2 screenPoint) const {
  const auto& objects = game_.objects();
  // Both loops run backwards, so the element latest in the lists wins. One with raycastTarget off
  // is passed over and the search goes on below it.
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
    if (!(*object)->hasUiElement() || !(*object)->activeInHierarchy() || (*object)->isRemoved()) continue;
    const auto& components = (*object)->components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
      auto* rect = dynamic_cast<UIRect*>(component->get());
      if (rect && rect->raycastTarget && rect->enabled() && rect->contains(screenPoint))
        return rect;
    }
  }
  return nullptr;
}

bool UISystem::pointerOverElement(glm::vec2 screenPoint) const {
  return elementAt(screenPoint) != nullptr;
}

// The handler of the topmost element at the point: the first usable T on the element's
// object, else on its parent, and so on up.
template <class T>
T* UISystem::handlerAt(glm::vec2 screenPoint) const {
  // The search begins at the element hit, so one with no T on its object or above it still blocks
  // whatever lies beneath.
  const UIRect* hit = elementAt(screenPoint);
  for (const Object* object = hit ? &hit->object() : nullptr; object; object = object->parent())
    if (T* handler = firstUsableOn<T>(*object)) return handler;
  return nullptr;
}

UISystem::Pointer UISystem::dragPointer() const {
  const Input& input = game_.input();
  Pointer pointer;
  // The mouse takes precedence, and the release frame counts too, so its point can still be used.
  if (input.mouseDown(MouseButton::Primary) || input.mouseHeld(MouseButton::Primary) ||
      input.mouseUp(MouseButton::Primary)) {
    pointer.point = input.mousePosition();
    pointer.pressed = input.mouseDown(MouseButton::Primary);
    pointer.held = input.mouseHeld(MouseButton::Primary);
    pointer.released = input.mouseUp(MouseButton::Primary);
  } else if (input.touchCount() > 0) {
    const Touch& touch = input.touch(0);
    pointer.point = touch.position;
    pointer.pressed = touch.phase == TouchPhase::Began;
    pointer.held = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    // A cancelled touch sets none of the three flags, so dragSlider drops its grab without moving
    // the value.
    pointer.released = touch.phase == TouchPhase::Ended;
  }
  return pointer;
}

void UISystem::dragSlider() {
  const Pointer pointer = dragPointer();
  if (!pointer.pressed && !pointer.held && !pointer.released) {
    dragged_ = nullptr;
    draggedObject_ = {};
    return;
  }
  // draggedObject_ is tested before dragged_ is used, because the raw pointer is no good once its
  // object has gone.
  UISlider* slider = draggedObject_ ? dragged_ : nullptr;
  // Accepting `held` lets a pointer pressed elsewhere grab a slider when it moves onto it; a bare
  // release grabs nothing.
  if (!slider && (pointer.pressed || pointer.held)) slider = handlerAt<UISlider>(pointer.point);
  if (slider && usable(*slider) && slider->interactable) {
    const Rect rect = slider->screenRect();
    // For a slider at x 100, 200 wide, a pointer at 150 gives 0.25, and one at 350 gives 1.25,
    // which is clamped to 1. A slider without width keeps its value.
    if (rect.width > 0.0f) slider->setNormalizedValue((pointer.point.x - rect.x) / rect.width);
  } else {
    slider = nullptr;
  }
  // The release has set its last value above, so the grab ends here; an unusable slider is let go
  // as well.
  dragged_ = pointer.held ? slider : nullptr;
  draggedObject_ = dragged_ ? ObjectRef(&dragged_->object()) : ObjectRef();
}

void UISystem::clickButton() {
  const Input& input = game_.input();
  const Touch* ended = nullptr;
  for (const Touch& touch : input.touches()) {
    if (touch.phase == TouchPhase::Ended) {
      ended = &touch;
      break;
    }
  }
  glm::vec2 point;
  if (input.mouseUp(MouseButton::Primary))
    point = input.mousePosition();
  else if (ended)
    point = ended->position;
  else
    return;
  UIButton* button = handlerAt<UIButton>(point);
  // handlerAt stops at a button that is not interactable, so the click ends there and does not
  // reach a button further up.
  if (button && button->interactable) button->click();
}

void UISystem::dispatchClicks() {
  // Sliders first, so that a click handler (a menu's "done") sees the value the same
  // release has set.
  dragSlider();
  clickButton();
}

}  // namespace outposts
