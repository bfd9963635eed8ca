/*
 * Pins down the text script language and the player that turns a script into input. The parsing
 * tests feed text to parseScript and check either the refusal, with its line and message, or the
 * commands that come out. The playing tests go through Driver, which parses a script, hands the
 * commands to a ScriptPlayer and steps it one frame at a time against an Input that the test then
 * reads. Hooks stand in for the game where a command needs an object's screen point or the active
 * scene's name. Many playing scripts end in a "key a" probe: the frame in which A goes down shows
 * how many frames the command before it took.
 */
#include "platform/Script.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace outposts {
namespace {

using Kind = ScriptCommand::Kind;
using Status = ScriptPlayer::Status;

// The default step of Driver::frame. The frame counts below depend on it: 1 second is 60 of these
// steps, 0.5 seconds is 30.
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------
// Parsing

TEST(ScriptParseTest, FaultyScriptsAreRefusedAtTheirFirstFaultyLine) {
  // Each row gives a script, the line that must be blamed, counted from 1, and a piece of the
  // message. The piece may be just the start of the message, so rows that test the same refusal
  // need not repeat its full wording.
  const struct {
    const char* script;
    int line;
    const char* fragment;
  } cases[] = {
      {"jump", 1, "unknown command \"jump\""},
      {"Tap 1 2", 1, "unknown command \"Tap\""},
      {"wait 1\njump 3", 2, "unknown command \"jump\""},
      {"jump\nkey foo", 1, "unknown command \"jump\""},
      {"wait 1\nwait -1", 2, "wait needs SECONDS, a number of seconds >= 0"},
      {"wait", 1, "wait needs SECONDS"},
      {"wait 1.5abc", 1, "wait needs SECONDS"},
      {"wait nan", 1, "wait needs SECONDS"},
      {"wait inf", 1, "wait needs SECONDS"},
      {"wait 1e60", 1, "wait needs SECONDS"},
      {"wait 1 2", 1, "wait needs SECONDS"},
      {"wait +-1", 1, "wait needs SECONDS"},
      {"# intro\n\nkey foo", 3, "unknown key \"foo\""},
      {"key", 1, "key needs NAME"},
      {"key left\nkey left  shift\nkey right now", 3, "unknown key \"right now\""},
      {"hold foo 1", 1, "unknown key \"foo\""},
      {"hold left shift", 1, "hold needs NAME SECONDS"},
      {"hold 1", 1, "hold needs NAME SECONDS"},
      {"hold space -0.5", 1, "hold needs NAME SECONDS"},
      {"hold", 1, "hold needs NAME SECONDS"},
      {"wait 0\nwait 0\nwait 0\ndrag 1 2 3 4", 4, "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 3 4 -1", 1, "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 x 4 1", 1, "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 3 4 5 6", 1, "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"tap", 1, "tap needs NAME or X Y"},
      {"wait 0\n\n\n\n\n\ntap   ", 7, "tap needs NAME or X Y"},
      {"click", 1, "click needs NAME or X Y"},
      {"rclick\t", 1, "rclick needs NAME or X Y"},
      {"scroll 0", 1, "scroll needs N, a non-zero number"},
      {"scroll", 1, "scroll needs N"},
      {"scroll up", 1, "scroll needs N"},
      {"scroll 1 2", 1, "scroll needs N"},
      {"expect-scene", 1, "expect-scene needs NAME"},
      {"quit now", 1, "quit takes nothing"},
      {"wait 1\r\nfoo\r\n", 2, "unknown command \"foo\""},
      // Past what a script may ask for: a run that would never end, a point off any screen.
      {"wait 86400.5", 1, "wait of 86400.5 seconds is longer than a day (86400 seconds)"},
      {"wait 1\nwait 1e30", 2, "wait of 1e30 seconds is longer than a day"},
      {"hold space 90000", 1, "hold of 90000 seconds is longer than a day (86400 seconds)"},
      {"drag 1 2 3 4 100000", 1, "drag of 100000 seconds is longer than a day (86400 seconds)"},
      {"tap nan 5", 1, "tap needs NAME or X Y: X and Y must be finite numbers, not nan 5"},
      {"tap 5 inf", 1, "tap needs NAME or X Y: X and Y must be finite numbers, not 5 inf"},
      {"tap 1e39 5", 1, "tap needs NAME or X Y: X and Y must be finite numbers, not 1e39 5"},
      {"wait 1e400", 1, "wait needs SECONDS"},
      {"click -Infinity 0", 1, "click needs NAME or X Y: X and Y must be finite numbers"},
      {"rclick 1 1e40", 1, "rclick needs NAME or X Y: X and Y must be finite numbers"},
      {"tap 100001 0", 1, "screen points go from -100000 to 100000 pixels, not 100001 0"},
      {"click 0 -1e9", 1, "screen points go from -100000 to 100000 pixels"},
      {"drag 0 0 200000 0 1", 1, "screen points go from -100000 to 100000 pixels"},
      {"drag nan 0 1 1 1", 1, "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"scroll 1001", 1, "scroll of 1001 turns the wheel more than 1000 steps either way"},
      {"scroll -1e20", 1, "scroll of -1e20 turns the wheel more than 1000 steps"},
      {"scroll inf", 1, "scroll needs N"},
  };
  for (const auto& c : cases) {
    // Names the script in the failure output, since the checks below look the same for each row.
    SCOPED_TRACE(c.script);
    const ScriptParseResult r = parseScript(c.script);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, c.line);
    const std::string prefix = "line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // A refusal is all or nothing. In "wait 1\njump 3" the first line is valid, yet its command
    // must not be handed out, or a caller could play half a script.
    EXPECT_TRUE(r.commands.empty());
  }
}

// Base of the builders below. Fields that a builder doesn't set keep their defaults, and the table
// test compares those too, so a parser that fills in a field its command doesn't use fails there.
ScriptCommand command(Kind kind) {
  ScriptCommand c;
  c.kind = kind;
  return c;
}

// A command aimed at a point: the point goes in from, and atPoint tells the player not to look up
// a name.
ScriptCommand at(Kind kind, float x, float y) {
  ScriptCommand c = command(kind);
  c.atPoint = true;
  c.from = {x, y};
  return c;
}

// A command that carries text, with atPoint left at its default. "tap 10 20 30" belongs here:
// three words are no X Y pair, so the whole text is the name.
ScriptCommand named(Kind kind, std::string name) {
  ScriptCommand c = command(kind);
  c.name = std::move(name);
  return c;
}

// Serves both key and hold. A key line has no duration, so seconds stays 0 there and the parser
// must leave it at 0 as well.
ScriptCommand withKey(Kind kind, Key key, float seconds = 0.0f) {
  ScriptCommand c = command(kind);
  c.key = key;
  c.seconds = seconds;
  return c;
}

// Sets both ends but not atPoint, although from holds a point: that flag separates points from
// names, and a drag has no named form.
ScriptCommand drag(glm::vec2 from, glm::vec2 to, float seconds) {
  ScriptCommand c = command(Kind::Drag);
  c.from = from;
  c.to = to;
  c.seconds = seconds;
  return c;
}

ScriptCommand scroll(float amount) {
  ScriptCommand c = command(Kind::Scroll);
  c.amount = amount;
  return c;
}

ScriptCommand wait(float seconds) {
  ScriptCommand c = command(Kind::Wait);
  c.seconds = seconds;
  return c;
}

// Each line is parsed as a script of its own and compared field by field with a command made by
// the builders. The rows include the close calls: "hold 1 3" is the key 1 for 3 seconds, and "tap
// 7" is a name because a point needs two numbers.
TEST(ScriptParseTest, ValidLinesParseToTheirCommands) {
  const struct {
    const char* line;
    ScriptCommand want;
  } cases[] = {
      {"tap 10 20", at(Kind::Tap, 10.0f, 20.0f)},
      {"tap -5 2.5e1", at(Kind::Tap, -5.0f, 25.0f)},
      {"tap Start button", named(Kind::Tap, "Start button")},
      {"tap   Play  now  ", named(Kind::Tap, "Play  now")},
      {"tap 10 20 30", named(Kind::Tap, "10 20 30")},
      {"tap 10 x", named(Kind::Tap, "10 x")},
      {"tap Tower 2", named(Kind::Tap, "Tower 2")},
      {"tap 7", named(Kind::Tap, "7")},
      {"click 1.5 -2", at(Kind::Click, 1.5f, -2.0f)},
      {"click Options", named(Kind::Click, "Options")},
      {"rclick 300 400", at(Kind::RightClick, 300.0f, 400.0f)},
      {"rclick Enemy camp", named(Kind::RightClick, "Enemy camp")},
      {"drag 1 2 3 4 0.5", drag({1.0f, 2.0f}, {3.0f, 4.0f}, 0.5f)},
      {"drag\t0 0  -10 10 0", drag({0.0f, 0.0f}, {-10.0f, 10.0f}, 0.0f)},
      {"scroll -2.5", scroll(-2.5f)},
      {"scroll +3", scroll(3.0f)},
      {"key escape", withKey(Kind::Key, Key::Escape)},
      {"key 7", withKey(Kind::Key, Key::Num7)},
      {"key left shift", withKey(Kind::Key, Key::LeftShift)},
      {"hold left shift 2", withKey(Kind::Hold, Key::LeftShift, 2.0f)},
      {"hold  right   ctrl   0.25", withKey(Kind::Hold, Key::RightCtrl, 0.25f)},
      {"hold 1 3", withKey(Kind::Hold, Key::Num1, 3.0f)},
      {"hold space 0", withKey(Kind::Hold, Key::Space, 0.0f)},
      {"wait 0", wait(0.0f)},
      {"wait 1e-1", wait(0.1f)},
      // A number too small for a float is the zero it rounds to, not a refusal.
      {"wait 1e-50", wait(0.0f)},
      {"tap 1e-400 5", at(Kind::Tap, 0.0f, 5.0f)},
      {"\t wait 3 \r", wait(3.0f)},
      {"expect-scene Multiplayer demo", named(Kind::ExpectScene, "Multiplayer demo")},
      {"expect-scene Main menu  ", named(Kind::ExpectScene, "Main menu")},
      {"quit", command(Kind::Quit)},
      // The limits themselves are allowed; a name that only begins like a number is a name.
      {"wait 86400", wait(86400.0f)},
      {"hold space 86400", withKey(Kind::Hold, Key::Space, 86400.0f)},
      {"tap -100000 100000", at(Kind::Tap, -100000.0f, 100000.0f)},
      {"drag 0 0 100000 -100000 86400", drag({0.0f, 0.0f}, {100000.0f, -100000.0f}, 86400.0f)},
      {"scroll -1000", scroll(-1000.0f)},
      {"tap nan Tower", named(Kind::Tap, "nan Tower")},
      {"click 12 Tower", named(Kind::Click, "12 Tower")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptParseResult r = parseScript(c.line);
    // These two must stop the test on failure, because commands[0] below doesn't exist when the
    // script was refused.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 1u);
    const ScriptCommand& got = r.commands[0];
    EXPECT_EQ(got.kind, c.want.kind);
    // Compared with 1 and not with the wanted command's line, which the builders never set.
    EXPECT_EQ(got.line, 1);
    EXPECT_EQ(got.name, c.want.name);
    EXPECT_EQ(got.atPoint, c.want.atPoint);
    // Numbers are compared with a few rounding steps of slack, so a value read from text such as
    // "1e-1" need not match the literal 0.1f bit for bit.
    EXPECT_FLOAT_EQ(got.from.x, c.want.from.x);
    EXPECT_FLOAT_EQ(got.from.y, c.want.from.y);
    EXPECT_FLOAT_EQ(got.to.x, c.want.to.x);
    EXPECT_FLOAT_EQ(got.to.y, c.want.to.y);
    EXPECT_FLOAT_EQ(got.seconds, c.want.seconds);
    EXPECT_FLOAT_EQ(got.amount, c.want.amount);
    EXPECT_EQ(got.key, c.want.key);
  }
}

// The text has six lines: a comment, a blank, the tap, an indented comment, a line with just a
// tab, and quit. Two commands come out, but they keep the line numbers 3 and 6, so a later error
// points at the right place in the file.
TEST(ScriptParseTest, CommentsBlankLinesAndCrlfAreSkippedButCountAsLines) {
  const ScriptParseResult r =
      parseScript("# intro\r\n\r\ntap 1 2\r\n   # indented note\r\n\t\r\nquit\r\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].kind, Kind::Tap);
  EXPECT_EQ(r.commands[0].line, 3);
  EXPECT_EQ(r.commands[1].kind, Kind::Quit);
  EXPECT_EQ(r.commands[1].line, 6);
}

// A script file goes through the same reading as maps do: a pipe or a device is refused
// before it is opened (reading either would never end), and its error has no line.
TEST(ScriptParseTest, AScriptFileThatIsNoPlainFileIsRefused) {
  const ScriptParseResult device = readScriptFile("/dev/zero");
  EXPECT_FALSE(device.ok);
  EXPECT_EQ(device.errorLine, 0);
  EXPECT_EQ(device.error, "is a device, not a file");
  // The error is the bare reason, with neither a line prefix nor the path, so whoever reports it
  // has to add which file was meant.
  const ScriptParseResult missing = readScriptFile("/nonexistent/script.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "does not exist");
}

TEST(ScriptParseTest, AnEmptyScriptIsValid) {
  for (const char* text : {"", "\n\n", "# nothing yet"}) {
    const ScriptParseResult r = parseScript(text);
    EXPECT_TRUE(r.ok) << text;
    EXPECT_TRUE(r.commands.empty()) << text;
    EXPECT_TRUE(r.error.empty()) << text;
  }
}

// ---------------------------------------------------------------------------------------
// Playing

std::vector<ScriptCommand> commandsOf(const std::string& text) {
  // The parse is checked with EXPECT because ASSERT can't be used in a function that returns a
  // value. If a test script has a mistake, the failure is recorded here and an empty list is
  // played, so later failures in that test merely follow from this one.
  ScriptParseResult r = parseScript(text);
  EXPECT_TRUE(r.ok) << r.error;
  return std::move(r.commands);
}

// Plays a script the way the game loop does: a fresh input frame, then the player's step.
struct Driver {
  explicit Driver(const std::string& text, ScriptPlayer::Hooks hooks = {})
      : player(commandsOf(text), std::move(hooks)) {}

  Status frame(float frameTime = kFrame) {
    // Must come before the step. It ends the last frame's presses, releases and wheel turn, so
    // what the test reads after frame() is what this step put in.
    input.beginFrame();
    // Counted before the step, so the first frame is number 1 and 0 stays free to mean "never" in
    // firstFrameWhere.
    ++frames;
    return player.step(input, frameTime);
  }

  Input input;
  ScriptPlayer player;
  int frames = 0;
};

// Plays frames until `seen` is true after one; its number, or 0 when `limit` frames pass.
int firstFrameWhere(Driver& d, const std::function<bool(const Input&)>& seen,
                    float frameTime = kFrame, int limit = 10000) {
  // The limit is held against the driver's total, so frames played before this call count towards
  // it. The default of 10000 leaves room for the longest wait tested here, 3000 frames.
  while (d.frames < limit) {
    d.frame(frameTime);
    if (seen(d.input)) return d.frames;
  }
  return 0;
}

// Hooks that know a fixed set of objects. The lookup owns its map, but asked is a plain pointer
// that must outlive the driver; null means that the questions aren't recorded. No scene hook is
// set, so a script with expect-scene needs hooks of its own.
ScriptPlayer::Hooks objectsAt(std::map<std::string, glm::vec2> objects,
                              std::vector<std::string>* asked = nullptr) {
  ScriptPlayer::Hooks hooks;
  hooks.screenPointOf = [objects = std::move(objects),
                         asked](const std::string& name) -> std::optional<glm::vec2> {
    // Recorded before the lookup, so a name that isn't found is noted as well.
    if (asked) asked->push_back(name);
    const auto it = objects.find(name);
    if (it == objects.end()) return std::nullopt;
    return it->second;
  };
  return hooks;
}

TEST(ScriptPlayerTest, TapBeginsInOneFrameAndEndsInTheNext) {
  Driver d("tap 100 200\nkey a");
  ASSERT_EQ(d.frame(), Status::Running);
  ASSERT_EQ(d.input.touchCount(), 1);
  // Kept to show that the touch ending in the next frame is the same one, not a second touch at
  // the same place.
  const int64_t id = d.input.touch(0).id;
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(d.input.touch(0).position, glm::vec2(100.0f, 200.0f));
  EXPECT_EQ(d.input.mousePosition(), glm::vec2(100.0f, 200.0f));
  // A tap moves the mouse position along with the finger but doesn't press the button, so a game
  // that listens to both won't see a tap and a click at once.
  EXPECT_FALSE(d.input.mouseDown(MouseButton::Primary));

  ASSERT_EQ(d.frame(), Status::Running);
  ASSERT_EQ(d.input.touchCount(), 1);
  EXPECT_EQ(d.input.touch(0).id, id);
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(d.input.touch(0).position, glm::vec2(100.0f, 200.0f));
  // The end of the tap takes this whole frame; the next command waits for frame 3.
  EXPECT_FALSE(d.input.anyKeyPressed());

  ASSERT_EQ(d.frame(), Status::Running);
  EXPECT_EQ(d.input.touchCount(), 0);
  EXPECT_TRUE(d.input.keyPressed(Key::A));
}

TEST(ScriptPlayerTest, EveryTapIsANewTouch) {
  Driver d("tap 1 1\ntap 2 2");
  d.frame();
  ASSERT_EQ(d.input.touchCount(), 1);
  const int64_t first = d.input.touch(0).id;
  // This frame ends the first tap, and the one after it begins the second.
  d.frame();
  d.frame();
  ASSERT_EQ(d.input.touchCount(), 1);
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(d.input.touch(0).position, glm::vec2(2.0f, 2.0f));
  EXPECT_NE(d.input.touch(0).id, first);
}

TEST(ScriptPlayerTest, TapOnANameAsksForItsPointWhenTheTapStarts) {
  std::vector<std::string> asked;
  Driver d("key a\ntap Start button", objectsAt({{"Start button", {5.0f, 6.0f}}}, &asked));
  d.frame();
  d.frame();
  // The two frames so far were the press and the release of A. The name must not be looked up
  // ahead of time, since a script may tap an object that appears only while it plays.
  EXPECT_TRUE(asked.empty());

  d.frame();
  EXPECT_EQ(asked, std::vector<std::string>{"Start button"});
  ASSERT_EQ(d.input.touchCount(), 1);
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(d.input.touch(0).position, glm::vec2(5.0f, 6.0f));

  d.frame();
  // The point is looked up once and kept for the end of the touch, so the touch lifts where it
  // began.
  EXPECT_EQ(asked.size(), 1u);
  ASSERT_EQ(d.input.touchCount(), 1);
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(d.input.touch(0).position, glm::vec2(5.0f, 6.0f));
}

TEST(ScriptPlayerTest, ANameWithNoObjectFailsTheScript) {
  const struct {
    const char* command;
    const char* verb;
  } cases[] = {{"tap", "tap"}, {"click", "click"}, {"rclick", "right-click"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Driver d(std::string("wait 0\n") + c.command + " Ghost tower\nkey a",
             objectsAt({{"Tower", {1.0f, 1.0f}}}));
    EXPECT_EQ(d.frame(), Status::Failed);
    EXPECT_EQ(d.player.error(),
              std::string("line 2: no object named \"Ghost tower\" with a collider to ") + c.verb);
    // The failed command must leave nothing half done: no touch begun and no button held down.
    EXPECT_EQ(d.input.touchCount(), 0);
    EXPECT_FALSE(d.input.mouseHeld(MouseButton::Primary));
    EXPECT_FALSE(d.input.mouseHeld(MouseButton::Secondary));

    // Failed is final. Another step gives the same status and doesn't go on to "key a".
    EXPECT_EQ(d.frame(), Status::Failed);
    EXPECT_FALSE(d.input.anyKeyPressed());
  }
}

TEST(ScriptPlayerTest, ClickPressesInOneFrameAndReleasesInTheNext) {
  const struct {
    const char* command;
    MouseButton button, other;
  } cases[] = {
      {"click 30 40", MouseButton::Primary, MouseButton::Secondary},
      {"click Tower", MouseButton::Primary, MouseButton::Secondary},
      {"rclick 30 40", MouseButton::Secondary, MouseButton::Primary},
      {"rclick Tower", MouseButton::Secondary, MouseButton::Primary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The named object lies at the same point that the other rows give in numbers, so both forms
    // share the checks below.
    Driver d(std::string(c.command) + "\nkey a", objectsAt({{"Tower", {30.0f, 40.0f}}}));
    ASSERT_EQ(d.frame(), Status::Running);
    EXPECT_TRUE(d.input.mouseDown(c.button));
    EXPECT_TRUE(d.input.mouseHeld(c.button));
    EXPECT_FALSE(d.input.mouseUp(c.button));
    EXPECT_FALSE(d.input.mouseHeld(c.other));
    EXPECT_EQ(d.input.mousePosition(), glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(d.input.touchCount(), 0);

    ASSERT_EQ(d.frame(), Status::Running);
    EXPECT_FALSE(d.input.mouseDown(c.button));
    EXPECT_FALSE(d.input.mouseHeld(c.button));
    EXPECT_TRUE(d.input.mouseUp(c.button));
    EXPECT_FALSE(d.input.anyKeyPressed());

    ASSERT_EQ(d.frame(), Status::Running);
    EXPECT_FALSE(d.input.mouseUp(c.button));
    EXPECT_TRUE(d.input.keyPressed(Key::A));
  }
}

TEST(ScriptPlayerTest, DragMovesEvenlyFromDownToUp) {
  Driver d("drag 0 0 60 120 1\nkey a");
  // One second is 60 steps, but 61 frames: the press in frame 1 is at the start, with no time
  // passed, and the release in frame 61 is at the end. Frame 31 is half way, at (30, 60).
  for (int frame = 1; frame <= 61; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(d.frame(), Status::Running);
    EXPECT_EQ(d.input.mouseDown(MouseButton::Primary), frame == 1);
    EXPECT_EQ(d.input.mouseUp(MouseButton::Primary), frame == 61);
    EXPECT_EQ(d.input.mouseHeld(MouseButton::Primary), frame < 61);
    EXPECT_FALSE(d.input.anyKeyPressed());
    // At frame k the drag is (k - 1) frames, (k - 1) / 60 s, along.
    const float along = static_cast<float>(frame - 1) / 60.0f;
    EXPECT_NEAR(d.input.mousePosition().x, 60.0f * along, 1e-3f);
    EXPECT_NEAR(d.input.mousePosition().y, 120.0f * along, 1e-3f);
  }
  // On the way a small error is allowed, but the release must be exactly at the end point, or a
  // drop near an edge could land elsewhere.
  EXPECT_EQ(d.input.mousePosition(), glm::vec2(60.0f, 120.0f));
  d.frame();
  EXPECT_TRUE(d.input.keyPressed(Key::A));
}

TEST(ScriptPlayerTest, DragOfNoTimeStillHoldsTheButtonForAFrame) {
  Driver d("drag 5 5 9 9 0");
  d.frame();
  EXPECT_TRUE(d.input.mouseDown(MouseButton::Primary));
  EXPECT_FALSE(d.input.mouseUp(MouseButton::Primary));
  EXPECT_EQ(d.input.mousePosition(), glm::vec2(5.0f, 5.0f));
  // Even at 0 seconds the press and the release need a frame each, so that the game sees the
  // button held in between. The release is still work, so Finished waits for the next frame.
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_TRUE(d.input.mouseUp(MouseButton::Primary));
  EXPECT_EQ(d.input.mousePosition(), glm::vec2(9.0f, 9.0f));
  EXPECT_EQ(d.frame(), Status::Finished);
}

// A wheel turn has no release, so each scroll takes one frame and the second follows directly. In
// the third frame the delta is back at 0.
TEST(ScriptPlayerTest, ScrollTurnsTheWheelForOneFrame) {
  Driver d("scroll 3\nscroll -1.5");
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_FLOAT_EQ(d.input.wheelDelta(), 3.0f);
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_FLOAT_EQ(d.input.wheelDelta(), -1.5f);
  EXPECT_EQ(d.frame(), Status::Finished);
  EXPECT_FLOAT_EQ(d.input.wheelDelta(), 0.0f);
}

TEST(ScriptPlayerTest, KeyPressesInOneFrameAndReleasesInTheNext) {
  Driver d("key left shift\nkey a");
  d.frame();
  EXPECT_TRUE(d.input.keyPressed(Key::LeftShift));
  EXPECT_TRUE(d.input.keyHeld(Key::LeftShift));
  d.frame();
  EXPECT_TRUE(d.input.keyReleased(Key::LeftShift));
  EXPECT_FALSE(d.input.keyHeld(Key::LeftShift));
  // The release fills a frame of its own, so two key commands in a row never overlap.
  EXPECT_FALSE(d.input.keyPressed(Key::A));
  d.frame();
  EXPECT_TRUE(d.input.keyPressed(Key::A));
}

TEST(ScriptPlayerTest, HoldKeepsTheKeyDownForItsSeconds) {
  // Part of a frame counts as a whole one: 0.02 seconds is 1.2 frames at 60 a second and holds for
  // 2. Zero still holds for 1, as a press must be seen. Sixty rounded steps of 1/60 need not add
  // up to exactly 1, yet "1" must give 60 and not 61.
  const struct {
    const char* seconds;
    float frameTime;
    int heldFrames;
  } cases[] = {
      {"1", kFrame, 60},       {"0.5", kFrame, 30},      {"0", kFrame, 1},
      {"0.01", kFrame, 1},     {"0.02", kFrame, 2},      {"2", 1.0f / 50.0f, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Driver d(std::string("hold space ") + c.seconds + "\nkey a");
    d.frame(c.frameTime);
    EXPECT_TRUE(d.input.keyPressed(Key::Space));
    // The press frame above is the first held frame.
    int held = 1;
    // The frame is played first and the key read after it, so the loop ends on the frame that
    // released the key, which the checks below then look at. It also ends if the script stops
    // running.
    while (d.frame(c.frameTime) == Status::Running && d.input.keyHeld(Key::Space)) {
      EXPECT_FALSE(d.input.keyPressed(Key::Space));
      ++held;
    }
    EXPECT_EQ(held, c.heldFrames);
    EXPECT_TRUE(d.input.keyReleased(Key::Space));
    EXPECT_FALSE(d.input.keyPressed(Key::A));
    d.frame(c.frameTime);
    EXPECT_TRUE(d.input.keyPressed(Key::A));
  }
}

// Rounds up like hold, except that 0 takes no frame at all, because a wait has nothing that the
// game must see.
TEST(ScriptPlayerTest, WaitLetsWholeFramesPass) {
  const struct {
    const char* seconds;
    float frameTime;
    int frames;
  } cases[] = {
      {"1", kFrame, 60},         {"0.5", kFrame, 30},        {"0.01", kFrame, 1},
      {"0.02", kFrame, 2},       {"10", kFrame, 600},        {"0", kFrame, 0},
      {"1", 1.0f / 50.0f, 50},   {"60", 1.0f / 50.0f, 3000}, {"1", 1.0f / 30.0f, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.seconds) + " s at " + std::to_string(c.frameTime));
    Driver d(std::string("wait ") + c.seconds + "\nkey a");
    const int pressed = firstFrameWhere(
        d, [](const Input& in) { return in.keyPressed(Key::A); }, c.frameTime);
    // A goes down in the frame after the wait: "wait 0.02" uses frames 1 and 2, so the press is in
    // frame 3, and "wait 0" gives frame 1.
    EXPECT_EQ(pressed, c.frames + 1);
  }
}

TEST(ScriptPlayerTest, CommandsThatTakeNoFrameRunInTheSameFrameAsTheNext) {
  ScriptPlayer::Hooks hooks;
  hooks.activeSceneName = [] { return std::string("Main menu"); };
  // The first three commands take no time, so a single step runs through them and also begins the
  // tap.
  Driver d("wait 0\nexpect-scene Main menu\nwait 0\ntap 1 2", std::move(hooks));
  EXPECT_EQ(d.frame(), Status::Running);
  ASSERT_EQ(d.input.touchCount(), 1);
  EXPECT_EQ(d.input.touch(0).phase, TouchPhase::Began);
}

TEST(ScriptPlayerTest, ExpectSceneLooksAtTheSceneWhenReached) {
  std::string scene = "Main menu";
  ScriptPlayer::Hooks hooks;
  // Captured by reference, so the hook reports the name as it is when asked. The string must live
  // as long as the driver.
  hooks.activeSceneName = [&scene] { return scene; };
  Driver d("wait 0.5\nexpect-scene Multiplayer demo", std::move(hooks));
  for (int frame = 1; frame <= 30; ++frame) {
    // The scene changes in the middle of the 30 frames of waiting. A check made at the start of
    // the script would still see "Main menu" and fail.
    if (frame == 10) scene = "Multiplayer demo";
    ASSERT_EQ(d.frame(), Status::Running) << frame;
  }
  // The check passes in frame 31 and nothing is left: Finished in that same frame.
  EXPECT_EQ(d.frame(), Status::Finished);
  EXPECT_TRUE(d.player.error().empty());
}

TEST(ScriptPlayerTest, ExpectSceneFailsWithBothNames) {
  ScriptPlayer::Hooks hooks;
  hooks.activeSceneName = [] { return std::string("Main menu"); };
  Driver d("key a\nexpect-scene Multiplayer demo\nkey b", std::move(hooks));
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_EQ(d.frame(), Status::Running);
  // Frames 1 and 2 press and release A; the check runs in frame 3 and fails before "key b" can
  // start.
  EXPECT_EQ(d.frame(), Status::Failed);
  EXPECT_EQ(d.player.status(), Status::Failed);
  EXPECT_EQ(d.player.error(),
            "line 2: expected scene \"Multiplayer demo\", the active scene is \"Main menu\"");
  EXPECT_FALSE(d.input.keyPressed(Key::B));
  EXPECT_EQ(d.frame(), Status::Failed);
  EXPECT_FALSE(d.input.anyKeyPressed());
}

TEST(ScriptPlayerTest, QuitEndsTheRunWhereItStands) {
  Driver d("key a\nquit\nkey b");
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_EQ(d.frame(), Status::Running);
  // Quit has a status apart from Finished, so the caller can tell a script that asked to end from
  // one that ran out. Like Failed, it stays on later steps, but it leaves no error.
  EXPECT_EQ(d.frame(), Status::Quit);
  EXPECT_FALSE(d.input.keyPressed(Key::B));
  EXPECT_EQ(d.frame(), Status::Quit);
  EXPECT_FALSE(d.input.anyKeyPressed());
  EXPECT_TRUE(d.player.error().empty());
}

TEST(ScriptPlayerTest, FinishedComesInTheFirstFrameWithNothingLeftToDo) {
  Driver empty("");
  EXPECT_EQ(empty.frame(), Status::Finished);

  Driver d("key a");
  EXPECT_EQ(d.player.status(), Status::Running);
  EXPECT_EQ(d.frame(), Status::Running);
  // The release is the last thing to do, and this frame still counts as Running. If it were
  // already Finished, a loop that stops on that status might never let the game handle the
  // release.
  EXPECT_EQ(d.frame(), Status::Running);
  EXPECT_TRUE(d.input.keyReleased(Key::A));
  EXPECT_EQ(d.frame(), Status::Finished);
  EXPECT_FALSE(d.input.keyReleased(Key::A));
  EXPECT_FALSE(d.input.anyKeyPressed());
  EXPECT_EQ(d.frame(), Status::Finished);
}

}  // namespace
}  // namespace outposts
