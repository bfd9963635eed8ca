// UnitIndex: the castle battle's nearest-unit search by tag, through a grid instead of a
// scan of every unit of the tag.
//
// Every unit looks for the nearest opposing unit every frame; with thousands of units a
// scan of all of them by each is too slow. The index answers with exactly the unit that
// Character::findNearest over game.findAllWithTag(tag) answers: the same distance
// (glm::distance to the unit's position), and on equal distances the unit that comes first
// in the tag's creation order.
//
// Owned by Game as game.shared<UnitIndex>(). One grid per tag over the x/z positions of
// the active objects with that tag, built on the first query of a frame and again whenever
// Game::tagVersion() moved since (a unit created, retagged, removed, switched on or off in
// the middle of the frame, or a navigation mesh rebuilt under the agents). Positions are
// read when the grid is built: units move only in the navigation stage, before update(),
// and a unit created mid-frame has its final place before anyone can search for it (its
// agent snaps it onto the mesh as it wakes, right after its tag is set).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace outposts {

class Game;
class Object;

class UnitIndex {
 public:
  // The active objects with one tag as they stand in this frame.
  class Tagged {
   public:
    // As findAllWithTag: creation order. Valid until the next build of this tag.
    const std::vector<Object*>& units() const { return units_; }
    // The nearest unit to `from`, ties to the earliest in units(); null when there is none.
    Object* nearest(glm::vec3 from) const;

   private:
    friend class UnitIndex;
    struct Entry {
      glm::vec3 position;
      int order;  // into units_
    };
    void build(const Game& game, std::string_view tag);
    Object* scan(glm::vec3 from) const;
    int cellOf(float x, float z) const;
    // The square of how far `from` is, across the ground, from the cells [x0, x1] × [z0, z1].
    float squaredDistanceToCells(glm::vec3 from, int x0, int x1, int z0, int z1) const;
    void consider(int x, int z, glm::vec3 from, float margin, float& best, int& bestOrder) const;

    std::vector<Object*> units_;
    std::vector<Entry> entries_;   // grouped by cell, creation order within a cell
    std::vector<int> cellStart_;   // entries of cell c: [cellStart_[c], cellStart_[c + 1])
    std::vector<int> cellOfUnit_, fill_;  // scratch of the build
    float minX_ = 0.0f, minZ_ = 0.0f, cellSize_ = 1.0f;
    float scale_ = 0.0f;  // the largest coordinate, for the rounding margin
    int columns_ = 0, rows_ = 0;
    uint64_t frame_ = 0, version_ = 0;
    bool built_ = false;
  };

  // The units with `tag` in this frame, built anew when needed. The reference stays valid as
  // long as the Game.
  const Tagged& of(const Game& game, std::string_view tag);

 private:
  std::vector<std::pair<std::string, std::unique_ptr<Tagged>>> tags_;  // in the order first asked for
};

}  // namespace outposts
