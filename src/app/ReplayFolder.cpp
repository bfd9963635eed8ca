/*
 * Keeps battle replays as numbered files, with the folder itself as the record of what is there.
 * add() scans it for the highest number, writes the next file and prunes the oldest; only files
 * that numberOf() recognises are counted or removed. The last path is remembered in memory, and
 * keeping or watching the last battle works on that path.
 */
#include "app/ReplayFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace outposts {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".opr";
constexpr const char* kKeptFolder = "kept";

// The number of a shelved replay's name ("000042-scene11.opr" is 42), or none.
std::optional<uint64_t> numberOf(const fs::path& file) {
  if (file.extension() != kExtension) return std::nullopt;
  const std::string name = file.filename().string();
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // Eighteen digits always fit in 64 bits, so stoull cannot overflow. The size test comes before
  // name[digits] is looked at.
  if (digits == 0 || digits > 18 || digits >= name.size() || name[digits] != '-') return std::nullopt;
  return std::stoull(name.substr(0, digits));
}

// The shelved replays of `folder`, oldest first.
std::vector<std::pair<uint64_t, fs::path>> shelved(const fs::path& folder) {
  // A folder that cannot be opened gives an empty list. Sorting goes by the number and not the
  // name, so 1000000 comes after 999999, where text order would put it first.
  std::vector<std::pair<uint64_t, fs::path>> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (const auto number = numberOf(entry.path())) found.emplace_back(*number, entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// For example "my map!" becomes "my_map_", so a scene name can bring no path separator into the
// file name.
std::string fileSafe(const std::string& scene) {
  std::string name = scene.empty() ? "session" : scene;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
  return name;
}

// Pads to six digits, so 42 gives "000042"; a longer number such as 1234567 is written in full.
std::string numbered(uint64_t number) {
  std::string digits = std::to_string(number);
  return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
}

}  // namespace

fs::path playerReplayFolder() {
  const fs::path home = playerDataHome();
  return home.empty() ? home : home / "replays";
}

std::string writeReplayBytes(const fs::path& path, const std::string& bytes) {
  // The temporary file lies in the same folder as the target, so the rename stays within it. Its
  // extension is ".part", so numberOf() passes over one left behind.
  const fs::path part = path.string() + ".part";
  std::error_code error;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that a failure to write out the buffered bytes is seen too.
    out.close();
    if (!out) {
      fs::remove(part, error);
      return path.string() + ": cannot be written";
    }
  }
  fs::rename(part, path, error);
  if (error) {
    fs::remove(part, error);
    return path.string() + ": cannot be written (" + error.message() + ")";
  }
  return "";
}

KeptReplay keepReplay(const fs::path& replay) {
  std::error_code error;
  if (!fs::is_regular_file(replay, error)) return {{}, replay.string() + ": no replay to keep there"};
  const fs::path kept = replay.parent_path() / kKeptFolder;
  fs::create_directories(kept, error);
  if (error) return {{}, kept.string() + ": cannot be made (" + error.message() + ")"};
  fs::path target = kept / replay.filename();
  // With "000042-a.opr" taken, "000042-a-2.opr" is tried next, then "-3". Such a clash can come up
  // because add() may give a number out again once its replay has moved to the kept folder.
  for (int n = 2; fs::exists(target, error); ++n)
    target = kept / (replay.stem().string() + "-" + std::to_string(n) + kExtension);
  fs::rename(replay, target, error);
  if (error) return {{}, replay.string() + ": cannot be moved to " + kept.string() + " (" + error.message() + ")"};
  return {target, ""};
}

fs::path ReplayFolder::add(const std::string& bytes, const std::string& scene) {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    note("The battle's replay is not kept: " + folder_.string() + " cannot be made (" + error.message() + ")");
    return {};
  }
  const auto existing = shelved(folder_);
  // One above the highest number, not the count, so gaps left by pruning do no harm: with 5 to 24
  // on the shelf the next is 25.
  const uint64_t number = existing.empty() ? 1 : existing.back().first + 1;
  const fs::path path = folder_ / (numbered(number) + "-" + fileSafe(scene) + kExtension);
  if (const std::string fault = writeReplayBytes(path, bytes); !fault.empty()) {
    note("The battle's replay is not kept: " + fault);
    return {};
  }
  last_ = path;
  lastKept_ = false;
  prune();
  return path;
}

void ReplayFolder::prune() {
  auto all = shelved(folder_);
  if (all.size() <= kept_) return;
  std::error_code error;
  // With 22 replays and 20 to keep, indexes 0 and 1, the oldest, are removed. A file that cannot
  // be removed is passed over and comes up again at the next prune.
  for (size_t i = 0; i + kept_ < all.size(); ++i) fs::remove(all[i].second, error);
}

void ReplayFolder::keepLastBattle() {
  if (last_.empty()) {
    note("No battle's replay to keep yet");
    return;
  }
  if (lastKept_) return;  // kept already
  const KeptReplay kept = keepReplay(last_);
  if (!kept.fault.empty()) {
    note("The replay is not kept: " + kept.fault);
    return;
  }
  note("Replay kept for good: " + kept.path.string());
  // Follows the file to its new place, so that watching the last battle still finds it.
  last_ = kept.path;
  lastKept_ = true;
}

void ReplayFolder::watchLastBattle() {
  if (last_.empty()) {
    note("No battle's replay to watch yet");
    return;
  }
  watchAsked_ = true;
}

std::filesystem::path ReplayFolder::takeWatchRequest() {
  if (!watchAsked_) return {};
  watchAsked_ = false;
  // The path is read now and not when the wish was made, so a replay kept in between is given at
  // its new place.
  return last_;
}

void ReplayFolder::note(const std::string& line) {
  if (log_) log_->write(line);
}

}  // namespace outposts
