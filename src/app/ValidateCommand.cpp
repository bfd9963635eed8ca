#include "app/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "scenes/MapFile.h"

namespace outposts {

int runValidateCommand(const std::vector<std::string>& files, const std::string& assetDir,
                       std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  // (path to read, name to show in the fault lines)
  std::vector<std::pair<std::string, std::string>> todo;
  if (files.empty()) {
    fs::path dir = fs::path(assetDir) / "maps";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
      if (entry.is_regular_file(error) && entry.path().extension() == ".json")
        todo.emplace_back(entry.path().string(), entry.path().filename().string());
    if (error) {
      err << "outposts validate: cannot read " << dir.string() << ": " << error.message() << "\n";
      return 1;
    }
    std::sort(todo.begin(), todo.end());
  } else {
    for (const std::string& f : files) todo.emplace_back(f, f);
  }

  size_t faults = 0;
  for (const auto& [path, shown] : todo) {
    MapReadResult read = readMapFile(path, shown);
    for (const std::string& line : read.faults) out << line << "\n";
    faults += read.faults.size();
  }
  err << todo.size() << (todo.size() == 1 ? " file, " : " files, ") << faults
      << (faults == 1 ? " fault" : " faults") << "\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace outposts
