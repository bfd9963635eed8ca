#include "scenes/JsonFaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace outposts::jsonfaults {

namespace {

// Line and column (both from 1) of a byte position as nlohmann reports it: the count of
// bytes read when the fault was seen, so the faulty byte is the one before it.
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t bytesRead) {
  size_t at = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, at - lineStart + 1};
}

// nlohmann reports the count of bytes read when it saw the fault, which ends the faulty
// token; a string or a word is pointed at from its first byte instead.
size_t tokenStart(std::string_view text, size_t bytesRead) {
  if (bytesRead == 0 || bytesRead > text.size()) return bytesRead;
  size_t last = bytesRead - 1;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; };
  if (text[last] == '"') {
    for (size_t i = last; i-- > 0;) {
      if (text[i] == '\n') break;
      if (text[i] == '"') {
        size_t slashes = 0;
        while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i + 1;
      }
    }
  } else if (word(text[last])) {
    size_t i = last;
    while (i > 0 && word(text[i - 1])) --i;
    return i + 1;
  }
  return bytesRead;
}

// A lexer fault ("invalid literal", "invalid number", "invalid string") comes with the
// text read, "last read: '...'", which ends where the fault was seen: the faulty byte is
// the control character it shows as <U+...>, or else the last word read.
size_t faultPosition(std::string_view text, size_t bytesRead, const std::string& what) {
  size_t from = what.find("last read: '");
  if (from == std::string::npos) return tokenStart(text, bytesRead);
  from += 12;
  size_t to = what.find("'; expected", from);
  if (to == std::string::npos) to = what.rfind('\'');
  if (to == std::string::npos || to < from || bytesRead > text.size()) return bytesRead;
  std::string token = what.substr(from, to - from);
  if (token.find("<U+") != std::string::npos) return bytesRead;  // the control character
  if (token.size() > bytesRead || text.substr(bytesRead - token.size(), token.size()) != token)
    return bytesRead;
  size_t at = bytesRead - token.size();
  size_t end = token.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return bytesRead;
  size_t word = token.find_last_of(" \t\r\n:,[{", end);
  return at + (word == std::string::npos ? 0 : word + 1) + 1;
}

// The number nlohmann gave up on, from "number overflow parsing '1e400'"; "" if none is named.
std::string overflowToken(const std::string& what) {
  size_t from = what.find('\'');
  size_t to = what.rfind('\'');
  return from == std::string::npos || to <= from ? std::string() : what.substr(from + 1, to - from - 1);
}

bool numberByte(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A whole number (no fraction, no exponent) that fits neither 64-bit signed nor unsigned.
bool wholeBeyond64Bits(std::string_view token) {
  if (token.find_first_of(".eE") != std::string_view::npos) return false;
  const char* end = token.data() + token.size();
  std::errc ec;
  if (token.front() == '-') {
    int64_t v = 0;
    ec = std::from_chars(token.data(), end, v).ec;
  } else {
    uint64_t v = 0;
    ec = std::from_chars(token.data(), end, v).ec;
  }
  return ec == std::errc::result_out_of_range;
}

// The byte offsets of the numbers of `text` that no field can hold: whole numbers beyond
// 64 bits (nlohmann reads them silently as fractions) and `overflow`, the number beyond a
// double at which the parse stopped (the scan stops there too). The text before that
// point parsed, so strings and numbers are told apart as a parser would.
std::vector<size_t> numbersOutOfRange(std::string_view text, std::string_view overflow) {
  std::vector<size_t> found;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
    } else if (text[i] == '-' || std::isdigit(static_cast<unsigned char>(text[i]))) {
      size_t end = i;
      while (end < text.size() && numberByte(text[end])) ++end;
      std::string_view token = text.substr(i, end - i);
      if (!overflow.empty() && token == overflow) {
        found.push_back(i);
        break;
      }
      if (wholeBeyond64Bits(token)) found.push_back(i);
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

// nlohmann's message without its own prefix and position: "syntax error while parsing ...".
std::string syntaxMessage(const std::string& what) {
  size_t at = what.find("syntax error");
  if (at != std::string::npos) return what.substr(at);
  at = what.find("] ");
  return at == std::string::npos ? what : what.substr(at + 2);
}

}  // namespace

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Written as JSON writes it, so that a name holding a line break or a quote keeps its fault
// on one line, as the author typed it.
std::string inQuotes(std::string_view s) {
  return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string numberText(double v) {
  if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return json(v).dump();
}

void Checker::fault(const std::string& entry, const std::string& what) {
  faults_.push_back(file_ + ": " + entry + ": " + what);
}

void Checker::unknownFields(const json& object, const std::string& entry,
                            std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string what = "unknown field " + inQuotes(key);
    for (std::string_view k : known)
      if (editDistance(key, k) <= 2) {
        what += " (did you mean " + inQuotes(k) + "?)";
        break;
      }
    fault(entry, what);
  }
}

bool Checker::integer(const json& object, std::string_view key, const std::string& entry, int64_t lo, int64_t hi,
                      int32_t& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return false;
  }
  return integerValue(*it, std::string(key), entry, lo, hi, out);
}

bool Checker::integerValue(const json& v, const std::string& label, const std::string& entry, int64_t lo,
                           int64_t hi, int32_t& out) {
  if (!v.is_number_integer()) {
    fault(entry, label + " must be a whole number, not " + typeName(v));
    return false;
  }
  bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                              static_cast<int64_t>(v.get<uint64_t>()) >= lo
                                        : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  if (!inRange) {
    fault(entry, label + " " + v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
  }
  out = static_cast<int32_t>(v.get<int64_t>());
  return true;
}

bool Checker::number(const json& object, std::string_view key, const std::string& entry, double lo, double hi,
                     float& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return false;
  }
  return numberValue(*it, std::string(key), entry, lo, hi, out);
}

bool Checker::numberValue(const json& v, const std::string& label, const std::string& entry, double lo,
                          double hi, float& out) {
  if (!v.is_number()) {
    fault(entry, label + " must be a number, not " + typeName(v));
    return false;
  }
  double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) {
    fault(entry, label + " " + v.dump() + " is outside " + numberText(lo) + " to " + numberText(hi));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool Checker::boolean(const json& object, std::string_view key, const std::string& entry, bool& out,
                      bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return false;
  }
  if (!it->is_boolean()) {
    fault(entry, std::string(key) + " must be true or false, not " + typeName(*it));
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool Checker::text(const json& object, std::string_view key, const std::string& entry, size_t maxLength,
                   std::string& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return false;
  }
  if (!it->is_string()) {
    fault(entry, std::string(key) + " must be a string, not " + typeName(*it));
    return false;
  }
  const std::string& s = it->get_ref<const std::string&>();
  if (s.empty()) {
    fault(entry, std::string(key) + " is empty");
    return false;
  }
  if (s.size() > maxLength) {
    fault(entry, std::string(key) + " is " + std::to_string(s.size()) + " bytes long; at most " +
                     std::to_string(maxLength));
    return false;
  }
  out = s;
  return true;
}

const json* Checker::object(const json& parent, std::string_view key, const std::string& entry, bool required) {
  auto it = parent.find(key);
  if (it == parent.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return nullptr;
  }
  if (!it->is_object()) {
    fault(entry, std::string(key) + " must be an object, not " + typeName(*it));
    return nullptr;
  }
  return &*it;
}

const json* Checker::list(const json& parent, std::string_view key, const std::string& entry,
                          const std::string& ofWhat, bool required) {
  auto it = parent.find(key);
  if (it == parent.end()) {
    if (required) fault(entry, inQuotes(key) + " is missing");
    return nullptr;
  }
  if (!it->is_array()) {
    fault(entry, std::string(key) + " must be a list of " + ofWhat + ", not " + typeName(*it));
    return nullptr;
  }
  return &*it;
}

std::optional<json> parseChecked(std::string_view text, Checker& check, const std::string& rootEntry) {
  // Objects that give one field twice: nlohmann keeps the last silently, so count them here.
  std::vector<std::set<std::string>> openObjects;
  std::vector<std::string> repeated;
  std::string overflow;
  json root;
  try {
    root = json::parse(text.begin(), text.end(), [&](int, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::object_start) {
        openObjects.emplace_back();
      } else if (event == json::parse_event_t::object_end) {
        if (!openObjects.empty()) openObjects.pop_back();
      } else if (event == json::parse_event_t::key && !openObjects.empty() && parsed.is_string()) {
        const auto& key = parsed.get_ref<const std::string&>();
        if (!openObjects.back().insert(key).second) repeated.push_back(key);
      }
      return true;
    });
  } catch (const json::parse_error& e) {
    auto [line, column] = lineAndColumn(text, faultPosition(text, e.byte, e.what()));
    check.fault("line " + std::to_string(line) + ", column " + std::to_string(column), syntaxMessage(e.what()));
    return std::nullopt;
  } catch (const json::out_of_range& e) {
    overflow = overflowToken(e.what());  // a number beyond a double: 1e400, 400 nines
    if (overflow.empty()) overflow = "?";  // still a fault, even where it cannot be found
  } catch (const json::exception& e) {
    check.fault(rootEntry, std::string(kReadStopped) + e.what());
    return std::nullopt;
  }
  std::vector<size_t> outOfRange = numbersOutOfRange(text, overflow);
  for (size_t at : outOfRange) {
    auto [line, column] = lineAndColumn(text, at + 1);
    check.fault("line " + std::to_string(line) + ", column " + std::to_string(column), "number out of range");
  }
  if (!overflow.empty() && outOfRange.empty()) check.fault(rootEntry, "number out of range");
  if (!overflow.empty() || !outOfRange.empty()) return std::nullopt;
  for (const std::string& key : repeated)
    check.fault(rootEntry, "field " + inQuotes(key) + " is given twice in one object; say it once");
  return root;
}

void readGuarded(Checker& check, const std::string& rootEntry, const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& e) {
    check.fault(rootEntry, std::string(kReadStopped) + e.what());
  }
}

namespace {

// What is wrong with a title, or "" when it keeps the rule.
std::string titleFault(const json& v) {
  if (!v.is_string()) return std::string("must be a string, not ") + typeName(v);
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty()) return "is empty";
  size_t characters = 0;
  bool blank = true;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) return "holds a control character (a line break or a tab, say); a title is one line";
    if ((c & 0xC0) != 0x80) ++characters;  // a continuation byte belongs to the character before it
    blank = blank && c == ' ';
  }
  if (blank) return "is only spaces";
  if (characters > kLongestTitle)
    return "is " + std::to_string(characters) + " characters long; at most " + std::to_string(kLongestTitle);
  return "";
}

}  // namespace

void readTitle(Checker& check, const json& root, const std::string& entry, std::string& out) {
  auto it = root.find("title");
  if (it == root.end()) return;
  if (const std::string fault = titleFault(*it); !fault.empty()) {
    check.fault(entry, "title " + fault);
    return;
  }
  out = it->get<std::string>();
}

namespace {

// Reads top-level "scene" and "title" as the parser meets them and stops once it has both.
class HeadReader : public nlohmann::json_sax<json> {
 public:
  FileHead head;
  bool broken = false;  // the text stopped being JSON before both were found

  bool null() override { return value(json()); }
  bool boolean(bool v) override { return value(json(v)); }
  bool number_integer(number_integer_t v) override { return value(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return value(json(v)); }
  bool string(string_t& v) override { return value(json(v)); }
  bool binary(binary_t&) override { return value(json()); }
  bool start_object(std::size_t) override { return open(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    broken = true;
    return false;
  }

 private:
  // A value of the top-level object's current key: taken when it is one of the two.
  bool value(const json& v) {
    if (depth_ != 1) return true;
    if (key_ == "scene") {
      sawScene_ = true;
      if (v.is_string()) head.scene = v.get<std::string>();
    } else if (key_ == "title") {
      sawTitle_ = true;
      if (titleFault(v).empty()) head.title = v.get<std::string>();
    }
    return !(sawScene_ && sawTitle_);  // false stops the parser: the head is read
  }
  bool open() {
    if (depth_ == 1 && (key_ == "scene" || key_ == "title")) (void)value(json::object());
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  std::string key_;
  bool sawScene_ = false;
  bool sawTitle_ = false;
};

}  // namespace

FileHead headOfText(std::string_view text) {
  HeadReader reader;
  json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.broken) return {};
  return reader.head;
}

TextFileRead readText(const std::string& path) { return readTextFile(path, kMostFileBytes); }

}  // namespace outposts::jsonfaults
