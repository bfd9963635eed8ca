// battleTension: how tense a conquest battle is, for its music. A few times a second it
// reads the battle and sets the game's music tension (Game::setMusicTension), which the
// device follows by fading the battle's track into its tense layer and back:
//   - 1 while an enemy wave is coming: from the siren until its backup column is gone,
//     the time the wave's ring ("waveCircle") marks the base it flies to;
//   - 1 while the player is down to their last bases (kLastBases or fewer) and an enemy or
//     outlander column marches on one of them;
//   - 0 otherwise, and 0 once the battle is over.
// A rise holds for kHoldSeconds after its reason has gone, so that the music does not
// drop between two attacks. All in game time: a paused battle holds its tension.
// "The player" is the side this screen plays: the local seat in a network match (a peer
// on the enemy's seat hears no threat in the enemy's own wave).
//
// One per conquest battle scene, on the object of its music. It only reads the battle;
// nothing of the rules of play depends on it.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace outposts {

class Object;

class battleTension : public Component {
 public:
  static constexpr int kLastBases = 2;
  static constexpr float kCheckPeriod = 0.25f;  // seconds of game time between readings
  static constexpr float kHoldSeconds = 4.0f;

  // What the tension is made of at one reading.
  struct Reading {
    bool finished = false;   // the referee has ended the battle
    bool waveComing = false;
    int playerBases = 0;
    int attacksOnPlayer = 0;  // other sides' columns marching on one of the player's bases
  };
  // The tension a reading gives, before the hold.
  static float tensionOf(const Reading& reading);

  void awake() override;  // a new battle starts calm
  void update() override;
  Reading read();

 private:
  float untilCheck_ = 0.0f;
  float heldUntil_ = -1.0f;  // game time the last rise holds until
  std::vector<Object*> bases_, columns_;
};

}  // namespace outposts
