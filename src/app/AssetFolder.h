// Where the command line finds the game's data: the asset folder (maps, levels, unit tables,
// links) and, beside it, the game's own pages (the manual, the credits, the licence). Every
// use of them in app/ asks here, so that finding them is decided in one place.
#pragma once

#include <filesystem>

namespace outposts {

// The asset folder (assets/).
std::filesystem::path assetFolder();
// The game's own pages (docs/), which the address opener may show.
std::filesystem::path docsFolder();

}  // namespace outposts
