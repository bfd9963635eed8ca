// NavMeshBake: Recast's steps from a NavMeshSource to the data of one Detour tile — gather
// the geometry, rasterise it into a heightfield, carve the obstacles and build the regions,
// then the polygon mesh, the detail mesh and the Detour data.
//
// Navigation::build() alone calls it, once per build; the intermediate products live only
// for that call. Headless, deterministic: the same source gives the same bytes.
#pragma once

#include <memory>
#include <string>

namespace outposts {

struct NavMeshSource;

// Detour tile data, freed with dtFree unless a dtNavMesh takes it over (DT_TILE_FREE_DATA).
struct NavTileDataFree {
  void operator()(unsigned char* data) const;
};

struct NavMeshBakeResult {
  std::unique_ptr<unsigned char, NavTileDataFree> data;  // null when the bake failed
  int size = 0;      // bytes of data
  int polygons = 0;  // polygons of the mesh
  // Why there is no data: the step that failed, with Recast's own errors in brackets when it
  // gave any ("rasterization (...)"), or what is wrong with the source ("no walkable ground").
  std::string fault;
};

NavMeshBakeResult bakeNavMesh(const NavMeshSource& source);

}  // namespace outposts
