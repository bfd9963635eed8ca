// SideSheet: shows a conquest column in its side's own sprite sheet.
//
// On the column template, beside troopMover. The column's start-up gives its body the
// template's plain sheet of its kind ("troop/tank" or "troop/plane") and its side's body
// colour; the first frame step after that (lateUpdate) turns the body's texture into the
// side's sheet, "troop/tank/SIDE" + `visionSuffix` (art/UnitSheets.h), and switches itself
// off. Only the texture's name changes: the body colour, and with it every rule and the
// battle's state digest, stays what the column set.
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class SideSheet : public Component {
 public:
  // "" for the normal palette, else "/" and the colour vision's word
  // (game/ColourVision.h, pictureVisionSuffix()).
  std::string visionSuffix;

  void lateUpdate() override;
};

}  // namespace outposts
