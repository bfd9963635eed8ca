#include "scenes/SceneFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/SceneCatalogue.h"
#include "scenes/JsonFaults.h"

namespace outposts {

namespace {

struct SceneFile {
  std::string scene;  // the scene it names; "" when none can be read
  std::string path;
  std::string shown;  // the file's name in its fault lines
  std::string fault;  // the first fault, "" for a good file
};

// The first fault of the file, or "" when it has none and names `scene`.
std::string checkFile(const SceneFileFormat& format, const std::string& path, const std::string& shown,
                      const std::string& scene) {
  TextFileRead read = jsonfaults::readText(path);
  if (!read.text) return shown + ": file: " + read.fault;
  std::vector<std::string> faults = format.faultsOf(*read.text, shown);
  if (!faults.empty()) return faults.front();
  const std::string named = format.sceneNameOf(*read.text);
  if (named != scene)
    return shown + ": " + format.what + ": now names scene \"" + named + "\", not \"" + scene + "\"";
  return "";
}

SceneFile readSceneFile(const SceneFileFormat& format, const std::filesystem::path& path) {
  SceneFile file{"", path.string(), path.filename().string(), ""};
  TextFileRead read = jsonfaults::readText(file.path);
  if (!read.text) {
    file.fault = file.shown + ": file: " + read.fault;
    return file;
  }
  file.scene = format.sceneNameOf(*read.text);
  std::vector<std::string> faults = format.faultsOf(*read.text, file.shown);
  if (!faults.empty()) file.fault = faults.front();
  return file;
}

}  // namespace

void registerSceneFiles(SceneCatalogue& catalogue, const std::string& dir, const SceneFileFormat& format) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<SceneFile> files;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.path().extension() == ".json") files.push_back(readSceneFile(format, entry.path()));
  std::sort(files.begin(), files.end(), [](const SceneFile& a, const SceneFile& b) {
    return a.scene != b.scene ? naturalLess(a.scene, b.scene) : a.path < b.path;
  });
  for (const SceneFile& file : files) {
    if (!file.fault.empty()) {
      const std::string stem = fs::path(file.path).stem().string();
      catalogue.refuse(file.scene.empty() ? stem : file.scene, file.fault);
      continue;
    }
    if (catalogue.indexOf(file.scene) >= 0) continue;  // taken, or named by an earlier file
    catalogue.add(
        file.scene, [format, path = file.path, shown = file.shown](Game& game) { format.build(game, path, shown); },
        [format, path = file.path, shown = file.shown, scene = file.scene](Game&) {
          return checkFile(format, path, shown, scene);
        });
  }
}

bool naturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
      da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
      db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
      if (da.size() != db.size()) return da.size() < db.size();
      if (da != db) return da < db;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

}  // namespace outposts
