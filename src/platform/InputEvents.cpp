/*
 * Makes input events, tells whether one can be played, and plays it into Input or a Screen. The
 * makers set only the fields their kind uses and leave the rest at their defaults, which keeps
 * whole-event comparison meaningful. The two apply functions and frameTimeOf share out the kinds:
 * Screen events go to the Screen, FrameTime events are read by frameTimeOf, and the others become
 * the matching Input call. Applying does no checking, so events from outside must pass checkEvent
 * first.
 */
#include "platform/InputEvents.h"

#include <cmath>
#include <cstdio>

#include "platform/Game.h"

namespace outposts {
namespace {

InputEvent ofKind(InputEventKind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

InputEvent touch(InputEventKind kind, int64_t id, glm::vec2 point) {
  InputEvent e = ofKind(kind);
  e.touchId = id;
  e.point = point;
  return e;
}

// %g keeps six significant digits and drops trailing zeros: 16.0 gives "16" and 1/60 gives
// "0.0166667", well within the buffer.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Only finiteness counts: a point beyond the screen's edges passes.
bool finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string checkScreen(const InputEvent& e) {
  if (e.width < 1 || e.width > kMostScreenSide || e.height < 1 || e.height > kMostScreenSide)
    return "a screen of " + std::to_string(e.width) + " x " + std::to_string(e.height) +
           " pixels (each side 1 to " + std::to_string(kMostScreenSide) + ")";
  // Written as the negation of the good range so that NaN, which fails every comparison, is
  // refused too.
  if (!(e.amount > 0.0f && e.amount <= kMostScreenDensity))
    return "a screen density of " + number(e.amount) + " pixels per point (above 0, at most " +
           number(kMostScreenDensity) + ")";
  return "";
}

std::string checkSeat(const InputEvent& e) {
  // The seat is unsigned, so only the upper end needs a test.
  if (e.seat >= kSeatCount)
    return "a command of seat " + std::to_string(e.seat) + " (seats 0 to " + std::to_string(kSeatCount - 1) + ")";
  const auto command = static_cast<uint8_t>(e.command);
  // Kind numbers start at 1, so a zero byte is refused like one past the last.
  if (command < 1 || command > kLastSeatCommandKind)
    return "a seat command of unknown kind " + std::to_string(command);
  return "";
}

}  // namespace

InputEvent InputEvent::screen(int32_t width, int32_t height, float density) {
  InputEvent e = ofKind(InputEventKind::Screen);
  e.width = width;
  e.height = height;
  e.amount = density;
  return e;
}

InputEvent InputEvent::touchBegan(int64_t id, glm::vec2 point) { return touch(InputEventKind::TouchBegan, id, point); }
InputEvent InputEvent::touchMoved(int64_t id, glm::vec2 point) { return touch(InputEventKind::TouchMoved, id, point); }
InputEvent InputEvent::touchEnded(int64_t id, glm::vec2 point) { return touch(InputEventKind::TouchEnded, id, point); }

InputEvent InputEvent::touchCanceled(int64_t id) {
  InputEvent e = ofKind(InputEventKind::TouchCanceled);
  e.touchId = id;
  return e;
}

InputEvent InputEvent::mouseMoved(glm::vec2 point) {
  InputEvent e = ofKind(InputEventKind::MouseMoved);
  e.point = point;
  return e;
}

InputEvent InputEvent::buttonDown(MouseButton button) {
  InputEvent e = ofKind(InputEventKind::ButtonDown);
  e.button = button;
  return e;
}

InputEvent InputEvent::buttonUp(MouseButton button) {
  InputEvent e = ofKind(InputEventKind::ButtonUp);
  e.button = button;
  return e;
}

InputEvent InputEvent::wheel(float amount) {
  InputEvent e = ofKind(InputEventKind::Wheel);
  e.amount = amount;
  return e;
}

InputEvent InputEvent::keyDown(Key key) {
  InputEvent e = ofKind(InputEventKind::KeyDown);
  e.key = key;
  return e;
}

InputEvent InputEvent::keyUp(Key key) {
  InputEvent e = ofKind(InputEventKind::KeyUp);
  e.key = key;
  return e;
}

InputEvent InputEvent::releaseAll() { return ofKind(InputEventKind::ReleaseAll); }

InputEvent InputEvent::frameTime(double seconds) {
  InputEvent e = ofKind(InputEventKind::FrameTime);
  e.seconds = seconds;
  return e;
}

InputEvent InputEvent::seatCommand(uint8_t seat, SeatCommandKind command, int32_t arg0, int32_t arg1) {
  InputEvent e = ofKind(InputEventKind::Seat);
  e.seat = seat;
  e.command = command;
  e.arg0 = arg0;
  e.arg1 = arg1;
  return e;
}

// Goes through the overload above, so both forms give equal events for equal values.
InputEvent InputEvent::seatCommand(const SeatCommand& c) { return seatCommand(c.seat, c.kind, c.arg0, c.arg1); }

// Returns the first fault found. The switch has no default: a value outside the enum, possible
// after a cast, falls through to the last line, and a compiler can warn of a kind left out.
std::string checkEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::Screen:
      return checkScreen(e);
    case InputEventKind::TouchBegan:
    case InputEventKind::TouchMoved:
    case InputEventKind::TouchEnded:
    case InputEventKind::MouseMoved:
      return finite(e.point) ? "" : "a screen point that is not a finite number";
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
      // The limit of 2 matches the three entries of Input's mouse_ array, which is indexed by the
      // button.
      return static_cast<int>(e.button) >= 0 && static_cast<int>(e.button) <= 2
                 ? ""
                 : "a mouse button that is none (" + std::to_string(static_cast<int>(e.button)) + ")";
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      // Key::Count is the size of Input's key array, so it is itself out of range.
      return e.key != Key::Unknown && e.key < Key::Count
                 ? ""
                 : "a key that is none (" + std::to_string(static_cast<int>(e.key)) + ")";
    case InputEventKind::Wheel:
      return std::isfinite(e.amount) ? "" : "a wheel turn that is not a finite number";
    case InputEventKind::FrameTime:
      // Both ends are allowed, so 0 and 86400 pass; NaN fails the comparisons and is refused.
      return e.seconds >= 0.0 && e.seconds <= kMostFrameTime
                 ? ""
                 : "a frame time of " + number(e.seconds) + " s (0 to a day)";
    case InputEventKind::Seat:
      return checkSeat(e);
    case InputEventKind::TouchCanceled:
    case InputEventKind::ReleaseAll:
      return "";
  }
  return "an event of unknown kind " + std::to_string(static_cast<int>(e.kind));
}

// These are the ordinary filling calls, so a sink set on this Input hears the replayed events as
// well.
void apply(const InputEvent& e, Input& input) {
  switch (e.kind) {
    case InputEventKind::TouchBegan: input.touchBegan(e.touchId, e.point); break;
    case InputEventKind::TouchMoved: input.touchMoved(e.touchId, e.point); break;
    case InputEventKind::TouchEnded: input.touchEnded(e.touchId, e.point); break;
    case InputEventKind::TouchCanceled: input.touchCanceled(e.touchId); break;
    case InputEventKind::MouseMoved: input.mouseMoved(e.point); break;
    case InputEventKind::ButtonDown: input.mouseButtonDown(e.button); break;
    case InputEventKind::ButtonUp: input.mouseButtonUp(e.button); break;
    case InputEventKind::Wheel: input.wheel(e.amount); break;
    case InputEventKind::KeyDown: input.keyDown(e.key); break;
    case InputEventKind::KeyUp: input.keyUp(e.key); break;
    case InputEventKind::ReleaseAll: input.releaseAll(); break;
    // The braces fill the command by position: seat, kind, then the two arguments in order.
    case InputEventKind::Seat: input.seatCommand({e.seat, e.command, e.arg0, e.arg1}); break;
    case InputEventKind::Screen:
    case InputEventKind::FrameTime:
      break;
  }
}

void apply(const InputEvent& e, Screen& screen) {
  if (e.kind != InputEventKind::Screen) return;
  screen.width = e.width;
  screen.height = e.height;
  screen.dpiScale = e.amount;
}

// The last FrameTime event wins: 0.02 followed by 0.05 gives 0.05, and an empty span gives 1/60.
double frameTimeOf(std::span<const InputEvent> events) {
  double seconds = kFrameTime;
  for (const InputEvent& e : events)
    if (e.kind == InputEventKind::FrameTime) seconds = e.seconds;
  return seconds;
}

}  // namespace outposts
