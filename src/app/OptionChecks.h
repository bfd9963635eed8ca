// OptionChecks: the checks that every subcommand (play, play --headless, sim, shot, prefs)
// puts on the options it shares, so that a bad value is refused by the command line before
// anything runs, with the option and what is wrong (exit status 2): seconds that are
// finite, above 0 and at most a day; seeds in decimal that fit in 64 bits; scene names that
// are not empty; whole numbers in their range; window sizes; screen densities.
//
// CLI11 runs a check on the text as given, before it converts it, so "-1" is seen as
// written and never wraps round to a large seed.
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

namespace outposts {

// 24 hours: a headless run or a battle longer than that is a slip of the keyboard, and
// stopping after it keeps every run finite.
inline constexpr double kMostRunSeconds = 86400.0;
// --frames of `shot`: 24 hours at 60 frames a second.
inline constexpr int64_t kMostFrames = 86400 * 60;
// --columns of `shot`: far more than any screen shows, and a frame still ends.
inline constexpr int64_t kMostColumns = 10000;

// --seconds: a finite number above 0 and at most kMostRunSeconds.
CLI::Validator secondsCheck();
// --seed: 0 to 18446744073709551615, decimal digits only.
CLI::Validator seedCheck();
// --scene: a name that is not empty.
CLI::Validator sceneNameCheck();
// A whole number from `lo` to `hi`, in decimal; `what` names its unit ("frames").
CLI::Validator wholeNumberCheck(int64_t lo, int64_t hi, const char* what);
// --window: WIDTHxHEIGHT as parseWindowSize() reads it; `what` is "window" or "picture".
CLI::Validator windowSizeCheck(const char* what);
// --density: the interface's pixels per point, a finite number above 0 and at most
// kMostScreenDensity (what a replay's screen may hold).
CLI::Validator densityCheck();

}  // namespace outposts
