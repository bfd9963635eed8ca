/*
 * Registers the data options on a CLI11 command, then turns what was parsed into the data folder a
 * run reads. Parsing fills the DataOptions in place, so that object must outlive the parse, and
 * findDataFor belongs after it.
 */
#include "app/DataOptions.h"

#include <cstdlib>
#include <ostream>

namespace outposts {

CLI::Option* addDataOptions(CLI::App& command, DataOptions& options, bool withMap, CLI::Option* scene) {
  command.add_option("--data", options.dir,
                     "The game's data folder, which holds assets/ and docs/ (default: $OUTPOSTS_DATA, or the "
                     "one next to the executable)")
      ->type_name("DIR");
  if (!withMap) return nullptr;
  CLI::Option* map = command.add_option("--map", options.mapFile,
                                        "Play this map or level file (a level when its folder is named levels)")
                         ->type_name("FILE");
  if (scene) map->excludes(scene);
  return map;
}

std::optional<DataFolder> findDataFor(const DataOptions& options, const char* argv0, std::ostream& err) {
  // getenv gives null for an unset variable; the "" put in its place makes unset and empty look
  // alike to findDataFolder.
  const char* fromEnvironment = std::getenv("OUTPOSTS_DATA");
  DataFolderFound found = findDataFolder(options.dir, fromEnvironment ? fromEnvironment : "",
                                         executablePath(argv0 ? argv0 : "outposts"));
  if (!found.fault.empty()) {
    err << found.fault << '\n';
    return std::nullopt;
  }
  found.data.mapFile = options.mapFile;
  return found.data;
}

}  // namespace outposts
