// InputEventCodec: an input event as bytes, the same in a replay file and in a network
// message (docs/replay-format.md lists the bytes of each kind).
//
// Every event is its kind's number in one byte, then its fields: touch ids as signed
// varints, points as two floats, buttons and keys as one byte, the screen's sides as
// varints and its density as a float, a frame time as a double, a seat command as seat,
// command, and two signed varints. Reading checks the event as checkEvent() does, so what
// comes out can be played.
#pragma once

#include "platform/ByteCodec.h"
#include "platform/InputEvents.h"

namespace outposts {

void writeEvent(ByteWriter& out, const InputEvent& event);
// The next event of `in`; on a fault (an unknown kind, a field out of range, too few bytes)
// `in` holds the fault and the event is not to be used.
InputEvent readEvent(ByteReader& in);

}  // namespace outposts
