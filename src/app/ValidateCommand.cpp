#include "app/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <tuple>

#include "scenes/LevelFile.h"
#include "scenes/MapFile.h"
#include "scenes/SceneFiles.h"

namespace outposts {

namespace {

namespace fs = std::filesystem;

// A file to check: the path to read, the name its fault lines show, whether it is a level.
using Todo = std::tuple<std::string, std::string, bool>;

// The *.json files of `dir`, sorted; `wholePaths` shows them by path, else by file name.
// False, with the fault on `err`, when the folder cannot be read (a missing folder of the
// player's holds nothing).
bool gather(const fs::path& dir, bool level, bool wholePaths, std::vector<Todo>& todo, std::ostream& err) {
  std::error_code error;
  if (wholePaths && !fs::exists(dir, error)) return true;
  std::vector<Todo> found;
  for (const auto& entry : fs::directory_iterator(dir, error))
    // Not only plain files: a folder or a pipe named *.json is named as a fault.
    if (entry.path().extension() == ".json")
      found.emplace_back(entry.path().string(),
                         wholePaths ? entry.path().string() : entry.path().filename().string(), level);
  if (error) {
    err << "outposts validate: cannot read " << dir.string() << ": " << error.message() << "\n";
    return false;
  }
  std::sort(found.begin(), found.end());
  todo.insert(todo.end(), found.begin(), found.end());
  return true;
}

}  // namespace

int runValidateCommand(const std::vector<std::string>& files, const DataFolder& data, std::ostream& out,
                       std::ostream& err) {
  std::vector<Todo> todo;
  if (files.empty()) {
    if (!gather(data.maps(), false, false, todo, err) || !gather(data.levels(), true, false, todo, err)) return 1;
    for (const bool level : {false, true}) {
      const fs::path& dir = level ? data.playerLevels : data.playerMaps;
      if (!dir.empty() && !gather(dir, level, true, todo, err)) return 1;
    }
  } else {
    for (const std::string& f : files) todo.emplace_back(f, f, isLevelPath(f));
  }

  size_t faults = 0;
  for (const auto& [path, shown, level] : todo) {
    std::vector<std::string> lines =
        level ? readLevelFile(path, shown).faults : readMapFile(path, shown).faults;
    for (const std::string& line : lines) out << line << "\n";
    faults += lines.size();
  }
  err << todo.size() << (todo.size() == 1 ? " file, " : " files, ") << faults
      << (faults == 1 ? " fault" : " faults") << "\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace outposts
