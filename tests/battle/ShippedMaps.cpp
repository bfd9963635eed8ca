/*
 * Loads the map files of the asset directory into a throwaway scene catalogue to learn their
 * names, and makes a scene name fit for a test case.
 */
#include "ShippedMaps.h"

#include <cctype>

#include "platform/SceneCatalogue.h"
#include "scenes/MapLoader.h"

namespace outposts::shipped {

std::vector<std::string> maps() {
  SceneCatalogue catalogue;
  registerMapScenes(catalogue, std::string(OUTPOSTS_ASSET_DIR) + "/maps");
  std::vector<std::string> names;
  for (const SceneDefinition& map : catalogue.all()) names.push_back(map.name);
  return names;
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  // The cast matters: isalnum is undefined for a negative char other than EOF.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace outposts::shipped
