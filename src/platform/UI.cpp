#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

bool hasListener(const Object& object) {
  for (const auto& component : object.components())
    if (dynamic_cast<PointerListener*>(component.get()) && component->enabled()) return true;
  return false;
}

void tell(const Object& object, void (PointerListener::*event)()) {
  for (const auto& component : object.components())
    if (auto* listener = dynamic_cast<PointerListener*>(component.get()); listener && component->enabled())
      (listener->*event)();
}

// The first usable control (button, slider or drop-down) on the object, in component order.
UIRect* controlOn(const Object& object) {
  for (const auto& component : object.components()) {
    if (!usable(*component)) continue;
    if (auto* b = dynamic_cast<UIButton*>(component.get())) return b;
    if (auto* s = dynamic_cast<UISlider*>(component.get())) return s;
    if (auto* d = dynamic_cast<UIDropdown*>(component.get())) return d;
  }
  return nullptr;
}

bool interactable(const UIRect& control) {
  if (auto* b = dynamic_cast<const UIButton*>(&control)) return b->interactable;
  if (auto* s = dynamic_cast<const UISlider*>(&control)) return s->interactable;
  if (auto* d = dynamic_cast<const UIDropdown*>(&control)) return d->interactable;
  return false;
}

}  // namespace

int stackingLayer(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (!o->hasUiElement()) continue;
    if (const UIRect* rect = firstOn<UIRect>(*o); rect && rect->layer != 0) return rect->layer;
  }
  return 0;
}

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
    const TextExtent drawn = g.fonts().measure(text, textPixels(fontSize, key.dpiScale));
    fit_ = {text, fontSize, static_cast<float>(drawn.width) <= key.box.x && static_cast<float>(drawn.height) <= key.box.y};
  }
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
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (wholeNumbers) value = std::round(value);
  return std::clamp(value, low, high);
}

void UISlider::setValue(float value) {
  const float constrained = constrain(value);
  if (constrained == value_) return;
  value_ = constrained;
  const size_t count = onValueChanged.size();
  for (size_t i = 0; i < count && i < onValueChanged.size(); ++i) {
    const std::function<void(float)> handler = onValueChanged[i];
    if (handler) handler(value_);
  }
}

float UISlider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (range == 0.0f) return 0.0f;
  return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void UISlider::setNormalizedValue(float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  setValue((1.0f - u) * minValue + u * maxValue);
}

std::string UISlider::valueText() const {
  char text[48];
  const int decimals = wholeNumbers ? 0 : std::clamp(shownDecimals, 0, 6);
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value_ * shownScale));
  return text + shownUnit;
}

float UISlider::keyStep() const { return wholeNumbers ? 1.0f : std::abs(maxValue - minValue) / 20.0f; }

// --- UIDropdown ---

int UIDropdown::constrain(int value) const {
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
  const int index = constrain(value_);
  return options.empty() ? kNone : options[static_cast<size_t>(index)];
}

bool UIDropdown::canChoose(int option) const {
  if (option < 0 || static_cast<size_t>(option) >= options.size()) return false;
  return static_cast<size_t>(option) >= optionEnabled.size() || optionEnabled[static_cast<size_t>(option)];
}

Rect UIDropdown::listRect() const {
  const Rect own = screenRect();
  const float height = own.height * static_cast<float>(options.size());
  // Below the drop-down, unless it would run off the bottom of the screen and fits above.
  const bool below = own.y - height >= 0.0f || own.y + own.height + height > static_cast<float>(game().screen().height);
  return {own.x, below ? own.y - height : own.y + own.height, own.width, height};
}

Rect UIDropdown::optionRect(int option) const {
  const Rect list = listRect();
  const float row = screenRect().height;
  return {list.x, list.y + list.height - row * static_cast<float>(option + 1), list.width, row};
}

int UIDropdown::optionAt(glm::vec2 screenPoint) const {
  for (int i = 0; i < static_cast<int>(options.size()); ++i)
    if (optionRect(i).contains(screenPoint)) return i;
  return -1;
}

// --- UISystem ---

void UISystem::setPointerPicture(PointerPicture picture, const Object& owner) {
  pointerPicture_ = std::move(picture);
  pointerOwner_ = ObjectRef(const_cast<Object*>(&owner));
}

const PointerPicture& UISystem::pointerPicture() const {
  const Object* owner = pointerOwner_.get();
  return owner && !owner->isRemoved() ? pointerPicture_ : systemPointer_;
}

UIRect* UISystem::elementAt(glm::vec2 screenPoint) const {
  if (UIDropdown* open = openDropdown(); open && open->listRect().contains(screenPoint)) return open;
  // From the latest object back: the first hit of a layer is its topmost; an earlier one
  // wins only from a higher layer. Layers are looked up for hits alone.
  UIRect* best = nullptr;
  int bestLayer = 0;
  const auto& objects = game_.objects();
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
    if (!(*object)->hasUiElement() || !(*object)->activeInHierarchy() || (*object)->isRemoved()) continue;
    const auto& components = (*object)->components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
      auto* rect = dynamic_cast<UIRect*>(component->get());
      if (!rect || !rect->raycastTarget || !rect->enabled() || !rect->contains(screenPoint)) continue;
      const int layer = stackingLayer(**object);
      if (!best || layer > bestLayer) {
        best = rect;
        bestLayer = layer;
      }
      break;
    }
  }
  return best;
}

UIDropdown* UISystem::openDropdown() const {
  return open_ && openObject_ && usable(*open_) && open_->interactable ? open_ : nullptr;
}

void UISystem::openList(UIDropdown& dropdown) {
  open_ = &dropdown;
  openObject_ = ObjectRef(&dropdown.object());
  highlighted_ = dropdown.canChoose(dropdown.value()) ? dropdown.value() : -1;
  setFocus(&dropdown);
}

void UISystem::closeList() {
  open_ = nullptr;
  openObject_ = {};
  highlighted_ = -1;
}

UIRect* UISystem::focused() const { return focused_ && focusedObject_ && usable(*focused_) ? focused_ : nullptr; }

void UISystem::setFocus(UIRect* control) {
  focused_ = control;
  focusedObject_ = control ? ObjectRef(&control->object()) : ObjectRef();
}

// Live and interactable, and the topmost element at its centre is its own (or its tree's).
bool UISystem::focusable(const UIRect& control) const {
  const UIRect* top = elementAt(control.screenRect().center());
  for (const Object* o = top ? &top->object() : nullptr; o; o = o->parent())
    if (o == &control.object()) return true;
  return false;
}

std::vector<UIRect*> UISystem::focusableControls() const {
  std::vector<std::pair<int, const Object*>> stacked;
  for (const auto& object : game_.objects())
    if (object->hasUiElement() && object->activeInHierarchy() && !object->isRemoved())
      stacked.emplace_back(stackingLayer(*object), object.get());
  std::stable_sort(stacked.begin(), stacked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UIRect*> controls;
  for (const auto& [layer, object] : stacked)
    if (UIRect* control = controlOn(*object); control && interactable(*control) && focusable(*control))
      controls.push_back(control);
  return controls;
}

bool UISystem::pointerOverElement(glm::vec2 screenPoint) const {
  return elementAt(screenPoint) != nullptr;
}

// The handler of the topmost element at the point: the first usable T on the element's
// object, else on its parent, and so on up.
template <class T>
T* UISystem::handlerAt(glm::vec2 screenPoint) const {
  const UIRect* hit = elementAt(screenPoint);
  for (const Object* object = hit ? &hit->object() : nullptr; object; object = object->parent())
    if (T* handler = firstUsableOn<T>(*object)) return handler;
  return nullptr;
}

UISystem::Pointer UISystem::dragPointer() const {
  const Input& input = game_.input();
  Pointer pointer;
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
  UISlider* slider = draggedObject_ ? dragged_ : nullptr;
  if (!slider && (pointer.pressed || pointer.held)) slider = handlerAt<UISlider>(pointer.point);
  if (slider && usable(*slider) && slider->interactable) {
    if (pointer.pressed) setFocus(slider);
    const Rect rect = slider->screenRect();
    if (rect.width > 0.0f) slider->setNormalizedValue((pointer.point.x - rect.x) / rect.width);
  } else {
    slider = nullptr;
  }
  dragged_ = pointer.held ? slider : nullptr;
  draggedObject_ = dragged_ ? ObjectRef(&dragged_->object()) : ObjectRef();
}

bool UISystem::clickPoint(glm::vec2& point) const {
  const Input& input = game_.input();
  if (input.mouseUp(MouseButton::Primary)) {
    point = input.mousePosition();
    return true;
  }
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Ended) {
      point = touch.position;
      return true;
    }
  return false;
}

void UISystem::clickButton() {
  glm::vec2 point;
  if (!clickPoint(point)) return;
  const UIRect* hit = elementAt(point);
  for (const Object* object = hit ? &hit->object() : nullptr; object; object = object->parent()) {
    UIRect* control = controlOn(*object);
    if (!control) continue;
    if (!interactable(*control)) return;  // a greyed control shields what is under it
    setFocus(control);
    if (auto* dropdown = dynamic_cast<UIDropdown*>(control))
      openList(*dropdown);
    else if (auto* button = dynamic_cast<UIButton*>(control))
      button->click();
    return;
  }
}

bool UISystem::clickOpenList() {
  UIDropdown* open = openDropdown();
  if (!open) return false;
  const Input& input = game_.input();
  if (const int under = open->optionAt(input.mousePosition()); under >= 0 && open->canChoose(under))
    highlighted_ = under;
  glm::vec2 point;
  if (!clickPoint(point)) return true;
  const int option = open->optionAt(point);
  if (option >= 0 && !open->canChoose(option)) return true;  // a greyed option: the list stays
  closeList();
  if (option >= 0) open->setValue(option);
  return true;
}

void UISystem::moveHighlight(int by) {
  UIDropdown* open = openDropdown();
  if (!open) return;
  for (int i = highlighted_ + by; i >= 0 && i < static_cast<int>(open->options.size()); i += by)
    if (open->canChoose(i)) {
      highlighted_ = i;
      return;
    }
}

void UISystem::stepFocus(bool backwards) {
  const std::vector<UIRect*> controls = focusableControls();
  if (controls.empty()) return;
  const auto at = std::find(controls.begin(), controls.end(), focused());
  const auto n = static_cast<long>(controls.size());
  long i = at == controls.end() ? (backwards ? n - 1 : 0) : (at - controls.begin()) + (backwards ? -1 : 1);
  i = (i % n + n) % n;
  setFocus(controls[static_cast<size_t>(i)]);
}

void UISystem::useKeys() {
  const Input& input = game_.input();
  if (UIDropdown* open = openDropdown()) {
    if (input.keyPressed(Key::Escape)) {
      closeList();
    } else if (input.keyPressed(Key::Down)) {
      moveHighlight(1);
    } else if (input.keyPressed(Key::Up)) {
      moveHighlight(-1);
    } else if (input.keyPressed(Key::Return)) {
      const int chosen = highlighted_;
      closeList();
      if (open->canChoose(chosen)) open->setValue(chosen);
    }
    return;
  }
  if (input.keyPressed(Key::Tab)) stepFocus(input.keyHeld(Key::LeftShift) || input.keyHeld(Key::RightShift));
  UIRect* control = focused();
  if (!control) return;
  if (auto* button = dynamic_cast<UIButton*>(control)) {
    if (input.keyPressed(Key::Return) && button->interactable) button->click();
  } else if (auto* dropdown = dynamic_cast<UIDropdown*>(control)) {
    if (input.keyPressed(Key::Return) && dropdown->interactable) openList(*dropdown);
  } else if (auto* slider = dynamic_cast<UISlider*>(control); slider && slider->interactable) {
    const float step = slider->keyStep() * (slider->maxValue >= slider->minValue ? 1.0f : -1.0f);
    if (input.keyPressed(Key::Right)) slider->setValue(slider->value() + step);
    if (input.keyPressed(Key::Left)) slider->setValue(slider->value() - step);
  }
}

void UISystem::hover() {
  const Input& input = game_.input();
  glm::vec2 point = input.mousePosition();
  bool pressed = input.mouseDown(MouseButton::Primary), gone = false;
  if (input.touchCount() > 0) {
    const Touch& touch = input.touch(0);
    point = touch.position;
    pressed = touch.phase == TouchPhase::Began;
    gone = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  } else if (point == lastPointer_ && !pressed && !hovered_) {
    return;  // nothing moved and nothing is hovered: a frame of a battle without a mouse
  }
  lastPointer_ = point;
  const Object* now = nullptr;
  if (!gone) {
    const UIRect* hit = elementAt(point);
    for (const Object* o = hit ? &hit->object() : nullptr; o && !now; o = o->parent())
      if (hasListener(*o)) now = o;
  }
  Object* before = hovered_.get();
  if (now != before) {
    if (before && !before->isRemoved()) tell(*before, &PointerListener::pointerExit);
    hovered_ = ObjectRef(const_cast<Object*>(now));
    if (now) tell(*now, &PointerListener::pointerEnter);
  }
  if (now && pressed) tell(*now, &PointerListener::pointerDown);
}

void UISystem::dispatchClicks() {
  if (open_ && !openDropdown()) closeList();
  useKeys();
  hover();
  // An open list takes this frame's click, and no slider is grabbed under it.
  if (clickOpenList()) {
    dragged_ = nullptr;
    draggedObject_ = {};
    return;
  }
  // Sliders first, so that a click handler (a menu's "done") sees the value the same
  // release has set.
  dragSlider();
  clickButton();
}

}  // namespace outposts
