/*
 * Derives docs/ by swapping OUTPOSTS_ASSET_DIR's last component: x/assets gives x/docs.
 */
#include "app/AssetFolder.h"

namespace outposts {

std::filesystem::path assetFolder() { return OUTPOSTS_ASSET_DIR; }

std::filesystem::path docsFolder() { return assetFolder().parent_path() / "docs"; }

}  // namespace outposts
