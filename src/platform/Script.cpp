#include "platform/Script.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <utility>

#include "platform/TextFile.h"

namespace outposts {
namespace {

using Kind = ScriptCommand::Kind;

constexpr std::string_view kSpace = " \t\r\v\f";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t pos = s.find_first_not_of(kSpace);
  while (pos != std::string_view::npos) {
    const size_t end = std::min(s.find_first_of(kSpace, pos), s.size());
    out.push_back(s.substr(pos, end - pos));
    pos = s.find_first_not_of(kSpace, end);
  }
  return out;
}

// The whole word must be a finite number; "1.5abc", "nan" and "inf" are not.
std::optional<float> number(std::string_view word) {
  // from_chars refuses a leading '+', which people write for "positive" (scroll +3).
  if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
  // Read as a double so that a value too small for a float ("1e-50") is the zero it rounds
  // to, not a refusal; one too large for a float is refused like infinity.
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ptr != end || (ec != std::errc{} && ec != std::errc::result_out_of_range)) return std::nullopt;
  // from_chars leaves the value alone when it is out of range either way; strtod tells an
  // overflow (HUGE_VAL) from an underflow (the tiny value). The game keeps the C locale.
  if (ec == std::errc::result_out_of_range) value = std::strtod(std::string(word).c_str(), nullptr);
  const float narrowed = static_cast<float>(value);
  if (!std::isfinite(value) || !std::isfinite(narrowed)) return std::nullopt;
  return narrowed;
}

std::optional<float> seconds(std::string_view word) {
  const std::optional<float> value = number(word);
  if (!value || *value < 0.0f) return std::nullopt;
  return value;
}

// Whether the word is written as a number, finite or not: "nan", "inf", "1e99" and "-0" are;
// "x", "1.5abc" and "Tower" are not. A tap at such a point is a mistake, not an object name.
bool numberLike(std::string_view word) {
  if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ptr == end && !word.empty() && (ec == std::errc{} || ec == std::errc::result_out_of_range);
}

bool onScreen(glm::vec2 point) {
  return std::abs(point.x) <= kMostScriptCoordinate && std::abs(point.y) <= kMostScriptCoordinate;
}

std::string text(double value) {
  std::string t = std::to_string(value);
  t.erase(t.find_last_not_of('0') + 1);
  if (t.back() == '.') t.pop_back();
  return t;
}

std::string offScreen() {
  return "screen points go from -" + text(kMostScriptCoordinate) + " to " + text(kMostScriptCoordinate) +
         " pixels";
}

std::string tooLong(std::string_view command, std::string_view word) {
  return std::string(command) + " of " + std::string(word) + " seconds is longer than a day (" +
         text(kMostScriptSeconds) + " seconds)";
}

// What a command needs, said when a line gives it something else.
std::string usage(Kind kind) {
  switch (kind) {
    case Kind::Tap: return "tap needs NAME or X Y";
    case Kind::Click: return "click needs NAME or X Y";
    case Kind::RightClick: return "rclick needs NAME or X Y";
    case Kind::Drag:
      return "drag needs X1 Y1 X2 Y2 SECONDS: four screen coordinates and a number of "
             "seconds >= 0";
    case Kind::Scroll: return "scroll needs N, a non-zero number";
    case Kind::Key: return "key needs NAME, a key name such as \"space\" or \"left shift\"";
    case Kind::Hold: return "hold needs NAME SECONDS, a key name and a number of seconds >= 0";
    case Kind::Wait: return "wait needs SECONDS, a number of seconds >= 0";
    case Kind::ExpectScene: return "expect-scene needs NAME, the name of a scene";
    case Kind::Quit: return "quit takes nothing";
  }
  return {};
}

std::optional<Kind> commandKind(std::string_view word) {
  static constexpr std::pair<std::string_view, Kind> kCommands[] = {
      {"tap", Kind::Tap},   {"click", Kind::Click}, {"rclick", Kind::RightClick},
      {"drag", Kind::Drag}, {"scroll", Kind::Scroll}, {"key", Kind::Key},
      {"hold", Kind::Hold}, {"wait", Kind::Wait},   {"expect-scene", Kind::ExpectScene},
      {"quit", Kind::Quit},
  };
  for (const auto& [name, kind] : kCommands) {
    if (name == word) return kind;
  }
  return std::nullopt;
}

// Each argument parser fills `c` and returns what is wrong, or "" when nothing is.

std::string parseTarget(std::string_view rest, ScriptCommand& c) {
  if (rest.empty()) return usage(c.kind);
  // Only exactly two numbers make a point; "tap Tower 2" names an object.
  const std::vector<std::string_view> w = words(rest);
  if (w.size() == 2) {
    const std::optional<float> x = number(w[0]), y = number(w[1]);
    if (x && y) {
      c.atPoint = true;
      c.from = {*x, *y};
      return onScreen(c.from) ? std::string{} : offScreen() + ", not " + std::string(rest);
    }
    if (numberLike(w[0]) && numberLike(w[1]))
      return usage(c.kind) + ": X and Y must be finite numbers, not " + std::string(rest);
  }
  c.name = std::string(rest);
  return {};
}

std::string parseDrag(std::string_view rest, ScriptCommand& c) {
  const std::vector<std::string_view> w = words(rest);
  if (w.size() != 5) return usage(c.kind);
  const std::optional<float> x1 = number(w[0]), y1 = number(w[1]), x2 = number(w[2]),
                             y2 = number(w[3]), s = seconds(w[4]);
  if (!x1 || !y1 || !x2 || !y2 || !s) return usage(c.kind);
  c.from = {*x1, *y1};
  c.to = {*x2, *y2};
  c.seconds = *s;
  if (!onScreen(c.from) || !onScreen(c.to)) return offScreen() + ", not " + std::string(rest);
  if (c.seconds > kMostScriptSeconds) return tooLong("drag", w[4]);
  return {};
}

std::string parseScroll(std::string_view rest, ScriptCommand& c) {
  const std::vector<std::string_view> w = words(rest);
  const std::optional<float> n = w.size() == 1 ? number(w[0]) : std::nullopt;
  if (!n || *n == 0.0f) return usage(c.kind);
  if (std::abs(*n) > kMostScriptScroll)
    return "scroll of " + std::string(w[0]) + " turns the wheel more than " + text(kMostScriptScroll) +
           " steps either way";
  c.amount = *n;
  return {};
}

// Key names are matched with single spaces, so "left   shift" is still the left shift key.
std::string parseKeyName(const std::vector<std::string_view>& nameWords, ScriptCommand& c) {
  std::string name;
  for (std::string_view w : nameWords) {
    if (!name.empty()) name += ' ';
    name += w;
  }
  c.key = keyFromName(name);
  if (c.key == Key::Unknown) return "unknown key \"" + name + "\"";
  return {};
}

std::string parseKey(std::string_view rest, ScriptCommand& c) {
  if (rest.empty()) return usage(c.kind);
  return parseKeyName(words(rest), c);
}

std::string parseHold(std::string_view rest, ScriptCommand& c) {
  std::vector<std::string_view> w = words(rest);
  const std::optional<float> s = w.size() >= 2 ? seconds(w.back()) : std::nullopt;
  if (!s) return usage(c.kind);
  if (*s > kMostScriptSeconds) return tooLong("hold", w.back());
  c.seconds = *s;
  w.pop_back();
  return parseKeyName(w, c);
}

std::string parseWait(std::string_view rest, ScriptCommand& c) {
  const std::vector<std::string_view> w = words(rest);
  const std::optional<float> s = w.size() == 1 ? seconds(w[0]) : std::nullopt;
  if (!s) return usage(c.kind);
  if (*s > kMostScriptSeconds) return tooLong("wait", w[0]);
  c.seconds = *s;
  return {};
}

std::string parseArguments(std::string_view rest, ScriptCommand& c) {
  switch (c.kind) {
    case Kind::Tap:
    case Kind::Click:
    case Kind::RightClick: return parseTarget(rest, c);
    case Kind::Drag: return parseDrag(rest, c);
    case Kind::Scroll: return parseScroll(rest, c);
    case Kind::Key: return parseKey(rest, c);
    case Kind::Hold: return parseHold(rest, c);
    case Kind::Wait: return parseWait(rest, c);
    case Kind::ExpectScene:
      c.name = std::string(rest);
      return rest.empty() ? usage(c.kind) : std::string{};
    case Kind::Quit:
      return rest.empty() ? std::string{} : usage(c.kind) + ", got \"" + std::string(rest) + "\"";
  }
  return {};
}

// `line` is trimmed and neither blank nor a comment.
std::string parseLine(std::string_view line, ScriptCommand& c) {
  const size_t wordEnd = std::min(line.find_first_of(kSpace), line.size());
  const std::string_view word = line.substr(0, wordEnd);
  const std::optional<Kind> kind = commandKind(word);
  if (!kind) {
    return "unknown command \"" + std::string(word) +
           "\"; the commands are tap, click, rclick, drag, scroll, key, hold, wait, "
           "expect-scene and quit";
  }
  c.kind = *kind;
  return parseArguments(trim(line.substr(wordEnd)), c);
}

const char* verb(Kind kind) {
  switch (kind) {
    case Kind::Click: return "click";
    case Kind::RightClick: return "right-click";
    default: return "tap";
  }
}

// Frame times summed over many frames drift by rounding, and 1/60 s in float is not
// exactly a 60th: without some slack "wait 1" could take 61 frames.
bool reached(double elapsed, float seconds) {
  const double slack = 1e-6 * std::max(1.0, static_cast<double>(seconds));
  return elapsed + slack >= static_cast<double>(seconds);
}

}  // namespace

ScriptParseResult parseScript(std::string_view text) {
  ScriptParseResult result;
  int lineNumber = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trim(text.substr(start, end - start));  // trims a CR too
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ScriptCommand command;
    command.line = lineNumber;
    const std::string fault = parseLine(line, command);
    if (!fault.empty()) {
      return ScriptParseResult{{}, false, command.line,
                               "line " + std::to_string(command.line) + ": " + fault};
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

ScriptParseResult readScriptFile(const std::string& path) {
  TextFileRead read = readTextFile(path, kMostScriptBytes);
  if (!read.text) return ScriptParseResult{{}, false, 0, read.fault};
  return parseScript(*read.text);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Hooks hooks)
    : commands_(std::move(commands)), hooks_(std::move(hooks)) {}

ScriptPlayer::Status ScriptPlayer::step(Input& input, float frameTime) {
  if (!(frameTime > 0.0f)) frameTime = 0.0f;  // a NaN would keep every wait from ending
  while (status_ == Status::Running) {
    if (current_ >= commands_.size()) {
      status_ = Status::Finished;
      break;
    }
    const Progress progress = run(commands_[current_], input, frameTime);
    if (progress == Progress::Busy) break;
    nextCommand();
    if (progress == Progress::Done) break;
  }
  return status_;
}

ScriptPlayer::Progress ScriptPlayer::run(const ScriptCommand& c, Input& input, float frameTime) {
  switch (c.kind) {
    case Kind::Tap: return tap(c, input);
    case Kind::Click: return click(c, input, MouseButton::Primary);
    case Kind::RightClick: return click(c, input, MouseButton::Secondary);
    case Kind::Drag: return drag(c, input, frameTime);
    case Kind::Scroll: input.wheel(c.amount); return Progress::Done;
    case Kind::Key: return key(c, input);
    case Kind::Hold: return hold(c, input, frameTime);
    case Kind::Wait: return wait(c, frameTime);
    case Kind::ExpectScene: return expectScene(c);
    case Kind::Quit: status_ = Status::Quit; return Progress::Instant;
  }
  return Progress::Instant;
}

ScriptPlayer::Progress ScriptPlayer::tap(const ScriptCommand& c, Input& input) {
  if (phase_ == 0) {
    if (!resolvePoint(c)) return Progress::Instant;
    // The pointer follows the finger, as on a desktop where taps come from the mouse.
    input.mouseMoved(point_);
    input.touchBegan(++touchId_, point_);
    phase_ = 1;
    return Progress::Busy;
  }
  input.touchEnded(touchId_, point_);
  return Progress::Done;
}

ScriptPlayer::Progress ScriptPlayer::click(const ScriptCommand& c, Input& input,
                                           MouseButton button) {
  if (phase_ == 0) {
    if (!resolvePoint(c)) return Progress::Instant;
    input.mouseMoved(point_);
    input.mouseButtonDown(button);
    phase_ = 1;
    return Progress::Busy;
  }
  input.mouseButtonUp(button);
  return Progress::Done;
}

// The button is down for at least one frame even for a drag of 0 s, so the game sees a
// press before the release.
ScriptPlayer::Progress ScriptPlayer::drag(const ScriptCommand& c, Input& input, float frameTime) {
  if (phase_ == 0) {
    input.mouseMoved(c.from);
    input.mouseButtonDown(MouseButton::Primary);
    phase_ = 1;
    elapsed_ = frameTime;
    return Progress::Busy;
  }
  if (reached(elapsed_, c.seconds)) {
    input.mouseMoved(c.to);
    input.mouseButtonUp(MouseButton::Primary);
    return Progress::Done;
  }
  const auto along = static_cast<float>(elapsed_ / static_cast<double>(c.seconds));
  input.mouseMoved(c.from + (c.to - c.from) * along);
  elapsed_ += frameTime;
  return Progress::Busy;
}

ScriptPlayer::Progress ScriptPlayer::key(const ScriptCommand& c, Input& input) {
  if (phase_ == 0) {
    input.keyDown(c.key);
    phase_ = 1;
    return Progress::Busy;
  }
  input.keyUp(c.key);
  return Progress::Done;
}

// Like drag, a hold of 0 s still keeps the key down for one frame.
ScriptPlayer::Progress ScriptPlayer::hold(const ScriptCommand& c, Input& input, float frameTime) {
  if (phase_ == 0) {
    input.keyDown(c.key);
    phase_ = 1;
    elapsed_ = frameTime;
    return Progress::Busy;
  }
  if (!reached(elapsed_, c.seconds)) {
    elapsed_ += frameTime;
    return Progress::Busy;
  }
  input.keyUp(c.key);
  return Progress::Done;
}

ScriptPlayer::Progress ScriptPlayer::wait(const ScriptCommand& c, float frameTime) {
  if (reached(elapsed_, c.seconds)) return Progress::Instant;  // only "wait 0" gets here
  elapsed_ += frameTime;
  return reached(elapsed_, c.seconds) ? Progress::Done : Progress::Busy;
}

ScriptPlayer::Progress ScriptPlayer::expectScene(const ScriptCommand& c) {
  const std::string active = hooks_.activeSceneName ? hooks_.activeSceneName() : std::string{};
  if (active != c.name) {
    fail(c, "expected scene \"" + c.name + "\", the active scene is \"" + active + "\"");
  }
  return Progress::Instant;
}

bool ScriptPlayer::resolvePoint(const ScriptCommand& c) {
  if (c.atPoint) {
    point_ = c.from;
    return true;
  }
  const std::optional<glm::vec2> point =
      hooks_.screenPointOf ? hooks_.screenPointOf(c.name) : std::nullopt;
  if (!point) {
    fail(c, "no object named \"" + c.name + "\" with a collider to " + verb(c.kind));
    return false;
  }
  point_ = *point;
  return true;
}

void ScriptPlayer::fail(const ScriptCommand& c, const std::string& what) {
  status_ = Status::Failed;
  error_ = "line " + std::to_string(c.line) + ": " + what;
}

void ScriptPlayer::nextCommand() {
  ++current_;
  phase_ = 0;
  elapsed_ = 0.0;
}

}  // namespace outposts
