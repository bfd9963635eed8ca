/*
 * Turns an input event into bytes and back. writeEvent and readFields each switch over the kinds
 * and must agree on every field's order and encoding, since nothing in the bytes marks where a
 * field starts. readEvent takes the kind byte, has readFields fill that kind's fields, then puts
 * the result through checkEvent; a fault stays in the ByteReader for the caller to find.
 */
#include "platform/InputEventCodec.h"

#include <algorithm>
#include <string>

namespace outposts {
namespace {

// Fields the kind does not use keep their defaults, as in an event from InputEvent's own makers.
void readFields(ByteReader& in, InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::Screen: {
      const uint64_t width = in.varint(), height = in.varint();
      // Past the limit the value is kept clamped, so that checkEvent names a size it refuses.
      e.width = static_cast<int32_t>(std::min<uint64_t>(width, kMostScreenSide + 1));
      // A height of 20000 becomes 16385 here and is refused; cast directly, 4294967297 would turn
      // into 1 and pass.
      e.height = static_cast<int32_t>(std::min<uint64_t>(height, kMostScreenSide + 1));
      e.amount = in.f32();
      break;
    }
    case InputEventKind::TouchBegan:
    case InputEventKind::TouchMoved:
    case InputEventKind::TouchEnded:
      e.touchId = in.svarint();
      e.point.x = in.f32();
      e.point.y = in.f32();
      break;
    case InputEventKind::TouchCanceled:
      e.touchId = in.svarint();
      break;
    case InputEventKind::MouseMoved:
      e.point.x = in.f32();
      e.point.y = in.f32();
      break;
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
      // The byte may name no button; checkEvent judges it after the cast.
      e.button = static_cast<MouseButton>(in.u8());
      break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      e.key = static_cast<Key>(in.u8());
      break;
    case InputEventKind::Wheel:
      e.amount = in.f32();
      break;
    case InputEventKind::FrameTime:
      e.seconds = in.f64();
      break;
    case InputEventKind::Seat: {
      e.seat = in.u8();
      e.command = static_cast<SeatCommandKind>(in.u8());
      const int64_t arg0 = in.svarint(), arg1 = in.svarint();
      // A value that changes when narrowed does not fit: 2147483648 would come back as
      // -2147483648.
      if (arg0 != static_cast<int32_t>(arg0) || arg1 != static_cast<int32_t>(arg1))
        in.fail("a seat command's argument that does not fit in 32 bits");
      e.arg0 = static_cast<int32_t>(arg0);
      e.arg1 = static_cast<int32_t>(arg1);
      break;
    }
    case InputEventKind::ReleaseAll:
      break;
  }
}

}  // namespace

void writeEvent(ByteWriter& out, const InputEvent& e) {
  out.u8(static_cast<uint8_t>(e.kind));
  switch (e.kind) {
    case InputEventKind::Screen:
      // A negative side goes out as a large unsigned number, which reading clamps and refuses.
      out.varint(static_cast<uint32_t>(e.width));
      out.varint(static_cast<uint32_t>(e.height));
      out.f32(e.amount);
      break;
    case InputEventKind::TouchBegan:
    case InputEventKind::TouchMoved:
    case InputEventKind::TouchEnded:
      out.svarint(e.touchId);
      out.f32(e.point.x);
      out.f32(e.point.y);
      break;
    case InputEventKind::TouchCanceled:
      out.svarint(e.touchId);
      break;
    case InputEventKind::MouseMoved:
      out.f32(e.point.x);
      out.f32(e.point.y);
      break;
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
      out.u8(static_cast<uint8_t>(e.button));
      break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
      out.u8(static_cast<uint8_t>(e.key));
      break;
    case InputEventKind::Wheel:
      out.f32(e.amount);
      break;
    case InputEventKind::FrameTime:
      out.f64(e.seconds);
      break;
    case InputEventKind::Seat:
      out.u8(e.seat);
      out.u8(static_cast<uint8_t>(e.command));
      out.svarint(e.arg0);
      out.svarint(e.arg1);
      break;
    case InputEventKind::ReleaseAll:
      break;
  }
}

InputEvent readEvent(ByteReader& in) {
  InputEvent e;
  // Taken before the kind byte, so that a refused event is reported at its first byte.
  const size_t start = in.position();
  const uint8_t kind = in.u8();
  if (!in.ok()) return e;
  // Checked before the cast, so that readFields meets only kinds it has a case for.
  if (kind < 1 || kind > kLastInputEventKind) {
    in.failAt(start, "an event of unknown kind " + std::to_string(kind));
    return e;
  }
  e.kind = static_cast<InputEventKind>(kind);
  readFields(in, e);
  // After a failed read the fields may be incomplete, so checkEvent must not judge them.
  if (!in.ok()) return e;
  if (std::string fault = checkEvent(e); !fault.empty()) in.failAt(start, std::move(fault));
  return e;
}

}  // namespace outposts
