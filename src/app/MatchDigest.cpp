/*
 * Folds the battle's scene, bases, columns, random source and clock into one number in a fixed
 * order, so peers that hold equal values in the same object order get the same digest.
 */
#include "app/MatchDigest.h"

#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/StateDigest.h"

namespace outposts {

uint64_t matchDigest(const Game& game) {
  DigestBuilder digest;
  digest.addText(game.activeSceneName());
  for (const auto& object : game.objects()) {
    // Inactive objects are left out, so a leftover of that kind on one peer makes no difference.
    if (!object->activeInHierarchy()) continue;
    if (const auto* base = object->get<baseManager>()) {
      digest.addText(object->name());
      digest.addVec3(object->position());
      digest.addWord(static_cast<uint64_t>(base->baseAlliance));
      digest.addWord(static_cast<uint64_t>(base->baseAppliance));
      digest.addWord(static_cast<uint32_t>(base->baseCurrentPopulation));
    } else if (const auto* column = object->get<troopMover>()) {
      digest.addText(object->name());
      digest.addVec3(object->position());
      digest.addWord(static_cast<uint64_t>(column->troopAlliance));
      digest.addWord(static_cast<uint64_t>(column->troopAppliance));
      digest.addWord(static_cast<uint32_t>(column->troopPower));
    }
  }
  // The random state reveals a draw taken on one peer alone, even while the bases and columns
  // still agree.
  digest.addWord(game.random().state());
  const Clock& clock = game.clock();
  digest.addWord(clock.frameCount());
  digest.addDouble(clock.preciseTime());
  digest.addFloat(clock.timeScale());
  return digest.value();
}

}  // namespace outposts
