// JsonFaults: what the readers of authored JSON (conquest maps, castle levels) share —
// parsing with syntax faults given by line and column and repeated fields caught, and a
// checker that reads typed, ranged fields and collects faults as "FILE: ENTRY: what is
// wrong" without stopping at the first one.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/TextFile.h"

namespace outposts::jsonfaults {

using json = nlohmann::json;

inline constexpr int64_t kInt32Min = -2147483648LL;
inline constexpr int64_t kInt32Max = 2147483647LL;

// The kind of a value in words: "a whole number", "a list", ...
const char* typeName(const json& v);
// A name in double quotes, with line breaks, quotes and backslashes escaped as in JSON.
std::string inQuotes(std::string_view s);
// A limit or distance as an author would write it: 60, not 60.0; 0.1 as 0.1.
std::string numberText(double v);
// Levenshtein distance, for "did you mean" on misspelt field names.
size_t editDistance(std::string_view a, std::string_view b);

class Checker {
 public:
  Checker(std::string_view file, std::vector<std::string>& faults) : file_(file), faults_(faults) {}

  void fault(const std::string& entry, const std::string& what);
  const std::string& file() const { return file_; }

  // A fault for every field of `object` not in `known`, with a near miss suggested.
  void unknownFields(const json& object, const std::string& entry, std::initializer_list<std::string_view> known);

  // A whole number in [lo, hi]. Missing: a fault when required, else the default stays.
  bool integer(const json& object, std::string_view key, const std::string& entry, int64_t lo, int64_t hi,
               int32_t& out, bool required);
  bool integerValue(const json& v, const std::string& label, const std::string& entry, int64_t lo, int64_t hi,
                    int32_t& out);
  // A number in [lo, hi]; missing leaves the default (or is a fault when required).
  bool number(const json& object, std::string_view key, const std::string& entry, double lo, double hi,
              float& out, bool required = false);
  bool numberValue(const json& v, const std::string& label, const std::string& entry, double lo, double hi,
                   float& out);
  bool boolean(const json& object, std::string_view key, const std::string& entry, bool& out,
               bool required = false);
  // A string of 1 to maxLength bytes.
  bool text(const json& object, std::string_view key, const std::string& entry, size_t maxLength,
            std::string& out, bool required);
  // An object-valued field; null (and a fault when it is something else) when it is not one.
  const json* object(const json& parent, std::string_view key, const std::string& entry, bool required = false);
  // A list-valued field; null (and a fault when it is something else) when it is not one.
  const json* list(const json& parent, std::string_view key, const std::string& entry, const std::string& ofWhat,
                   bool required);

  template <class E, size_t N>
  bool choice(const json& object, std::string_view key, const std::string& entry,
              const std::pair<const char*, E> (&names)[N], E& out, bool required = false) {
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) fault(entry, inQuotes(key) + " is missing");
      return false;
    }
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + inQuotes(names[i].first);
    if (!it->is_string()) {
      fault(entry, std::string(key) + " must be one of " + list + ", not " + typeName(*it));
      return false;
    }
    for (const auto& [name, value] : names)
      if (*it == name) {
        out = value;
        return true;
      }
    fault(entry, std::string(key) + " must be one of " + list + ", not " + it->dump());
    return false;
  }

 private:
  std::string file_;
  std::vector<std::string>& faults_;
};

// The title rule of maps and levels: the optional "title" is one line of 1 to kLongestTitle
// characters (counted as UTF-8 code points), not all spaces, with no control character.
inline constexpr size_t kLongestTitle = 40;
// Reads "title" of `root`, when it is there, into `out`; a fault of `entry` when it breaks the rule.
void readTitle(Checker& check, const json& root, const std::string& entry, std::string& out);

// What the scene list reads of a map or level file: the scene it names and its title, as
// top-level fields. Reading stops as soon as both are found (the head of every shipped
// file), so the scene list learns every file's name without parsing the file whole.
struct FileHead {
  std::string scene;  // "" when the text names no scene that can be read
  std::string title;  // "" when it gives no title that keeps the rule
};
// The text stops being JSON before both fields are found: it names no scene.
FileHead headOfText(std::string_view text);

// Parses JSON text. A syntax fault becomes "FILE: line L, column C: syntax error ..." and
// gives nullopt, and so does a number no field can hold — beyond a double (1e400, a run
// of 400 nines) or a whole number beyond 64 bits — as "FILE: line L, column C: number out
// of range", one line each; a field given twice in one object is a fault of `rootEntry`
// (the value is still returned). Never throws.
std::optional<json> parseChecked(std::string_view text, Checker& check, const std::string& rootEntry);

// What a fault says when the JSON library stopped a read that the checks above should have
// kept it from: "FILE: ENTRY: cannot be read: ...". The fuzz targets treat it as a fault of
// the reader.
inline constexpr std::string_view kReadStopped = "cannot be read: ";

// Runs `read` and turns an exception it lets out into a fault of `rootEntry`, so that no
// authored file can end the game or `outposts validate`, whatever the reader missed.
void readGuarded(Checker& check, const std::string& rootEntry, const std::function<void()>& read);

// The longest map or level file read: the largest shipped one is a few kilobytes, so a file
// this long is a mistake (a log, a picture) and is refused before it is parsed.
inline constexpr size_t kMostFileBytes = 4 * 1024 * 1024;

// The whole text of a map or level file. A folder, a named pipe, a device (/dev/zero) or a
// file longer than kMostFileBytes is refused at once, with what it is as the fault; the
// loaders, the scene catalogue and `outposts validate` all read through here.
TextFileRead readText(const std::string& path);

}  // namespace outposts::jsonfaults
