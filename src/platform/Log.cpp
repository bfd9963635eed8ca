/*
 * Appends lines to a bounded queue, echoing them if asked, and searches only the lines still kept.
 */
#include "platform/Log.h"

#include <algorithm>
#include <ostream>

namespace outposts {

void Log::write(std::string line) {
  ++count_;
  if (echo_) *echo_ << line << '\n';
  // Dropping the oldest first keeps the size within kKeptLines; count_ still includes it.
  if (lines_.size() == kKeptLines) lines_.pop_front();
  lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::countOf(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace outposts
