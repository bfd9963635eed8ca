/*
 * Chooses one sound per column in two steps: awake draws a cry before the side matters, and start
 * picks between that cry and an engine loop. Both go through playTaunt, which needs an AudioSource
 * on the same object.
 */
#include "effects/troopAudioManager.h"

#include "battle/troopMover.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {
namespace {

// An entry drawn with equal chance; "" from an empty list.
std::string drawFrom(Game& game, const std::vector<std::string>& sounds) {
  // Must come first, since an empty list has no index to draw.
  if (sounds.empty()) return {};
  return sounds[static_cast<size_t>(game.random().range(0, static_cast<int32_t>(sounds.size())))];
}

}  // namespace

void troopAudioManager::awake() { currentSfx = drawFrom(game(), tauntArray); }

void troopAudioManager::start() {
  const troopMover* mover = object().get<troopMover>();
  if (!mover) return;
  if (mover->troopAlliance != troopSide::player) {
    playEngineLoop(kOpponentVolume);
    return;
  }
  // A draw of 0.8 shouts and 0.5 hums. A shouting column without a cry stays silent; it does not
  // fall back to the engine.
  if (game().random().fraction() > kTauntChance) {
    if (!currentSfx.empty()) playTaunt(currentSfx, false, 1.0f);
    return;
  }
  playEngineLoop(1.0f);
}

void troopAudioManager::playEngineLoop(float volume) {
  // Not checked for null here: start() calls this only after finding the mover.
  const troopMover* mover = object().get<troopMover>();
  const std::vector<std::string>* loops = nullptr;
  switch (mover->troopAppliance) {
    case troopType::ground: loops = &defaultTankSfx; break;
    case troopType::aerial: loops = &defaultPlaneSfx; break;
  }
  if (!loops) return;  // a column of any other kind stays silent
  const std::string sound = drawFrom(game(), *loops);
  if (!sound.empty()) playTaunt(sound, true, volume);
}

void troopAudioManager::playTaunt(const std::string& _audio, bool _loop, float _volume) {
  AudioSource* source = object().get<AudioSource>();
  if (!source) return;
  source->clip = _audio;
  source->setVolume(_volume);
  source->setLoop(_loop);
  if (!source->isPlaying()) source->play();
}

}  // namespace outposts
