#include "frontend/FrontEndConfig.h"

namespace outposts {

FrontEndConfig::FrontEndConfig()
    : linksFile(std::string(OUTPOSTS_ASSET_DIR) + "/links.json"),
      docsDir(std::string(OUTPOSTS_ASSET_DIR) + "/../docs") {}

}  // namespace outposts
