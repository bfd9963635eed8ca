// Where the front end reads its data: the link table and the game's own pages. The names
// of the scenes it leads to are in game/SceneNames.h.
#pragma once

#include <string>

namespace outposts {

// Where the front end reads its data. Lives in Game::shared<FrontEndConfig>(); the scene list
// points it into the data folder when it is filled, and tests may point it elsewhere before a
// menu scene is built. Empty until then: no link table, no pages.
struct FrontEndConfig {
  std::string linksFile;  // the link table, assets/links.json of the data folder
  std::string docsDir;    // the folder of the game's own pages, docs/ of the data folder
};

}  // namespace outposts
