#include "frontend/FrontEndConfig.h"

#include "platform/PrefStore.h"

namespace outposts {

FrontEndConfig::FrontEndConfig()
    : linksFile(std::string(OUTPOSTS_ASSET_DIR) + "/links.json"),
      docsDir(std::string(OUTPOSTS_ASSET_DIR) + "/../docs") {}

std::string backSceneOf(PrefStore& prefs) {
  std::string previous = prefs.getString("previousLevel");
  return previous.empty() ? std::string(scene::kConquestLevels) : previous;
}

}  // namespace outposts
