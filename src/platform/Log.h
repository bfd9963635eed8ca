// Log: the engine log of plain diagnostic lines. Owned by Game.
//
// Lines are kept in memory (tests read them) and, when echo is on (`--log`), written to
// standard error as they come. The memory keeps the most recent lines only, so a long
// headless battle cannot grow it without bound; count() counts every line ever written.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>

namespace outposts {

class Log {
 public:
  static constexpr size_t kKeptLines = 100000;

  void write(std::string line);
  void setEcho(std::ostream* out) { echo_ = out; }

  const std::deque<std::string>& lines() const { return lines_; }
  size_t count() const { return count_; }
  bool contains(std::string_view line) const;  // a kept line equal to `line`
  size_t countOf(std::string_view line) const;
  void clear() { lines_.clear(); }

 private:
  std::deque<std::string> lines_;
  size_t count_ = 0;
  std::ostream* echo_ = nullptr;
};

}  // namespace outposts
