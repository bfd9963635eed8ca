/*
 * Builds the validators that the command line puts on its options. Each wraps a lambda that gets
 * the text as typed and returns "" to accept it or a message quoting it to refuse it; the text
 * itself is left unchanged. The numeric checks share wholeText(), which parses strictly, and add
 * their own range.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "device/Window.h"
#include "platform/InputEvents.h"

namespace outposts {

namespace {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// std::to_string writes six decimals, so the trailing zeros go first and then a bare point:
// 86400.0 becomes "86400.000000", "86400." and at last "86400", while 2.5 ends as "2.5".
std::string numberText(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The whole text as a number in decimal; "", "1.5x", "0x10" and "+-1" are none.
template <class Number>
bool wholeText(const std::string& text, Number& value) {
  // from_chars stops at the first character that does not fit and still reports success, so "1.5x"
  // is caught only by `ptr` falling short of the end. A number too large for its type fails
  // through `ec`.
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && !text.empty();
}

}  // namespace

CLI::Validator secondsCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double seconds = 0.0;
        // from_chars reads "inf" and "nan" as doubles, so parsing alone does not keep them out.
        if (wholeText(text, seconds) && std::isfinite(seconds) && seconds > 0.0 && seconds <= kMostRunSeconds)
          return "";
        return inQuotes(text) + " is not a number of seconds above 0 and at most " + numberText(kMostRunSeconds) +
               " (24 hours)";
      },
      "SECONDS");
}

CLI::Validator seedCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t seed = 0;
        // from_chars of an unsigned number refuses a sign, so "-1" cannot wrap.
        if (wholeText(text, seed)) return "";
        return inQuotes(text) + " is not a seed: a whole number from 0 to 18446744073709551615, in decimal";
      },
      "SEED");
}

CLI::Validator sceneNameCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "the scene name is empty" : ""; }, "NAME");
}

// Both ends are allowed: with 1 to 10, "1" and "10" pass and "0" and "11" do not. The lambda keeps
// the pointer `what`, not a copy of its text, so the text must outlive the validator; a string
// literal does.
CLI::Validator wholeNumberCheck(int64_t lo, int64_t hi, const char* what) {
  return CLI::Validator(
      [lo, hi, what](std::string& text) -> std::string {
        int64_t value = 0;
        if (wholeText(text, value) && value >= lo && value <= hi) return "";
        return inQuotes(text) + " is not a whole number of " + what + " from " + std::to_string(lo) + " to " +
               std::to_string(hi);
      },
      "N");
}

CLI::Validator windowSizeCheck(const char* what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        int width = 0, height = 0;
        if (parseWindowSize(text, width, height)) return "";
        return std::string("the ") + what + " size is WIDTHxHEIGHT, each from 1 to " +
               std::to_string(kMostWindowSide) + ", for example 1280x720, not " + inQuotes(text);
      },
      "WxH");
}

CLI::Validator densityCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double density = 0.0;
        if (wholeText(text, density) && std::isfinite(density) && density > 0.0 && density <= kMostScreenDensity)
          return "";
        return inQuotes(text) + " is not a density: pixels per point above 0 and at most " +
               numberText(kMostScreenDensity) + " (1 a desktop screen, 2 to 4 a phone)";
      },
      "D");
}

}  // namespace outposts
