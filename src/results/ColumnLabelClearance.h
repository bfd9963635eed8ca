// ColumnLabelClearance: keeps the count above each marching column off the HUD. A column's
// count that would fall on one of the HUD's rectangles — any button of the HUD (every box
// collider under it, however many it has), or a text of the top row (the battle clock, the
// endless counter) or of the demo's label — is hidden until its column has moved clear; the column itself still
// passes under the HUD (which draws in a layer above it, game/DrawLayers.h).
//
// The conquest battle is seen straight down through an orthographic camera, so what covers
// what on the screen is what covers what on the ground: the rectangles are measured in the
// ground plane (world x and z), without a projection a frame, and only measured again when
// the HUD or the top row moved or changed.
//
// One per battle screen, on an object of its own made after the HUD and the top row, so that
// its late update sees them where the anchors and HudTopRow put them this frame. Presentation
// only: it switches the counts' TextMesh on and off and nothing of the battle reads that, and
// it does nothing in a battle that draws no frames (Game::drawsFrames).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"
#include "platform/Object.h"

namespace outposts {

class TextMesh;

// A rectangle of the ground plane, world (x, z).
struct GroundBox {
  glm::vec2 low{1e30f}, high{-1e30f};
  void add(glm::vec2 p);
  bool overlaps(const GroundBox& other) const;
};

class ColumnLabelClearance final : public Component, public FollowsView {
 public:
  std::vector<ObjectRef> huds;      // their box colliders are rectangles to keep clear (the
                                    // HUD's corner, the speed button's)
  std::vector<ObjectRef> textRows;  // their child texts are rectangles to keep clear (the top row's)

  // How far from its column a count may reach, world units: columns farther from every
  // rectangle are not measured.
  static constexpr float kLabelReach = 2.0f;

  void lateUpdate() override;
  void viewChanged() override { stale_ = true; }  // the anchors moved: measured again

  // The HUD's rectangles now.
  std::vector<GroundBox> hudBoxes() const;

 private:
  // The local places and active flags of the HUD and of the top rows and their numbers of
  // children: the rectangles are measured again when these change (the end of the battle
  // moves the HUD, HudTopRow shifts its row when its texts change), or the view.
  void placeNow(std::vector<float>& place) const;

  std::vector<float> placeSeen_, placeNow_;
  bool stale_ = true;
  std::vector<ObjectRef> hidden_;  // the counts hidden this frame
  std::vector<GroundBox> boxes_;
  GroundBox reach_;  // around all of them, kLabelReach wider
  std::vector<Object*> columns_;
  uint64_t tagsSeen_ = ~uint64_t{0};
};

// The ground a flat world text covers at most: its characters each 0.6 of a line wide, as
// HudTopRow bounds them.
GroundBox worldTextBound(const TextMesh& text);

}  // namespace outposts
