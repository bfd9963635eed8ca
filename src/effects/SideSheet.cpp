/*
 * Waits in lateUpdate until the body carries one of the two plain sheet names, renames it once for
 * the column's side, then disables itself.
 */
#include "effects/SideSheet.h"

#include "battle/troopMover.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

namespace {

// The side's word in the sheets' names (art/UnitSheets.h).
const char* sheetSide(troopSide side) {
  switch (side) {
    case troopSide::enemy: return "enemy";
    case troopSide::outlander: return "outlander";
    case troopSide::player: break;
  }
  return "player";
}

}  // namespace

void SideSheet::lateUpdate() {
  const troopMover* mover = object().get<troopMover>();
  Object* body = mover ? mover->troopBody.get() : nullptr;
  Renderer* look = body ? body->get<Renderer>() : nullptr;
  if (!look) {
    // Without a mover, body or renderer it gives up for good instead of retrying.
    setEnabled(false);
    return;
  }
  const std::string& texture = look->material.mainTexture;
  if (texture != "troop/tank" && texture != "troop/plane") return;  // not started yet
  // The new string is complete before the assignment, so `texture`, a reference to this same
  // field, is still read as the plain name.
  look->material.mainTexture = texture + "/" + sheetSide(mover->troopAlliance) + visionSuffix;
  setEnabled(false);
}

}  // namespace outposts
