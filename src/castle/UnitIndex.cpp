#include "castle/UnitIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {
namespace {

constexpr float kUnitsPerCell = 8.0f;
// Below this many units a scan of the cached positions is as quick as the grid.
constexpr size_t kScanBelow = 16;
// How much the ring bound must exceed the best distance before the search stops, relative
// to the size of the coordinates: far above float rounding of a cell index or a distance,
// far below any distance between two units that matters.
constexpr float kRelativeMargin = 1e-4f;

bool finiteXZ(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.z); }

}  // namespace

const UnitIndex::Tagged& UnitIndex::of(const Game& game, std::string_view tag) {
  // A battle asks for two or three tags, thousands of times a frame: a look along a short
  // list, where the first letter nearly always tells them apart, beats a tree of strings.
  auto it = std::find_if(tags_.begin(), tags_.end(), [tag](const auto& entry) { return entry.first == tag; });
  if (it == tags_.end()) it = tags_.insert(tags_.end(), {std::string(tag), std::make_unique<Tagged>()});
  Tagged& tagged = *it->second;
  const uint64_t frame = game.clock().frameCount();
  if (!tagged.built_ || tagged.frame_ != frame || tagged.version_ != game.tagVersion()) {
    tagged.build(game, tag);
    tagged.frame_ = frame;
    tagged.version_ = game.tagVersion();
    tagged.built_ = true;
  }
  return tagged;
}

void UnitIndex::Tagged::build(const Game& game, std::string_view tag) {
  game.findAllWithTag(tag, units_);
  entries_.clear();
  cellOfUnit_.assign(units_.size(), -1);
  columns_ = rows_ = 0;

  float maxX = -std::numeric_limits<float>::infinity(), maxZ = maxX;
  minX_ = minZ_ = std::numeric_limits<float>::infinity();
  size_t placed = 0;
  for (const Object* unit : units_) {
    const glm::vec3 p = unit->position();
    if (!finiteXZ(p)) continue;  // at no finite distance from anything: never the nearest
    minX_ = std::min(minX_, p.x), maxX = std::max(maxX, p.x);
    minZ_ = std::min(minZ_, p.z), maxZ = std::max(maxZ, p.z);
    ++placed;
  }
  if (placed == 0) return;

  // About kUnitsPerCell units a cell when they are spread evenly; a long thin layout gets
  // one row or column of cells rather than a huge number of empty ones.
  const float cells = std::max(1.0f, static_cast<float>(placed) / kUnitsPerCell);
  const float width = maxX - minX_, depth = maxZ - minZ_;
  float size = std::sqrt(width * depth / cells);
  size = std::max(size, std::max(width, depth) / cells);
  if (size > 0.0f && std::isfinite(size)) {
    cellSize_ = size;
    columns_ = std::min(static_cast<int>(width / cellSize_) + 1, static_cast<int>(cells) + 1);
    rows_ = std::min(static_cast<int>(depth / cellSize_) + 1, static_cast<int>(cells) + 1);
  } else {  // all on one point, or spread too far for a float: one cell, searched whole
    cellSize_ = 1.0f;
    columns_ = rows_ = 1;
  }
  scale_ = std::max({std::abs(minX_), std::abs(maxX), std::abs(minZ_), std::abs(maxZ)});

  // A counting sort by cell, stable, so each cell lists its units in creation order.
  cellStart_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
  for (size_t i = 0; i < units_.size(); ++i) {
    const glm::vec3 p = units_[i]->position();
    if (!finiteXZ(p)) continue;
    cellOfUnit_[i] = cellOf(p.x, p.z);
    ++cellStart_[static_cast<size_t>(cellOfUnit_[i]) + 1];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  entries_.resize(placed);
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < units_.size(); ++i) {
    const int cell = cellOfUnit_[i];
    if (cell < 0) continue;
    entries_[static_cast<size_t>(fill_[static_cast<size_t>(cell)]++)] = Entry{units_[i]->position(), static_cast<int>(i)};
  }
}

int UnitIndex::Tagged::cellOf(float x, float z) const {
  const float fx = (x - minX_) / cellSize_, fz = (z - minZ_) / cellSize_;
  const int ix = fx <= 0.0f ? 0 : fx >= static_cast<float>(columns_ - 1) ? columns_ - 1 : static_cast<int>(fx);
  const int iz = fz <= 0.0f ? 0 : fz >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(fz);
  return iz * columns_ + ix;
}

float UnitIndex::Tagged::squaredDistanceToCells(glm::vec3 from, int x0, int x1, int z0, int z1) const {
  const float left = minX_ + static_cast<float>(x0) * cellSize_, right = minX_ + static_cast<float>(x1 + 1) * cellSize_;
  const float bottom = minZ_ + static_cast<float>(z0) * cellSize_, top = minZ_ + static_cast<float>(z1 + 1) * cellSize_;
  const float dx = std::max({0.0f, left - from.x, from.x - right});
  const float dz = std::max({0.0f, bottom - from.z, from.z - top});
  return dx * dx + dz * dz;
}

void UnitIndex::Tagged::consider(int x, int z, glm::vec3 from, float margin, float& best, int& bestOrder) const {
  const int cell = z * columns_ + x;
  const int begin = cellStart_[static_cast<size_t>(cell)], end = cellStart_[static_cast<size_t>(cell) + 1];
  if (begin == end) return;  // most cells far from the fighting are empty
  // A cell wholly beyond the best distance so far cannot hold the winner, nor a tie.
  const float reach = best + margin;
  if (squaredDistanceToCells(from, x, x, z, z) > reach * reach) return;
  for (int e = begin; e < end; ++e) {
    const Entry& entry = entries_[static_cast<size_t>(e)];
    // The square alone turns away a unit beyond the reach, where the root could not win:
    // the distance is the root of this same sum, and the margin covers its rounding.
    const glm::vec3 apart = from - entry.position;
    const float squared = glm::dot(apart, apart);
    if (squared > reach * reach) continue;
    const float d = glm::distance(from, entry.position);
    if (d < best || (d == best && entry.order < bestOrder)) {
      best = d;
      bestOrder = entry.order;
    }
  }
}

Object* UnitIndex::Tagged::scan(glm::vec3 from) const {
  float best = std::numeric_limits<float>::infinity();
  int bestOrder = -1;
  for (const Entry& entry : entries_) {  // grouped by cell: ties go by order, not by place
    const float d = glm::distance(from, entry.position);
    if (d < best || (d == best && entry.order < bestOrder)) {
      best = d;
      bestOrder = entry.order;
    }
  }
  return bestOrder < 0 ? nullptr : units_[static_cast<size_t>(bestOrder)];
}

Object* UnitIndex::Tagged::nearest(glm::vec3 from) const {
  if (entries_.empty()) return nullptr;
  if (entries_.size() < kScanBelow || !finiteXZ(from)) return scan(from);

  const int home = cellOf(from.x, from.z);
  const int cx = home % columns_, cz = home / columns_;
  const int lastColumn = columns_ - 1, lastRow = rows_ - 1;
  // How far `from` lies beyond the grid across x and across z (0 within it): a block of
  // whole columns is at least outZ away along z, a block of whole rows outX along x.
  const float outX = std::max({0.0f, minX_ - from.x, from.x - (minX_ + static_cast<float>(columns_) * cellSize_)});
  const float outZ = std::max({0.0f, minZ_ - from.z, from.z - (minZ_ + static_cast<float>(rows_) * cellSize_)});
  const float marginBase = kRelativeMargin * (1.0f + scale_ + std::abs(from.x) + std::abs(from.z));
  float best = std::numeric_limits<float>::infinity();
  int bestOrder = std::numeric_limits<int>::max();
  for (int r = 0;; ++r) {
    // Ring r: the cells at Chebyshev distance r from the home cell, inside the grid.
    const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
    const float margin = marginBase + kRelativeMargin * best;
    for (int z = std::max(z0, 0); z <= std::min(z1, lastRow); ++z) {
      if (z == z0 || z == z1) {
        for (int x = std::max(x0, 0); x <= std::min(x1, lastColumn); ++x) consider(x, z, from, margin, best, bestOrder);
      } else {
        if (x0 >= 0) consider(x0, z, from, margin, best, bestOrder);
        if (x1 < columns_) consider(x1, z, from, margin, best, bestOrder);
      }
    }
    // Every unit not yet seen lies in the cells beyond the ring, on one of its four sides,
    // so at least as far away across the ground as the nearest of those blocks of cells,
    // and its distance (with height) no less.
    constexpr float kNone = std::numeric_limits<float>::infinity();
    float squared = kNone;
    const auto nearer = [&squared](float along, float across) {
      const float gap = std::max(0.0f, along);
      squared = std::min(squared, gap * gap + across * across);
    };
    if (x0 > 0) nearer(from.x - (minX_ + static_cast<float>(x0) * cellSize_), outZ);
    if (x1 < lastColumn) nearer(minX_ + static_cast<float>(x1 + 1) * cellSize_ - from.x, outZ);
    if (z0 > 0) nearer(from.z - (minZ_ + static_cast<float>(z0) * cellSize_), outX);
    if (z1 < lastRow) nearer(minZ_ + static_cast<float>(z1 + 1) * cellSize_ - from.z, outX);
    if (squared == kNone) break;  // the ring has reached every side of the grid
    const float reach = best + marginBase + kRelativeMargin * best;
    if (squared > reach * reach) break;  // strictly beyond: nothing there can even tie
  }
  return bestOrder == std::numeric_limits<int>::max() ? nullptr : units_[static_cast<size_t>(bestOrder)];
}

}  // namespace outposts
