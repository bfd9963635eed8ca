// Where the front end reads its data: the link table and the game's own pages. The names
// of the scenes it leads to are in game/SceneNames.h.
#pragma once

#include <string>

namespace outposts {

// Where the front end reads its data. Lives in Game::shared<FrontEndConfig>(); tests point
// it elsewhere before a menu scene is built.
struct FrontEndConfig {
  std::string linksFile;  // the link table, assets/links.json
  std::string docsDir;    // the folder of the game's own pages, docs/
  FrontEndConfig();
};

}  // namespace outposts
