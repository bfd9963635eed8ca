#include "platform/Input.h"

#include <algorithm>

#include "platform/InputEvents.h"

namespace outposts {
namespace {

// Indexed by Key, in the enum's order.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "escape", "space", "return", "tab", "backspace", "delete",
    "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

bool isOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

bool isRealKey(Key key) { return key != Key::Unknown && key < Key::Count; }

bool isButton(MouseButton b) { return static_cast<size_t>(b) < 3; }

}  // namespace

// The event is made only when someone listens, so play without capture costs a test.
template <class MakeEvent>
void Input::report(MakeEvent make) {
  if (sink_) sink_->record(make());
}

std::string_view keyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Key keyFromName(std::string_view name) {
  for (size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

void Input::beginFrame() {
  for (ButtonState& b : mouse_) b.down = b.up = false;
  for (KeyState& k : keys_) k.pressed = k.released = false;
  wheel_ = 0.0f;
  seatCommands_.clear();  // keeps the storage: a frame allocates nothing
  std::erase_if(touches_, [](const Touch& t) { return isOver(t.phase); });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::touchBegan(int64_t id, glm::vec2 position) {
  report([&] { return InputEvent::touchBegan(id, position); });
  // A device that reuses an id starts that touch afresh rather than having two of it.
  if (Touch* t = findTouch(id)) {
    *t = Touch{id, TouchPhase::Began, position};
    return;
  }
  touches_.push_back(Touch{id, TouchPhase::Began, position});
}

void Input::touchMoved(int64_t id, glm::vec2 position) {
  report([&] { return InputEvent::touchMoved(id, position); });
  Touch* t = findTouch(id);
  if (!t || isOver(t->phase)) return;
  // A touch that began this frame must still show Began, or the frame's readers miss it.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  t->position = position;
}

void Input::touchEnded(int64_t id, glm::vec2 position) {
  report([&] { return InputEvent::touchEnded(id, position); });
  Touch* t = findTouch(id);
  if (!t || isOver(t->phase)) return;
  t->phase = TouchPhase::Ended;
  t->position = position;
}

void Input::touchCanceled(int64_t id) {
  report([&] { return InputEvent::touchCanceled(id); });
  Touch* t = findTouch(id);
  if (!t || isOver(t->phase)) return;
  t->phase = TouchPhase::Canceled;
}

void Input::mouseMoved(glm::vec2 position) {
  report([&] { return InputEvent::mouseMoved(position); });
  mousePosition_ = position;
}

void Input::mouseButtonDown(MouseButton button) {
  if (!isButton(button)) return;
  report([&] { return InputEvent::buttonDown(button); });
  ButtonState& b = mouse_[index(button)];
  if (!b.held) b.down = true;
  b.held = true;
}

void Input::mouseButtonUp(MouseButton button) {
  if (!isButton(button)) return;
  report([&] { return InputEvent::buttonUp(button); });
  ButtonState& b = mouse_[index(button)];
  // After releaseAll the device may still deliver the real release; a second up edge
  // would read as a click nobody made.
  if (!b.held) return;
  b.up = true;
  b.held = false;
}

void Input::wheel(float delta) {
  report([&] { return InputEvent::wheel(delta); });
  wheel_ += delta;
}

void Input::keyDown(Key key) {
  if (!isRealKey(key)) return;
  report([&] { return InputEvent::keyDown(key); });
  KeyState& k = keys_[idx(key)];
  if (!k.held) k.pressed = true;  // auto-repeat is not a new press
  k.held = true;
}

void Input::keyUp(Key key) {
  if (!isRealKey(key)) return;
  report([&] { return InputEvent::keyUp(key); });
  KeyState& k = keys_[idx(key)];
  if (!k.held) return;  // as for the mouse: no release edge for a key that is not down
  k.released = true;
  k.held = false;
}

void Input::releaseAll() {
  report([] { return InputEvent::releaseAll(); });
  for (ButtonState& b : mouse_) {
    if (b.held) b.up = true;
    b.held = false;
  }
  for (KeyState& k : keys_) {
    if (k.held) k.released = true;
    k.held = false;
  }
  for (Touch& t : touches_) {
    if (!isOver(t.phase)) t.phase = TouchPhase::Canceled;
  }
}

void Input::seatCommand(const SeatCommand& command) {
  report([&] { return InputEvent::seatCommand(command); });
  seatCommands_.push_back(command);
}

bool Input::anyKeyPressed() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.pressed; });
}

Touch* Input::findTouch(int64_t id) {
  const auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

}  // namespace outposts
