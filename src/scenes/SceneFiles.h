// SceneFiles: the scenes of one folder of map or level files (*.json), added to a scene
// catalogue in the natural order of their scene names ("scene2" before "scene11").
//
// A folder is read in one of two ways (FileCheck). Checked now (the player's own files, whose
// faults the menus show): every file is read and checked while the catalogue is filled; a
// file with a fault is refused (SceneCatalogue::refuse): its first fault goes to the log and
// is given to whoever asks for the scene, under the scene name the file gives or, when it
// gives none that can be read, under its file name without ".json". Checked when loaded
// (the game's own data, at every start-up): only each file's head is read — its scene and
// title — and the whole file is checked when its scene is asked for; a file whose head
// names no scene is checked at once. Either way a file is added with a check that reads it
// again before its scene loads, so that a file edited while the game runs is caught too. Of two of the game's files that name one scene, the first in file
// order counts; the player's files are read the same way, and the scene list decides what a
// taken name makes of them (SceneList.h). Each file read is kept as an entry with its title,
// for the menus that list maps by title (MapShelf.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

class Game;
class SceneCatalogue;

// How one kind of scene file is read and built.
struct SceneFileFormat {
  const char* what;  // "map" or "level", the entry of the fault of a file that renamed its scene
  // Every fault of the text, each a line that begins with `shown`, the file's name.
  std::function<std::vector<std::string>(std::string_view text, std::string_view shown)> faultsOf;
  // Builds the scene of the file at `path` on the game (reading it once more).
  std::function<void(Game& game, const std::string& path, const std::string& shown)> build;
};

// When the files of a folder are checked in whole.
enum class FileCheck { Now, WhenLoaded };

// One file as it was read for the catalogue: what the menus that list maps by title show.
struct SceneFileEntry {
  std::string scene;  // the scene it names; "" when it names none that can be read
  std::string title;  // its "title" when it gives one that keeps the rule; else ""
  std::string path;
  std::string shown;  // its name at the start of its fault lines
  std::string fault;  // its first fault; "" for a good file, or one not yet checked
  // The name it is refused under: its scene, or its file name without ".json".
  std::string refusedName() const;
};

// Reads the file at `path`, whose fault lines begin with `shown`, and checks it as `check` says.
SceneFileEntry readSceneFile(const std::string& path, const std::string& shown, const SceneFileFormat& format,
                             FileCheck check = FileCheck::Now);
// Reads every *.json file in `dir` (a folder that cannot be read gives none), in the natural
// order of their scene names; each is shown by its file name, or by its whole path with
// `wholePaths` (the player's files, which the log must point at).
std::vector<SceneFileEntry> readSceneFolder(const std::string& dir, const SceneFileFormat& format,
                                            bool wholePaths = false, FileCheck check = FileCheck::Now);
// Adds the scene of a good entry, whose name must be free, with the check that reads the file
// again before its scene loads; refuses a faulty one under refusedName().
void addSceneFile(SceneCatalogue& catalogue, const SceneFileEntry& entry, const SceneFileFormat& format);

// Adds (or refuses) the scene of every *.json file in `dir` whose scene is not yet in the
// catalogue, and returns the files added or refused, in catalogue order.
std::vector<SceneFileEntry> registerSceneFiles(SceneCatalogue& catalogue, const std::string& dir,
                                               const SceneFileFormat& format, FileCheck check = FileCheck::Now);

// Whether a file given by its path alone (`outposts validate FILE`, --map FILE) is a castle
// level: when the folder it lives in is named "levels"; else it is a conquest map.
bool isLevelPath(const std::string& path);

// Natural order: runs of digits compare by value, so "scene2" comes before "scene11".
bool naturalLess(const std::string& a, const std::string& b);

}  // namespace outposts
