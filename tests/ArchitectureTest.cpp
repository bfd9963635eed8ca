// The layers of src/ and the arrows between them. Every `#include "folder/..."` of a file
// under src/ must follow an arrow of kArrows, only the folders of kDeviceLibraryUsers
// include SDL, OpenGL or Dear ImGui headers, and only net includes ENet's. A break is reported with the file, the line,
// the arrow it draws and the arrows its folder has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {
namespace {

namespace fs = std::filesystem;

// Each folder of src/ and the folders it may include besides itself. Arrows point down:
// game folders share only through game/, and commanders, results and effects work on the
// battle's own components.
const std::map<std::string, std::set<std::string>> kArrows = {
    {"platform", {}},
    {"art", {"platform"}},
    {"device", {"art", "platform"}},
    {"game", {"platform"}},
    {"battle", {"game", "platform"}},
    {"commanders", {"battle", "game", "platform"}},
    {"results", {"battle", "game", "platform"}},
    {"effects", {"battle", "game", "platform"}},
    {"frontend", {"game", "platform"}},
    {"castle", {"game", "platform"}},
    {"net", {"game", "platform"}},
    {"scenes", {"battle", "castle", "commanders", "effects", "frontend", "game", "platform", "results"}},
    {"app", {"art", "battle", "castle", "commanders", "device", "effects", "frontend", "game", "net",
             "platform", "results", "scenes"}},
};

// The folders that may include the window, drawing and interface libraries.
const std::set<std::string> kDeviceLibraryUsers = {"device"};

// The beginnings of the header names of those libraries: <SDL.h>, <SDL2/...>, <GLES3/...>,
// <GL/...>, <EGL/...>, <KHR/...>, <imgui.h>, <imgui_impl_...>.
const std::vector<std::string_view> kDeviceLibraryHeaders = {"SDL", "GL", "EGL", "KHR", "imgui"};

// The network library's headers (<enet/enet.h>) and the one folder that may include them.
constexpr std::string_view kNetworkLibraryHeader = "enet/";
constexpr std::string_view kNetworkLibraryUser = "net";

std::string listOf(const std::set<std::string>& folders) {
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ", ") + f;
  return text.empty() ? "nothing else" : text;
}

// The header of an include line, with its brackets or quotes ("battle/x.h", <SDL.h>);
// empty for any other line.
std::string includedHeader(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_of("\"<", at + 7);
  if (at == std::string::npos) return "";
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  if (end == std::string::npos) return "";
  return line.substr(at, end - at + 1);
}

bool isDeviceLibraryHeader(std::string_view name) {
  return std::any_of(kDeviceLibraryHeaders.begin(), kDeviceLibraryHeaders.end(),
                     [name](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

// The fault of one include of a file of `folder`, or "".
std::string arrowFault(const std::string& folder, const std::string& header) {
  const std::string name = header.substr(1, header.size() - 2);
  if (header.front() == '<') {
    if (name.rfind(kNetworkLibraryHeader, 0) == 0 && folder != kNetworkLibraryUser)
      return folder + " → " + header + ": only net may include ENet's headers";
    if (!isDeviceLibraryHeader(name) || kDeviceLibraryUsers.count(folder)) return "";
    return folder + " → " + header + ": only " + listOf(kDeviceLibraryUsers) +
           " may include SDL, GL or ImGui headers";
  }
  if (name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos)
    return folder + " → " + header + ": include by the folder's name, not by a relative path";
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return "";  // a header beside the file
  const std::string target = name.substr(0, slash);
  if (target == folder) return "";
  const std::set<std::string>& allowed = kArrows.at(folder);
  if (allowed.count(target)) return "";
  if (!kArrows.count(target)) return folder + " → " + header + ": " + target + " is no folder of src/";
  return folder + " → " + target + " is not an arrow (" + header + "); " + folder + " may include " + listOf(allowed);
}

// The faults of one file, "FILE:LINE: what" each. `path` is relative to the source tree
// ("src/battle/x.cpp"); its first folder under src/ is its layer.
std::vector<std::string> includeFaults(const std::string& path, std::istream& text) {
  const fs::path relative = fs::path(path).lexically_relative("src");
  if (std::distance(relative.begin(), relative.end()) < 2) return {path + ": lies in src/ itself, in no folder"};
  const std::string folder = relative.begin()->string();
  if (!kArrows.count(folder)) return {path + ": the folder " + folder + " has no row in the table of arrows"};
  std::vector<std::string> faults;
  std::string line;
  for (int number = 1; std::getline(text, line); ++number) {
    const std::string header = includedHeader(line);
    if (header.empty()) continue;
    const std::string fault = arrowFault(folder, header);
    if (!fault.empty()) faults.push_back(path + ":" + std::to_string(number) + ": " + fault);
  }
  return faults;
}

std::vector<std::string> faultsOf(const std::string& path, const std::string& text) {
  std::istringstream in(text);
  return includeFaults(path, in);
}

TEST(IncludeArrows, EveryFileOfTheSourceTreeFollowsThem) {
  const fs::path root = fs::path(OUTPOSTS_TEST_DIR).parent_path();
  std::vector<std::string> faults;
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    ASSERT_TRUE(in) << entry.path();
    const std::vector<std::string> found = includeFaults(entry.path().lexically_relative(root).string(), in);
    faults.insert(faults.end(), found.begin(), found.end());
    ++files;
  }
  EXPECT_GT(files, 100u) << "the walk found the source tree";
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(IncludeArrows, ABreakNamesTheFileTheLineAndTheArrow) {
  struct Case {
    const char* what;
    const char* path;
    const char* text;
    std::vector<std::string> faults;
  } cases[] = {
      {"an arrow of the table", "src/results/winPlane.cpp",
       "#include \"results/winPlane.h\"\n#include \"battle/gameManager.h\"\n#include \"game/SceneNames.h\"\n", {}},
      {"a game folder into another",
       "src/results/hudManagaer.cpp",
       "#include \"results/hudManagaer.h\"\n\n#include \"frontend/FrontEndConfig.h\"\n",
       {"src/results/hudManagaer.cpp:3: results → frontend is not an arrow (\"frontend/FrontEndConfig.h\"); "
        "results may include battle, game, platform"}},
      {"upwards, from the engine", "src/platform/Game.cpp", "#include \"scenes/SceneList.h\"\n",
       {"src/platform/Game.cpp:1: platform → scenes is not an arrow (\"scenes/SceneList.h\"); "
        "platform may include nothing else"}},
      {"spaces after the hash", "src/castle/x.h", "#  include   \"battle/baseManager.h\"\n",
       {"src/castle/x.h:1: castle → battle is not an arrow (\"battle/baseManager.h\"); "
        "castle may include game, platform"}},
      {"a commented include", "src/castle/x.h", "// #include \"battle/baseManager.h\"\n", {}},
      {"a header beside the file", "src/castle/x.h", "#include \"Castle.h\"\n", {}},
      {"a relative path", "src/castle/x.cpp", "#include \"../battle/baseManager.h\"\n",
       {"src/castle/x.cpp:1: castle → \"../battle/baseManager.h\": include by the folder's name, not by a "
        "relative path"}},
      {"a folder that is not in src/", "src/battle/x.cpp", "#include \"nlohmann/json.hpp\"\n",
       {"src/battle/x.cpp:1: battle → \"nlohmann/json.hpp\": nlohmann is no folder of src/"}},
      {"SDL in the command line's folder", "src/app/x.cpp", "#include <SDL.h>\n",
       {"src/app/x.cpp:1: app → <SDL.h>: only device may include SDL, GL or ImGui headers"}},
      {"SDL in a game folder", "src/effects/x.cpp", "#include <glm/vec3.hpp>\n#include <SDL.h>\n",
       {"src/effects/x.cpp:2: effects → <SDL.h>: only device may include SDL, GL or ImGui headers"}},
      {"GL and ImGui in the engine", "src/platform/x.cpp", "#include <GLES3/gl3.h>\n#include <imgui.h>\n",
       {"src/platform/x.cpp:1: platform → <GLES3/gl3.h>: only device may include SDL, GL or ImGui headers",
        "src/platform/x.cpp:2: platform → <imgui.h>: only device may include SDL, GL or ImGui headers"}},
      {"SDL in the device", "src/device/Window.cpp", "#include <SDL.h>\n#include \"art/Pictures.h\"\n", {}},
      {"ENet in the network folder", "src/net/NetHost.cpp", "#include <enet/enet.h>\n", {}},
      {"ENet in the command line's folder", "src/app/x.cpp", "#include <enet/enet.h>\n",
       {"src/app/x.cpp:1: app → <enet/enet.h>: only net may include ENet's headers"}},
      {"the network folder into the battle", "src/net/x.cpp", "#include \"battle/baseManager.h\"\n",
       {"src/net/x.cpp:1: net → battle is not an arrow (\"battle/baseManager.h\"); net may include game, platform"}},
      {"a folder without a row", "src/tools/x.cpp", "#include \"platform/Game.h\"\n",
       {"src/tools/x.cpp: the folder tools has no row in the table of arrows"}},
      {"a file in no folder", "src/x.cpp", "", {"src/x.cpp: lies in src/ itself, in no folder"}},
  };
  for (const Case& c : cases) EXPECT_EQ(faultsOf(c.path, c.text), c.faults) << c.what;
}

}  // namespace
}  // namespace outposts
