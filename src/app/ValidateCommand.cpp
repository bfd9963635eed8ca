#include "app/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <tuple>

#include "scenes/LevelFile.h"
#include "scenes/MapFile.h"

namespace outposts {

bool isLevelPath(const std::string& path) {
  return std::filesystem::path(path).parent_path().filename() == "levels";
}

int runValidateCommand(const std::vector<std::string>& files, const std::string& assetDir,
                       std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  // (path to read, name to show in the fault lines, read as a level)
  std::vector<std::tuple<std::string, std::string, bool>> todo;
  if (files.empty()) {
    for (const char* folder : {"maps", "levels"}) {
      fs::path dir = fs::path(assetDir) / folder;
      std::error_code error;
      std::vector<std::tuple<std::string, std::string, bool>> found;
      for (const auto& entry : fs::directory_iterator(dir, error))
        // Not only plain files: a folder or a pipe named *.json is named as a fault.
        if (entry.path().extension() == ".json")
          found.emplace_back(entry.path().string(), entry.path().filename().string(), folder == std::string("levels"));
      if (error) {
        err << "outposts validate: cannot read " << dir.string() << ": " << error.message() << "\n";
        return 1;
      }
      std::sort(found.begin(), found.end());
      todo.insert(todo.end(), found.begin(), found.end());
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
