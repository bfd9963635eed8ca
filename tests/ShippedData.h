// The data folder the tests build the game's scenes from: the source tree's assets/ and docs/,
// without the player's folders, so that no test sees the maps in the home folder of whoever
// runs it.
#pragma once

#include <filesystem>

#include "platform/DataFolder.h"

namespace outposts {

inline DataFolder shippedData() {
  return DataFolder::shipped(std::filesystem::path(OUTPOSTS_ASSET_DIR).parent_path());
}

}  // namespace outposts
