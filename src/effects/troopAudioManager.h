// troopAudioManager: the sound of a marching troop column of the conquest battle.
//
// On the column template, beside troopMover and an AudioSource. At creation it draws the
// column's battle cry; when started (after the launch has given the column its side and
// kind) it picks what the column sounds like:
//   - an enemy or outlander column hums its engine loop at volume 0.5;
//   - a player's column shouts its battle cry once at volume 1 in 35 launches of a hundred
//     (a draw above 0.65), and otherwise hums its engine loop at volume 1.
// The engine loop is a tank sound for a ground column and a plane sound for an aerial one,
// each drawn from its list and played looping. The sound ends with the column's object.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace outposts {

class troopAudioManager : public Component {
 public:
  static constexpr float kTauntChance = 0.65f;  // a player's draw above it shouts
  static constexpr float kOpponentVolume = 0.5f;

  std::vector<std::string> tauntArray;       // battle cries
  std::vector<std::string> defaultPlaneSfx;  // engine loops of aerial columns
  std::vector<std::string> defaultTankSfx;   // engine loops of ground columns
  std::string currentSfx;                    // this column's battle cry, drawn at creation

  void awake() override;
  void start() override;

  // Puts the sound, volume and looping flag into the object's AudioSource and starts it
  // unless the source is already playing.
  void playTaunt(const std::string& _audio, bool _loop, float _volume);

 private:
  void playEngineLoop(float volume);
};

}  // namespace outposts
