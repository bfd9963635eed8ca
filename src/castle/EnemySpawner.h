// EnemySpawner: the enemy side's endless waves. A wave is a number of groups, each group
// one copy of each of the three enemy templates made together at one spawn point (an
// object tagged "Enemy spawn position"); every wave has extraEnemiesPerWave groups more
// than the last. All waits are game time, so nothing comes while the battle is paused.
//
// With n = startEnemyCount, e = extraEnemiesPerWave, s = spawnWait, w = waveWait and
// t = startWait, wave k (from 0) has n + k·e groups, and its first group comes at
// t + k·w + s·(k·n + e·k·(k−1)/2) seconds of play, the others s seconds apart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class EnemySpawner : public Component {
 public:
  // --- Settings ---
  Prefab enemy, enemy2, enemy3;
  int32_t startEnemyCount = 1;  // groups in the next wave; grows after every wave
  float spawnWait = 1.0f;       // seconds between two groups of a wave
  int32_t waveWait = 10;        // seconds after a wave's last group's own pause
  int32_t startWait = 5;        // seconds before the first wave
  int32_t extraEnemiesPerWave = 1;
  bool randomSpawnPositions = false;

  void awake() override;
  void start() override;

  Object* enemyParent() const { return enemyParent_.get(); }
  const std::vector<ObjectRef>& spawnObjects() const { return spawnObjects_; }
  int32_t currentSpawnPosition() const { return currentSpawnPosition_; }
  int32_t groupsThisWave() const { return groupCounter_; }

 private:
  Step waves();

  ObjectRef enemyParent_;
  std::vector<ObjectRef> spawnObjects_;
  int32_t currentSpawnPosition_ = 0;
  int32_t groupCounter_ = 0;
};

}  // namespace outposts
