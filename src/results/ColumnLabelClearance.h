// ColumnLabelClearance: keeps the count above each marching column off the HUD. A column's
// count that would fall on one of the HUD's rectangles — any button of the HUD (every box
// collider under it, however many it has), or a text of the top row (the battle clock, the
// endless counter) or of the demo's label — is hidden until its column has moved clear; the column itself still
// passes under the HUD (which draws in a layer above it, game/DrawLayers.h).
//
// One per battle screen, on an object of its own made after the HUD and the top row, so that
// its late update sees them where the anchors and HudTopRow put them this frame. Presentation
// only: it switches the counts' TextMesh on and off and nothing of the battle reads that.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace outposts {

class Camera;
class TextMesh;

class ColumnLabelClearance final : public Component {
 public:
  ObjectRef hud;     // its box colliders are rectangles to keep clear
  std::vector<ObjectRef> textRows;  // their child texts are rectangles to keep clear (the top row's)

  void lateUpdate() override;

  // The HUD's rectangles now, screen pixels from the bottom-left.
  std::vector<Rect> hudRects(const Camera& camera) const;

 private:
  std::vector<Rect> rects_;
  std::vector<Object*> columns_;
};

// The screen rectangle a flat world text covers at most (its characters each 0.6 of a line
// wide, as HudTopRow bounds them), through `camera`.
Rect worldTextBound(const Camera& camera, const TextMesh& text);

}  // namespace outposts
