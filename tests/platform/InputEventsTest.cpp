// The input stream's events: each kind survives its bytes, bad ones are named, and a frame
// recorded through Input's sink fills a fresh Input exactly as the first was filled.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/InputEventCodec.h"
#include "platform/InputEvents.h"

namespace outposts {
namespace {

// One event of every kind, with fields at the edges their bytes must hold.
std::vector<InputEvent> everyKind() {
  // The smallest positive float: it would come back as 0 if denormals were flushed on the way.
  const float tiny = std::numeric_limits<float>::denorm_min();
  return {
      InputEvent::screen(1, 16384, 0.25f),
      InputEvent::screen(2560, 1080, 3.0f),
      InputEvent::touchBegan(0, {0.0f, 0.0f}),
      InputEvent::touchBegan(INT64_MIN, {-0.0f, 1e30f}),
      InputEvent::touchMoved(INT64_MAX, {tiny, -12345.678f}),
      InputEvent::touchEnded(-1, {1279.5f, 719.5f}),
      InputEvent::touchCanceled(300),
      InputEvent::mouseMoved({640.25f, -3.0f}),
      InputEvent::buttonDown(MouseButton::Primary),
      InputEvent::buttonUp(MouseButton::Middle),
      InputEvent::wheel(-1000.5f),
      InputEvent::keyDown(Key::A),
      InputEvent::keyUp(Key::F12),
      InputEvent::releaseAll(),
      InputEvent::frameTime(0.0),
      InputEvent::frameTime(1.0 / 30.0),
      InputEvent::seatCommand(0, SeatCommandKind::TapBase, INT32_MIN, INT32_MAX),
      InputEvent::seatCommand(3, SeatCommandKind::TapGround),
      InputEvent::seatCommand(1, SeatCommandKind::Speed, 4),
      InputEvent::seatCommand(2, SeatCommandKind::Leave),
      InputEvent::seatCommand(2, SeatCommandKind::Join),
  };
}

// The events go through one writer and one reader back to back, so an event that reads a byte too
// many or too few also upsets those after it. The table holds no NaN, since a NaN never equals
// itself and the comparison would fail.
TEST(InputEvents, EveryKindComesBackFromItsBytesBitForBit) {
  const std::vector<InputEvent> events = everyKind();
  // Guards the table itself: a kind added to the enum without a row in everyKind() fails here
  // instead of going untested.
  for (uint8_t kind = 1; kind <= kLastInputEventKind; ++kind) {
    bool covered = false;
    for (const InputEvent& e : events) covered = covered || static_cast<uint8_t>(e.kind) == kind;
    EXPECT_TRUE(covered) << "kind " << int{kind} << " is missing from the table";
  }
  ByteWriter out;
  for (const InputEvent& e : events) writeEvent(out, e);
  ByteReader in(out.bytes());
  for (const InputEvent& e : events) {
    SCOPED_TRACE(static_cast<int>(e.kind));
    const InputEvent back = readEvent(in);
    // The reader keeps its fault, so going on after the first would only repeat it for the
    // remaining events.
    ASSERT_TRUE(in.ok()) << in.fault();
    EXPECT_EQ(back, e);
    // == calls -0 and 0 equal; the stream must not.
    EXPECT_EQ(std::signbit(back.point.x), std::signbit(e.point.x));
  }
  // Bytes left over would mean that some event wrote more than was read back.
  EXPECT_TRUE(in.atEnd());
}

TEST(InputEvents, EventsNoDeviceMakesAreNamed) {
  // These three helpers start from a sound event and overwrite one field by a cast, so that the
  // bad field is the one thing checkEvent() can object to.
  auto withKey = [](int key) {
    InputEvent e = InputEvent::keyDown(Key::A);
    e.key = static_cast<Key>(key);
    return e;
  };
  auto withButton = [](int button) {
    InputEvent e = InputEvent::buttonUp(MouseButton::Primary);
    e.button = static_cast<MouseButton>(button);
    return e;
  };
  auto withCommand = [](int command) {
    InputEvent e = InputEvent::seatCommand(0, SeatCommandKind::TapBase);
    e.command = static_cast<SeatCommandKind>(command);
    return e;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    InputEvent event;
    std::string fault;
  };
  // The numbers sit just past the limits where there is one: 0 and 16385 for a side of 1 to 16384,
  // seat 4 after seats 0 to 3. Key::Count is one past the last key, and its text is built from the
  // enum so that the row stays right when keys are added.
  const Case cases[] = {
      {InputEvent::screen(0, 720, 1.0f), "a screen of 0 x 720 pixels (each side 1 to 16384)"},
      {InputEvent::screen(1280, 16385, 1.0f), "a screen of 1280 x 16385 pixels (each side 1 to 16384)"},
      {InputEvent::screen(1280, 720, 0.0f), "a screen density of 0 pixels per point (above 0, at most 16)"},
      {InputEvent::screen(1280, 720, nan), "a screen density of nan pixels per point (above 0, at most 16)"},
      {InputEvent::touchBegan(1, {nan, 0.0f}), "a screen point that is not a finite number"},
      {InputEvent::mouseMoved({0.0f, -inf}), "a screen point that is not a finite number"},
      {InputEvent::wheel(inf), "a wheel turn that is not a finite number"},
      {withKey(0), "a key that is none (0)"},
      {withKey(static_cast<int>(Key::Count)), "a key that is none (" + std::to_string(int(Key::Count)) + ")"},
      {withButton(3), "a mouse button that is none (3)"},
      {InputEvent::frameTime(-0.001), "a frame time of -0.001 s (0 to a day)"},
      {InputEvent::frameTime(std::nan("")), "a frame time of nan s (0 to a day)"},
      {InputEvent::seatCommand(4, SeatCommandKind::Speed, 2), "a command of seat 4 (seats 0 to 3)"},
      {withCommand(0), "a seat command of unknown kind 0"},
      {withCommand(6), "a seat command of unknown kind 6"},
  };
  // checkEvent() answers with the fault's full text, or with an empty string for a sound event.
  for (const Case& c : cases) EXPECT_EQ(checkEvent(c.event), c.fault);
  // The other side of the limits: everyKind() holds sides of 1 and 16384, seats 0 and 3 and a
  // frame time of 0, and these must pass.
  for (const InputEvent& e : everyKind()) EXPECT_EQ(checkEvent(e), "") << static_cast<int>(e.kind);

  // Read back from bytes, the same faults stop the reader at the event's first byte.
  for (const Case& c : cases) {
    ByteWriter out;
    out.u8(0);  // something before, so the place is not 0 by chance
    // This relies on writeEvent() writing a faulty event's bytes as they are; the fault is to be
    // found by the reader.
    writeEvent(out, c.event);
    ByteReader in(out.bytes());
    in.u8();
    // The returned event is of no use here, since the fault is kept in the reader.
    readEvent(in);
    EXPECT_EQ(in.fault(), c.fault);
    // The one byte read before puts the event's start at 1. The reader must point there even
    // though the bad field comes later in the bytes.
    EXPECT_EQ(in.at(), 1u) << c.fault;
  }
}

TEST(InputEvents, UnknownKindsAndShortEventsStopTheReader) {
  // The zero byte needs its length given, because a string made from a plain literal would end at
  // it and be empty. 0x0f is 15, one past the fourteen kinds that everyKind() lists.
  for (const std::string& bytes : {std::string("\x00", 1), std::string("\x0f"), std::string("\xff")}) {
    ByteReader in(bytes);
    readEvent(in);
    // Without the cast a signed char would turn 0xff into -1, where the reader says 255.
    EXPECT_EQ(in.fault(), "an event of unknown kind " + std::to_string(static_cast<uint8_t>(bytes[0])));
  }
  ByteWriter whole;
  writeEvent(whole, InputEvent::touchBegan(5, {1.0f, 2.0f}));
  // Tries each proper prefix from one byte up to one short of the whole. The kind is there each
  // time, so the reader must say that it ran out and not that the kind is unknown.
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    ByteReader in(std::string_view(whole.bytes()).substr(0, cut));
    readEvent(in);
    EXPECT_TRUE(in.ranOut()) << "cut at " << cut;
  }
  // Written field by field in the order the reader takes them: kind, seat, command, then two
  // signed arguments. The value 2 to the 40th is a sound varint, so the fault has to come from the
  // 32-bit check and not from decoding. The shift needs the 64-bit one, as 40 is past the width of
  // an int.
  ByteWriter wide;  // a seat argument past 32 bits
  wide.u8(static_cast<uint8_t>(InputEventKind::Seat));
  wide.u8(0);
  wide.u8(static_cast<uint8_t>(SeatCommandKind::TapBase));
  wide.svarint(int64_t{1} << 40);
  wide.svarint(0);
  ByteReader in(wide.bytes());
  readEvent(in);
  EXPECT_EQ(in.fault(), "a seat command's argument that does not fit in 32 bits");
}

// What a component can read of an Input, as one text to compare.
std::string stateOf(const Input& input) {
  std::ostringstream s;
  for (const Touch& t : input.touches())
    s << "touch " << t.id << " " << static_cast<int>(t.phase) << " " << t.position.x << "," << t.position.y << "\n";
  for (MouseButton b : {MouseButton::Primary, MouseButton::Secondary, MouseButton::Middle})
    s << "button " << input.mouseDown(b) << input.mouseHeld(b) << input.mouseUp(b) << "\n";
  s << "pointer " << input.mousePosition().x << "," << input.mousePosition().y << " wheel " << input.wheelDelta()
    << "\n";
  // Starts at 1 to pass over Key::Unknown, and writes a key only if something about it is set,
  // which keeps a failure's text short.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (input.keyHeld(key) || input.keyPressed(key) || input.keyReleased(key))
      s << "key " << keyName(key) << " " << input.keyPressed(key) << input.keyHeld(key) << input.keyReleased(key)
        << "\n";
  }
  return s.str();
}

// Both inputs live through all the frames, so what is held carries over: touch 2 begins in the
// second frame, moves in the third and is canceled by releaseAll() in the fifth. A difference in
// one frame would therefore tend to show in later ones too.
TEST(InputEvents, ARecordedFrameFillsAFreshInputAsTheFirstWasFilled) {
  using Fill = std::function<void(Input&)>;
  const std::vector<Fill> frames = {
      [](Input& in) {  // a click whose press and release fall in one frame
        in.mouseMoved({100.0f, 200.0f});
        in.mouseButtonDown(MouseButton::Primary);
        in.mouseButtonUp(MouseButton::Primary);
      },
      [](Input& in) {  // a tap in one frame, a touch that stays, a key pressed and let go
        in.touchBegan(1, {10.0f, 10.0f});
        in.touchEnded(1, {11.0f, 10.0f});
        in.touchBegan(2, {500.0f, 300.0f});
        in.keyDown(Key::Space);
        in.keyUp(Key::Space);
      },
      [](Input& in) {  // the touch moves, a key is held and repeats, the wheel turns twice
        in.touchMoved(2, {520.0f, 310.0f});
        in.keyDown(Key::W);
        // The second press of a held key stands for the keyboard's repeat and must make no new
        // edge in the replay either.
        in.keyDown(Key::W);
        in.wheel(1.0f);
        in.wheel(-3.5f);
        in.mouseButtonDown(MouseButton::Secondary);
      },
      [](Input& in) {  // calls that change nothing still replay to nothing
        in.mouseButtonUp(MouseButton::Middle);
        in.touchMoved(99, {0.0f, 0.0f});
        in.keyUp(Key::Q);
        in.keyDown(Key::Unknown);
      },
      [](Input& in) { in.releaseAll(); },  // the window lost focus with a key, a button, a touch held
      [](Input& in) {
        in.mouseButtonUp(MouseButton::Secondary);  // the real release after it: no second edge
        in.touchBegan(2, {1.0f, 1.0f});            // an id used again
        in.touchCanceled(2);
      },
      [](Input&) {},
  };
  Input played, replayed;
  InputCapture capture;
  // The sink is given by pointer, so the capture has to live for as long as this input is called.
  played.setSink(&capture);
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    played.beginFrame();
    // Without this the capture would still hold the earlier frames, and their events would be
    // applied again.
    capture.clear();
    frames[f](played);
    // The sink does not hear beginFrame(), so the replay has to call it itself, and before the
    // events, whose edges it would otherwise wipe.
    replayed.beginFrame();
    for (const InputEvent& e : capture.events()) apply(e, replayed);
    EXPECT_EQ(stateOf(replayed), stateOf(played));
  }
}

// Three of the five calls are heard. Key::Unknown and a button number of 7 name no device input
// and must leave no event, since the reader would refuse such an event later.
TEST(InputEvents, TheSinkHearsEachCallInOrderAndNoneForNoKey) {
  Input input;
  InputCapture capture;
  input.setSink(&capture);
  input.beginFrame();
  input.mouseButtonDown(MouseButton::Primary);
  input.mouseButtonUp(MouseButton::Primary);
  input.keyDown(Key::Unknown);
  input.mouseButtonDown(static_cast<MouseButton>(7));
  input.wheel(2.0f);
  const std::vector<InputEvent> expected = {InputEvent::buttonDown(MouseButton::Primary),
                                            InputEvent::buttonUp(MouseButton::Primary), InputEvent::wheel(2.0f)};
  EXPECT_EQ(capture.events(), expected);
  input.setSink(nullptr);
  input.wheel(1.0f);
  EXPECT_EQ(capture.events().size(), 3u) << "no sink: nothing heard";
}

TEST(InputEvents, SeatCommandsLastTheirFrameAndReplayInTheirOrder) {
  Input played, replayed;
  InputCapture capture;
  played.setSink(&capture);
  // The same tap stands in the list twice on purpose: a set or a last-one-wins store would lose
  // the second.
  const std::vector<SeatCommand> frame = {SeatCommand::tapBase(1, 7), SeatCommand::tapGround(0),
                                          SeatCommand::tapBase(1, 7), SeatCommand::leave(2)};
  played.beginFrame();
  for (const SeatCommand& c : frame) played.seatCommand(c);
  EXPECT_EQ(played.seatCommands(), frame) << "kept in the order given, the repeated tap too";
  ASSERT_EQ(capture.events().size(), frame.size());
  // The tap's base, 7, travels as the event's first argument; the second keeps its default.
  EXPECT_EQ(capture.events()[0], InputEvent::seatCommand(1, SeatCommandKind::TapBase, 7));

  replayed.beginFrame();
  for (const InputEvent& e : capture.events()) apply(e, replayed);
  EXPECT_EQ(replayed.seatCommands(), frame);
  EXPECT_EQ(stateOf(replayed), stateOf(played)) << "a seat command touches no device input";

  played.beginFrame();
  EXPECT_TRUE(played.seatCommands().empty()) << "the next frame starts without them";
}

// Each event is given to both forms of apply(), as a replay can do without sorting them first: the
// one for Input must ignore these two kinds, and the one for Screen takes only the screen event.
TEST(InputEvents, ScreenAndFrameTimeGoWhereTheyBelongAndNotIntoInput) {
  Screen screen;
  Input input;
  const std::string before = stateOf(input);
  for (const InputEvent& e : {InputEvent::screen(720, 1560, 2.5f), InputEvent::frameTime(0.05)}) {
    apply(e, input);
    apply(e, screen);
  }
  EXPECT_EQ(stateOf(input), before);
  EXPECT_EQ(screen.width, 720);
  EXPECT_EQ(screen.height, 1560);
  EXPECT_EQ(screen.dpiScale, 2.5f);
  apply(InputEvent::mouseMoved({3.0f, 4.0f}), screen);
  EXPECT_EQ(screen.width, 720) << "a device event leaves the screen alone";

  // A frame without a time event gets the usual frame time, so only frames that differ need one.
  EXPECT_EQ(frameTimeOf({}), kFrameTime);
  // The time stands second in the list, so it must be searched for and not just read from the
  // front.
  const std::vector<InputEvent> slow = {InputEvent::mouseMoved({1, 1}), InputEvent::frameTime(0.04)};
  EXPECT_EQ(frameTimeOf(slow), 0.04);
}

}  // namespace
}  // namespace outposts
