/*
 * Reads JSON scene files and enters them in a catalogue. A folder's files are read and sorted
 * first, then added or refused one by one. A good file leaves two callbacks in the catalogue: one
 * builds the scene, the other reads and checks the file afresh, so that an edit made after
 * registration is noticed.
 */
#include "scenes/SceneFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/SceneCatalogue.h"
#include "scenes/JsonFaults.h"

namespace outposts {

namespace {

// The first fault of the file, or "" when it has none and names `scene`.
std::string checkFile(const SceneFileFormat& format, const std::string& path, const std::string& shown,
                      const std::string& scene) {
  TextFileRead read = jsonfaults::readText(path);
  if (!read.text) return shown + ": file: " + read.fault;
  std::vector<std::string> faults = format.faultsOf(*read.text, shown);
  if (!faults.empty()) return faults.front();
  // The catalogue entry stands under the old name, so a file that now names another scene must not
  // build under it.
  const std::string named = jsonfaults::headOfText(*read.text).scene;
  if (named != scene)
    return shown + ": " + format.what + ": now names scene \"" + named + "\", not \"" + scene + "\"";
  return "";
}

}  // namespace

std::string SceneFileEntry::refusedName() const {
  return scene.empty() ? std::filesystem::path(path).stem().string() : scene;
}

SceneFileEntry readSceneFile(const std::string& path, const std::string& shown, const SceneFileFormat& format,
                             FileCheck check) {
  SceneFileEntry file{"", "", path, shown, ""};
  TextFileRead read = jsonfaults::readText(file.path);
  if (!read.text) {
    file.fault = file.shown + ": file: " + read.fault;
    return file;
  }
  jsonfaults::FileHead head = jsonfaults::headOfText(*read.text);
  file.scene = std::move(head.scene);
  file.title = std::move(head.title);
  // Putting off the check needs a scene name to register under; a file without one is checked at
  // once.
  if (check == FileCheck::WhenLoaded && !file.scene.empty()) return file;
  std::vector<std::string> faults = format.faultsOf(*read.text, file.shown);
  if (!faults.empty()) file.fault = faults.front();
  return file;
}

std::vector<SceneFileEntry> readSceneFolder(const std::string& dir, const SceneFileFormat& format, bool wholePaths,
                                            FileCheck check) {
  namespace fs = std::filesystem;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  std::vector<SceneFileEntry> files;
  if (dir.empty()) return files;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.path().extension() == ".json")
      files.push_back(readSceneFile(entry.path().string(),
                                    wholePaths ? entry.path().string() : entry.path().filename().string(), format,
                                    check));
  std::sort(files.begin(), files.end(), [](const SceneFileEntry& a, const SceneFileEntry& b) {
    // Files naming the same scene are ordered by path, which settles which of them registers
    // first.
    return a.scene != b.scene ? naturalLess(a.scene, b.scene) : a.path < b.path;
  });
  return files;
}

void addSceneFile(SceneCatalogue& catalogue, const SceneFileEntry& file, const SceneFileFormat& format) {
  if (!file.fault.empty()) {
    catalogue.refuse(file.refusedName(), file.fault);
    return;
  }
  // The callbacks copy what they need, because they may run after `file` is gone.
  catalogue.add(
      file.scene, [format, path = file.path, shown = file.shown](Game& game) { format.build(game, path, shown); },
      [format, path = file.path, shown = file.shown, scene = file.scene](Game&) {
        return checkFile(format, path, shown, scene);
      });
}

std::vector<SceneFileEntry> registerSceneFiles(SceneCatalogue& catalogue, const std::string& dir,
                                               const SceneFileFormat& format, FileCheck check) {
  std::vector<SceneFileEntry> taken;
  for (SceneFileEntry& file : readSceneFolder(dir, format, false, check)) {
    // Only a good file is dropped for a taken name; a faulty one goes on, so that its fault is
    // recorded.
    if (file.fault.empty() && catalogue.indexOf(file.scene) >= 0) continue;  // taken, or named by an earlier file
    addSceneFile(catalogue, file, format);
    taken.push_back(std::move(file));
  }
  return taken;
}

bool isLevelPath(const std::string& path) {
  // Looks at the direct parent folder only: "a/levels/x.json" is a level, "levels/a/x.json" is
  // not.
  return std::filesystem::path(path).parent_path().filename() == "levels";
}

bool naturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
      // For a run of zeros alone the search gives npos, which std::min cuts to the length: "00"
      // becomes "", below "1".
      da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
      db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
      // Without leading zeros the longer number is the greater, so "2" comes before "10" and no
      // run of digits can overflow.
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
  // One text has ended here: "Map" comes before "Map 2", while "Map 02" and "Map 2" tie.
  return a.size() - i < b.size() - j;
}

}  // namespace outposts
