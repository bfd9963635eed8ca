// InputEvents: the input stream of a battle as events — one for every way a frame's input
// is filled — and the capture of them exactly as they are applied.
//
// A battle is a pure function of its scene, its seed and these events stamped with the
// frame they apply at: a replay file holds them, network play sends them. Two families
// share one event type:
//   device events  what one screen's player did: the screen's size and density, touches,
//                  the pointer, buttons, wheel, keys, release-all, and the frame time when
//                  it is not kFrameTime. A single-player stream carries these; they are
//                  screen points, meaningful only on the screen they were made on.
//   seat commands  what a seat of a network match ordered, in terms of the battle and not
//                  of a screen (a base by its node ID), so that peers with different
//                  screens play the same battle (SeatCommand.h). Applied, they go into
//                  Input (Input::seatCommand) for the battle's command input to run.
//
// Input reports every filling call to its sink (Input::setSink) as it happens, so a button
// down and up in one frame are two events, not a diff that loses them. The session replays
// a frame's events after Input::beginFrame() and before Game::tick(), in the order they
// were recorded. Events are plain values; they hold nothing of the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Input.h"
#include "platform/SeatCommand.h"

namespace outposts {

struct Screen;

// The frame time of a frame that carries no FrameTime event: headless play's 1/60 s.
inline constexpr double kFrameTime = 1.0 / 60.0;

// The numbers are those of the replay file; a new kind is a new file format version.
enum class InputEventKind : uint8_t {
  Screen = 1,     // width, height (pixels), amount = density (pixels per point)
  TouchBegan,     // touchId, point
  TouchMoved,     // touchId, point
  TouchEnded,     // touchId, point
  TouchCanceled,  // touchId
  MouseMoved,     // point
  ButtonDown,     // button
  ButtonUp,       // button
  Wheel,          // amount (positive: away from the player)
  KeyDown,        // key
  KeyUp,          // key
  ReleaseAll,     // every key and button up, every touch canceled
  FrameTime,      // seconds: this frame's real frame time
  Seat,           // seat, command, arg0, arg1
};
inline constexpr uint8_t kLastInputEventKind = static_cast<uint8_t>(InputEventKind::Seat);

// Screens a stream may hold: each side 1 to kMostScreenSide pixels, the density above 0
// and at most kMostScreenDensity pixels per point.
inline constexpr int32_t kMostScreenSide = 16384;
inline constexpr float kMostScreenDensity = 16.0f;
inline constexpr double kMostFrameTime = 86400.0;  // seconds; the clock clamps it anyway

struct InputEvent {
  InputEventKind kind = InputEventKind::ReleaseAll;
  int64_t touchId = 0;
  glm::vec2 point{0.0f};
  MouseButton button = MouseButton::Primary;
  Key key = Key::Unknown;
  float amount = 0.0f;   // wheel turn; screen density
  double seconds = 0.0;  // frame time
  int32_t width = 0;     // screen
  int32_t height = 0;
  uint8_t seat = 0;
  SeatCommandKind command = SeatCommandKind::TapBase;
  int32_t arg0 = 0;
  int32_t arg1 = 0;

  bool operator==(const InputEvent&) const = default;

  static InputEvent screen(int32_t width, int32_t height, float density);
  static InputEvent touchBegan(int64_t id, glm::vec2 point);
  static InputEvent touchMoved(int64_t id, glm::vec2 point);
  static InputEvent touchEnded(int64_t id, glm::vec2 point);
  static InputEvent touchCanceled(int64_t id);
  static InputEvent mouseMoved(glm::vec2 point);
  static InputEvent buttonDown(MouseButton button);
  static InputEvent buttonUp(MouseButton button);
  static InputEvent wheel(float amount);
  static InputEvent keyDown(Key key);
  static InputEvent keyUp(Key key);
  static InputEvent releaseAll();
  static InputEvent frameTime(double seconds);
  static InputEvent seatCommand(uint8_t seat, SeatCommandKind command, int32_t arg0 = 0, int32_t arg1 = 0);
  static InputEvent seatCommand(const SeatCommand& command);
};

// What is wrong with an event that no device or seat makes ("a touch point that is not a
// number"), or "" for one that can be played. The replay file refuses such events.
std::string checkEvent(const InputEvent& event);

// Replays a device event or a seat command into `input` exactly as the call that made it.
// Screen and frame time events are not Input's and leave it as it is.
void apply(const InputEvent& event, Input& input);
// A screen event sets the screen's size and density; any other event leaves it.
void apply(const InputEvent& event, Screen& screen);
// The real frame time of a frame with these events: its FrameTime event's, else kFrameTime.
double frameTimeOf(std::span<const InputEvent> events);

// Where Input reports its filling calls. record() runs inside the call, before the call
// changes Input; it must not fill Input itself.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void record(const InputEvent& event) = 0;
};

// A sink that keeps the events of the frame being filled, for the session to stamp with
// the frame and hand on (to a replay writer, to the network), then clear.
class InputCapture : public InputSink {
 public:
  void record(const InputEvent& event) override { events_.push_back(event); }
  const std::vector<InputEvent>& events() const { return events_; }
  void clear() { events_.clear(); }  // keeps the storage, so a frame allocates nothing

 private:
  std::vector<InputEvent> events_;
};

}  // namespace outposts
