// Input: what the player did this frame — touches, mouse buttons, pointer, wheel, keys.
//
// Owned by Game. The device (or a headless script) fills it before each frame with
// beginFrame() followed by the event calls; components read it during the frame. Screen
// points are pixels with the origin at the bottom-left corner of the screen, y upwards.
// Edge flags (down, up, pressed, released, touch phases) last exactly one frame. A sink, when
// set, hears every filling call as it is made (InputEvents.h): that is how a battle's input
// is recorded for its replay and sent to the other peers of a match. A network match's
// frame also carries every seat's commands (SeatCommand.h); they too last one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/SeatCommand.h"

namespace outposts {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t id = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
};

enum class MouseButton { Primary = 0, Secondary = 1, Middle = 2 };

// Key codes. Names, as keyName() gives and keyFromName() takes, are lower case:
// "a" … "z", "0" … "9", "escape", "space", "return", "tab", "backspace", "delete",
// "up", "down", "left", "right", "left shift", "right shift", "left ctrl", "right ctrl",
// "left alt", "right alt", "f1" … "f12". Escape is also a phone's back key.
enum class Key : uint8_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Return, Tab, Backspace, Delete,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

std::string_view keyName(Key key);
Key keyFromName(std::string_view name);  // Key::Unknown for a name that is not a key

class InputSink;

class Input {
 public:
  // --- Filling (device or script), once per frame before Game::tick ---
  // Clears this frame's edges and seat commands; ended touches go, began touches turn stationary.
  void beginFrame();
  void touchBegan(int64_t id, glm::vec2 position);
  void touchMoved(int64_t id, glm::vec2 position);
  void touchEnded(int64_t id, glm::vec2 position);
  void touchCanceled(int64_t id);
  void mouseMoved(glm::vec2 position);
  void mouseButtonDown(MouseButton button);
  void mouseButtonUp(MouseButton button);
  void wheel(float delta);  // positive: away from the player (zoom in)
  void keyDown(Key key);
  void keyUp(Key key);
  void releaseAll();  // every key and button up, every touch canceled (the window lost focus)
  // A seat's command for this frame (a network match, or its replay), kept in the order given.
  void seatCommand(const SeatCommand& command);

  // --- Capture: the sink (null: none, not owned) hears each filling call above but
  // beginFrame, in order; calls for no key or no button are left out, as they do nothing ---
  void setSink(InputSink* sink) { sink_ = sink; }
  InputSink* sink() const { return sink_; }

  // --- Reading (components) ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool mouseDown(MouseButton b) const { return mouse_[index(b)].down; }  // went down this frame
  bool mouseHeld(MouseButton b) const { return mouse_[index(b)].held; }
  bool mouseUp(MouseButton b) const { return mouse_[index(b)].up; }      // went up this frame
  glm::vec2 mousePosition() const { return mousePosition_; }
  float wheelDelta() const { return wheel_; }

  bool keyHeld(Key key) const { return keys_[idx(key)].held; }
  bool keyPressed(Key key) const { return keys_[idx(key)].pressed; }    // went down this frame
  bool keyReleased(Key key) const { return keys_[idx(key)].released; }  // went up this frame
  bool keyHeld(std::string_view name) const { return keyHeld(keyFromName(name)); }
  bool keyPressed(std::string_view name) const { return keyPressed(keyFromName(name)); }
  bool keyReleased(std::string_view name) const { return keyReleased(keyFromName(name)); }
  bool anyKeyPressed() const;
  // This frame's seat commands, in the order given; empty outside a network match.
  const std::vector<SeatCommand>& seatCommands() const { return seatCommands_; }

 private:
  struct ButtonState {
    bool down = false, held = false, up = false;
  };
  struct KeyState {
    bool pressed = false, held = false, released = false;
  };
  static size_t index(MouseButton b) { return static_cast<size_t>(b); }
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  Touch* findTouch(int64_t id);
  template <class MakeEvent>
  void report(MakeEvent make);

  std::vector<Touch> touches_;
  std::array<ButtonState, 3> mouse_{};
  glm::vec2 mousePosition_{0.0f};
  float wheel_ = 0.0f;
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  std::vector<SeatCommand> seatCommands_;
  InputSink* sink_ = nullptr;
};

}  // namespace outposts
