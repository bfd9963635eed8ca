// Script: the headless player. A script is a text of one command a line that stands in for
// a person at the screen; ScriptPlayer turns it, frame by frame, into Input events.
//
//   tap NAME | tap X Y        a touch that begins in one frame and ends in the next, at the
//                             centre of the named object's collider or at a screen point
//   click NAME | click X Y    primary mouse button down in one frame, up in the next
//   rclick NAME | rclick X Y  the same with the secondary button
//   drag X1 Y1 X2 Y2 SECONDS  primary button down at (X1, Y1), moved evenly, up at (X2, Y2)
//   scroll N                  the wheel turned by N (positive: away from the player)
//   key NAME                  a key pressed in one frame, released in the next
//   hold NAME SECONDS         a key held down for SECONDS
//   wait SECONDS              nothing for SECONDS
//   expect-scene NAME         the active scene must be NAME now, or the script fails
//   quit                      ends the run
//
// Blank lines and lines starting with '#' are ignored. Screen points are pixels from the
// bottom-left corner, finite and at most kMostScriptCoordinate either way; seconds go from
// 0 to a day. Object and scene names may contain spaces (the rest of the line); key names
// are those of keyFromName(). Seconds are a person's seconds: frames times the real frame
// time, whatever the game's time scale (a paused game still lets time pass).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Input.h"

namespace outposts {

struct ScriptCommand {
  enum class Kind { Tap, Click, RightClick, Drag, Scroll, Key, Hold, Wait, ExpectScene, Quit };
  Kind kind = Kind::Wait;
  int line = 0;            // 1-based line in the script text
  std::string name;        // object name (tap, click, rclick without a point), scene name
  bool atPoint = false;    // tap/click/rclick given as X Y rather than NAME
  glm::vec2 from{0.0f};    // the point of tap/click/rclick; drag start
  glm::vec2 to{0.0f};      // drag end
  float seconds = 0.0f;    // drag, hold, wait
  float amount = 0.0f;     // scroll
  Key key = Key::Unknown;  // key, hold
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  bool ok = true;
  int errorLine = 0;   // 1-based line of the first fault
  std::string error;   // "line N: what is wrong", empty when ok
};

// What a script may ask for; past these a line is a slip, refused before anything runs.
inline constexpr float kMostScriptSeconds = 86400.0f;      // wait, hold, drag: 24 hours
inline constexpr float kMostScriptCoordinate = 100000.0f;  // pixels, either way from the corner
inline constexpr float kMostScriptScroll = 1000.0f;        // wheel steps of one scroll
inline constexpr size_t kMostScriptBytes = 4 * 1024 * 1024;

// Reads the whole script and refuses it at its first faulty line, before anything runs.
ScriptParseResult parseScript(std::string_view text);
// Reads the script file at `path` (TextFile.h) and parses it. A file that cannot be read
// (missing, a folder, a pipe, a device, longer than kMostScriptBytes) is refused with
// errorLine 0 and the error saying what it is ("is a named pipe, not a file").
ScriptParseResult readScriptFile(const std::string& path);

class ScriptPlayer {
 public:
  enum class Status { Running, Finished, Quit, Failed };

  // What the player needs to know of the game, looked up when a command runs.
  struct Hooks {
    // The screen point of the centre of the named object's collider (or, for an interface
    // element without one, of its rectangle); nullopt when there is no active object of
    // that name with either.
    std::function<std::optional<glm::vec2>(const std::string& name)> screenPointOf;
    std::function<std::string()> activeSceneName;
  };

  ScriptPlayer(std::vector<ScriptCommand> commands, Hooks hooks);

  // Called once per frame, after Input::beginFrame() and before Game::tick(): feeds this
  // frame's events into `input`. `frameTime` is the real (unscaled) length of the coming
  // frame, 1/60 s headless; waits, holds and drags count it.
  Status step(Input& input, float frameTime);

  Status status() const { return status_; }
  const std::string& error() const { return error_; }  // "line N: …" once Failed

 private:
  // How far a command got in this frame: it goes on next frame, this frame was its last,
  // or it took no frame at all (so the next command runs in this frame too).
  enum class Progress { Busy, Done, Instant };

  Progress run(const ScriptCommand& command, Input& input, float frameTime);
  Progress tap(const ScriptCommand& command, Input& input);
  Progress click(const ScriptCommand& command, Input& input, MouseButton button);
  Progress drag(const ScriptCommand& command, Input& input, float frameTime);
  Progress key(const ScriptCommand& command, Input& input);
  Progress hold(const ScriptCommand& command, Input& input, float frameTime);
  Progress wait(const ScriptCommand& command, float frameTime);
  Progress expectScene(const ScriptCommand& command);
  bool resolvePoint(const ScriptCommand& command);  // into point_; fails the script if it can't
  void fail(const ScriptCommand& command, const std::string& what);
  void nextCommand();

  std::vector<ScriptCommand> commands_;
  Hooks hooks_;
  Status status_ = Status::Running;
  std::string error_;
  // Progress through the current command.
  size_t current_ = 0;
  int phase_ = 0;          // 0 before the command's first frame, 1 after it
  double elapsed_ = 0.0;   // seconds counted; double so long waits keep whole frames
  glm::vec2 point_{0.0f};  // where the current tap or click lands
  int64_t touchId_ = 0;    // the id of the last tap's touch; each tap takes the next one
};

}  // namespace outposts
