#include "platform/NavMeshBake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>

#include "platform/Navigation.h"

namespace outposts {

void NavTileDataFree::operator()(unsigned char* data) const { dtFree(data); }

namespace {

constexpr unsigned short kWalkFlag = 1;  // Detour's default filter passes any non-zero flag

// Recast's log, collected so that a failed build can say why.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors += message;
  }
};

struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

std::array<glm::vec3, 8> corners(const Box& box) {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    out[i] = box.center + box.rotation * (sign * box.halfExtents);
  }
  return out;
}

// The 12 triangles of a box, each wound so that Recast's normal (e0 × e1) points out.
void appendBoxTriangles(const Box& box, std::vector<float>& verts, std::vector<int>& tris) {
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  const auto c = corners(box);
  const int base = static_cast<int>(verts.size() / 3);
  for (const glm::vec3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
  for (const auto& face : kFaces) {
    for (const auto& [a, b, d] : {std::array{face[0], face[1], face[2]}, std::array{face[0], face[2], face[3]}}) {
      const glm::vec3 normal = glm::cross(c[b] - c[a], c[d] - c[a]);
      const glm::vec3 outward = (c[a] + c[b] + c[d]) / 3.0f - box.center;
      if (glm::dot(normal, outward) >= 0.0f)
        tris.insert(tris.end(), {base + a, base + b, base + d});
      else
        tris.insert(tris.end(), {base + a, base + d, base + b});
    }
  }
}

// The convex hull of the box's footprint on the ground plane (x, z), counter-clockwise,
// as Recast's convex-area marking wants it: [(x, y, z) * n].
int footprint(const Box& box, std::array<float, 8 * 3>& out) {
  auto c = corners(box);
  std::sort(c.begin(), c.end(), [](glm::vec3 p, glm::vec3 q) { return p.x < q.x || (p.x == q.x && p.z < q.z); });
  auto cross = [](glm::vec3 o, glm::vec3 a, glm::vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  std::array<glm::vec3, 16> hull;
  int k = 0;
  for (int i = 0; i < 8; ++i) {  // lower chain, then upper (Andrew's monotone chain)
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], c[i]) <= 0.0f) --k;
    hull[k++] = c[i];
  }
  for (int i = 6, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], c[i]) <= 0.0f) --k;
    hull[k++] = c[i];
  }
  const int n = std::max(0, k - 1);
  for (int i = 0; i < n; ++i) {
    out[i * 3] = hull[i].x;
    out[i * 3 + 1] = hull[i].y;
    out[i * 3 + 2] = hull[i].z;
  }
  return n;
}

// One bake: the source, Recast's settings and log, and each step's product.
struct Bake {
  explicit Bake(const NavMeshSource& s) : source(s) {}

  const NavMeshSource& source;
  BuildContext ctx;
  rcConfig cfg{};
  std::vector<float> verts;  // the walkable boxes' triangles: [(x, y, z) * vertexCount]
  std::vector<int> tris;     // [(a, b, c) * triangleCount]
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid;
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh;
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh;
  std::string fault;

  int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
  // A step that cannot go on, for a reason of its own.
  bool refuse(std::string why) {
    fault = std::move(why);
    return false;
  }
  // A Recast step that failed, with what Recast logged.
  bool failed(const char* step) { return refuse(std::string(step) + (ctx.errors.empty() ? "" : " (" + ctx.errors + ")")); }
};

bool checkSource(Bake& b) {
  const NavMeshSource& s = b.source;
  if (s.walkable.empty()) return b.refuse("no walkable ground");
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f))
    return b.refuse("cell sizes and agent height must be positive, agent radius not negative");
  return true;
}

// The walkable boxes as triangles, sunk by a hair: Recast puts the ground at the top of the
// voxel it falls in, so with the heightfield's floor on a multiple of the cell height (see
// configure), ground at such a height (y = 0 above all) comes out exact instead of one voxel
// high.
void gatherGeometry(Bake& b) {
  for (const Box& box : b.source.walkable) appendBoxTriangles(box, b.verts, b.tris);
  for (size_t i = 1; i < b.verts.size(); i += 3) b.verts[i] -= b.source.cellHeight * 1e-3f;
}

// Recast's settings in cells and the grid over the geometry.
void configure(Bake& b) {
  const NavMeshSource& s = b.source;
  rcConfig& cfg = b.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(b.verts.data(), b.vertexCount(), cfg.bmin, cfg.bmax);
  cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - cfg.ch;
  cfg.bmax[1] += s.agentHeight;  // room above the highest ground
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
}

// The triangles into a heightfield of voxels, the walkable ones marked, spans an agent cannot
// stand on filtered out.
bool rasterise(Bake& b) {
  rcConfig& cfg = b.cfg;
  b.solid.reset(rcAllocHeightfield());
  if (!b.solid || !rcCreateHeightfield(&b.ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return b.failed("heightfield");
  std::vector<unsigned char> areas(static_cast<size_t>(b.triangleCount()), RC_NULL_AREA);
  rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, b.verts.data(), b.vertexCount(), b.tris.data(),
                          b.triangleCount(), areas.data());
  if (!rcRasterizeTriangles(&b.ctx, b.verts.data(), b.vertexCount(), b.tris.data(), areas.data(), b.triangleCount(),
                            *b.solid, cfg.walkableClimb))
    return b.failed("rasterization");
  rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.solid);
  return true;
}

// The open space above the heightfield, with the obstacles' footprints cut out of it and the
// agent's radius kept from every edge. Obstacles are carved before the erosion, so that it
// keeps agentRadius from them too.
bool carveWalkableArea(Bake& b) {
  b.chf.reset(rcAllocCompactHeightfield());
  if (!b.chf || !rcBuildCompactHeightfield(&b.ctx, b.cfg.walkableHeight, b.cfg.walkableClimb, *b.solid, *b.chf))
    return b.failed("compact heightfield");
  b.solid.reset();
  for (const Box& box : b.source.obstacles) {
    std::array<float, 8 * 3> hull{};
    const int n = footprint(box, hull);
    if (n < 3) continue;  // a box with no footprint blocks nothing
    float lo = 1e30f, hi = -1e30f;
    for (const glm::vec3& p : corners(box)) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    rcMarkConvexPolyArea(&b.ctx, hull.data(), n, lo - b.source.agentHeight, hi, RC_NULL_AREA, *b.chf);
  }
  if (!rcErodeWalkableArea(&b.ctx, b.cfg.walkableRadius, *b.chf)) return b.failed("erosion");
  return true;
}

bool buildRegions(Bake& b) {
  if (!rcBuildDistanceField(&b.ctx, *b.chf)) return b.failed("distance field");
  if (!rcBuildRegions(&b.ctx, *b.chf, 0, b.cfg.minRegionArea, b.cfg.mergeRegionArea)) return b.failed("regions");
  return true;
}

// The regions' outlines, simplified, then cut into convex polygons.
bool buildPolyMesh(Bake& b) {
  std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&b.ctx, *b.chf, b.cfg.maxSimplificationError, b.cfg.maxEdgeLen, *contours))
    return b.failed("contours");
  b.pmesh.reset(rcAllocPolyMesh());
  if (!b.pmesh || !rcBuildPolyMesh(&b.ctx, *contours, b.cfg.maxVertsPerPoly, *b.pmesh)) return b.failed("polygon mesh");
  return true;
}

// The heights within each polygon, for snapping points onto the ground.
bool buildDetailMesh(Bake& b) {
  b.dmesh.reset(rcAllocPolyMeshDetail());
  if (!b.dmesh ||
      !rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, b.cfg.detailSampleDist, b.cfg.detailSampleMaxError, *b.dmesh))
    return b.failed("detail mesh");
  return true;
}

// One Detour tile of both meshes, every walkable polygon passable.
bool makeDetourData(Bake& b, NavMeshBakeResult& out) {
  rcPolyMesh& pmesh = *b.pmesh;
  const rcPolyMeshDetail& dmesh = *b.dmesh;
  const NavMeshSource& s = b.source;
  if (pmesh.npolys == 0) return b.refuse("no walkable area is left after the obstacles and the agent radius");
  if (pmesh.nverts >= 0xffff) return b.refuse("too many vertices for one Detour tile");
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = b.cfg.cs;
  params.ch = b.cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &out.size)) return b.refuse("Detour rejected the mesh data");
  out.data.reset(data);
  out.polygons = pmesh.npolys;
  return true;
}

}  // namespace

NavMeshBakeResult bakeNavMesh(const NavMeshSource& source) {
  Bake b(source);
  NavMeshBakeResult result;
  if (!checkSource(b)) {
    result.fault = b.fault;
    return result;
  }
  gatherGeometry(b);
  configure(b);
  const bool baked = rasterise(b) && carveWalkableArea(b) && buildRegions(b) && buildPolyMesh(b) &&
                     buildDetailMesh(b) && makeDetourData(b, result);
  if (!baked) result.fault = b.fault;
  return result;
}

}  // namespace outposts
