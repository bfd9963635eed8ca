// DataFolder: where the game's data lives — the shipped data folder (its assets/ and docs/),
// the player's own maps and levels, and the one map file named on the command line.
//
// Found once at start-up by the command line (findDataFolder), then handed to the scene list,
// which builds the catalogue from it, and to the services that open the game's own pages.
// Nothing absolute is compiled into the game: the data folder is the one given by --data or
// by OUTPOSTS_DATA, else the one next to the executable — the build tree, whose assets/ and
// docs/ are links into the source tree, or `../share/outposts` of an installed prefix.
// Plain paths, copied freely; nothing here is read again after start-up.
#pragma once

#include <filesystem>
#include <string>

namespace outposts {

struct DataFolder {
  std::filesystem::path root;          // holds assets/ and docs/; "" none (no shipped files)
  std::filesystem::path playerMaps;    // the player's own maps; "" none
  std::filesystem::path playerLevels;  // the player's own castle levels; "" none
  // One more map or level file to play (--map FILE), joined after the shipped scenes; "" none.
  std::filesystem::path mapFile;

  std::filesystem::path assets() const { return root.empty() ? root : root / "assets"; }
  std::filesystem::path maps() const { return root.empty() ? root : root / "assets" / "maps"; }
  std::filesystem::path levels() const { return root.empty() ? root : root / "assets" / "levels"; }
  std::filesystem::path links() const { return root.empty() ? root : root / "assets" / "links.json"; }
  std::filesystem::path docs() const { return root.empty() ? root : root / "docs"; }

  // The shipped data of `root` alone: no player's folders, no map file.
  static DataFolder shipped(std::filesystem::path root);
};

// What a data folder must hold, relative to it: checked when it is found.
inline constexpr const char* kDataFolderEntries[] = {"assets/maps", "assets/levels", "assets/links.json",
                                                     "docs/manual.html"};

// What is wrong with `root` as a data folder: "does not exist", "is not a folder", or "is
// incomplete: ENTRY is missing" for the first entry of kDataFolderEntries it lacks; "" when
// it is complete.
std::string dataFolderFault(const std::filesystem::path& root);

struct DataFolderFound {
  DataFolder data;    // its root is "" when fault is set
  std::string fault;  // one line naming the folder and what is wrong; "" when found
};

// Finds the shipped data folder: `given` (--data DIR) when not empty, else `fromEnvironment`
// (OUTPOSTS_DATA) when not empty, else next to `executable`: its own folder when that holds
// assets/, else its folder's ../share/outposts. A folder that was named (by the option or
// the variable) or found but is incomplete, or no folder at all, is the fault. The player's
// folders of the result are those under playerDataHome().
DataFolderFound findDataFolder(const std::string& given, const std::string& fromEnvironment,
                               const std::filesystem::path& executable);

// The player's own data folder: $XDG_DATA_HOME/outposts, or ~/.local/share/outposts when
// XDG_DATA_HOME is unset, empty or relative; "" when HOME is unset too. Reads the environment.
std::filesystem::path playerDataHome();

// The running executable's path (/proc/self/exe); `fallback` (argv[0]) when it cannot be read.
std::filesystem::path executablePath(const std::filesystem::path& fallback);

}  // namespace outposts
