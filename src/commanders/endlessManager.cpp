/*
 * Copies the commander's wave count into shared state at start, then rewrites the 3D text from it
 * in every update; either step is skipped when its object or component is missing.
 */
#include "commanders/endlessManager.h"

#include "commanders/enemyMastermind.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

std::string remainingWaveText(int32_t remainingWave) {
  // The count can fall below zero when the commander has more wave flags than numberOfWaves.
  if (remainingWave < 1) return "Final Wave";
  return std::to_string(remainingWave) + " Wave to go";
}

void endlessManager::start() {
  const Object* commanderObject = enemyAI.get();
  const enemyMastermind* commander = commanderObject ? commanderObject->get<enemyMastermind>() : nullptr;
  if (commander) game().shared<Shared>().remainingWave = commander->numberOfWaves;
}

void endlessManager::update() {
  const Object* holder = wave3dText.get();
  TextMesh* text = holder ? holder->get<TextMesh>() : nullptr;
  if (text) text->text = remainingWaveText(game().shared<Shared>().remainingWave);
}

}  // namespace outposts
