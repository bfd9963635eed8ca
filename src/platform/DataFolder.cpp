#include "platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace outposts {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one mean the same to the XDG rules, and to us.
const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The data folder at `root`, or the fault of `root`, which came from `from`.
DataFolderFound take(const fs::path& root, const std::string& from) {
  DataFolderFound found;
  if (const std::string fault = dataFolderFault(root); !fault.empty()) {
    found.fault = "outposts: the data folder " + root.string() + " (" + from + ") " + fault;
    return found;
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(root, error);
  found.data.root = error ? root : absolute.lexically_normal();
  if (const fs::path home = playerDataHome(); !home.empty()) {
    found.data.playerMaps = home / "maps";
    found.data.playerLevels = home / "levels";
  }
  return found;
}

}  // namespace

DataFolder DataFolder::shipped(fs::path root) {
  DataFolder data;
  data.root = std::move(root);
  return data;
}

std::string dataFolderFault(const fs::path& root) {
  std::error_code error;
  if (!fs::is_directory(root, error)) return fs::exists(root, error) ? "is not a folder" : "does not exist";
  for (const char* entry : kDataFolderEntries) {
    const fs::path path = root / entry;
    const bool folder = path.extension().empty();
    if (folder ? !fs::is_directory(path, error) : !fs::is_regular_file(path, error))
      return "is incomplete: " + std::string(entry) + " is missing";
  }
  return "";
}

DataFolderFound findDataFolder(const std::string& given, const std::string& fromEnvironment,
                               const fs::path& executable) {
  if (!given.empty()) return take(given, "given by --data");
  if (!fromEnvironment.empty()) return take(fromEnvironment, "given by OUTPOSTS_DATA");
  // The build tree keeps assets/ beside the executable; an installed game keeps its data in
  // the prefix's share/ folder, beside bin/.
  const fs::path beside = executable.parent_path();
  const fs::path installed = (beside / ".." / "share" / "outposts").lexically_normal();
  std::error_code error;
  if (fs::exists(beside / "assets", error)) return take(beside, "next to the executable");
  if (fs::exists(installed, error)) return take(installed, "of the installed game");
  DataFolderFound found;
  found.fault = "outposts: no data folder: neither " + (beside / "assets").string() + " nor " + installed.string() +
                " exists; name the folder that holds assets/ and docs/ with --data DIR or OUTPOSTS_DATA";
  return found;
}

fs::path playerDataHome() {
  // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be
  // ignored; honouring it would scatter files around whatever directory we started in.
  if (const char* dataHome = nonEmptyEnv("XDG_DATA_HOME"); dataHome != nullptr && fs::path(dataHome).is_absolute())
    return fs::path(dataHome) / "outposts";
  if (const char* home = nonEmptyEnv("HOME")) return fs::path(home) / ".local" / "share" / "outposts";
  return {};
}

fs::path executablePath(const fs::path& fallback) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self;
  return fs::absolute(fallback, error);
}

}  // namespace outposts
