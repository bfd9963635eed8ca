/*
 * Spawns enemy groups from one endless coroutine that start() launches. awake() must come first,
 * because it makes the parent object and collects the spawn points the coroutine indexes. Points
 * are gathered only once, so objects tagged later are not used.
 */
#include "castle/EnemySpawner.h"

namespace outposts {

void EnemySpawner::awake() {
  enemyParent_ = &game().createObject("Enemies");
  spawnObjects_.clear();
  for (Object* point : game().findAllWithTag("Enemy spawn position")) spawnObjects_.emplace_back(point);
}

void EnemySpawner::start() {
  currentSpawnPosition_ = 0;
  startStep(waves());
}

Step EnemySpawner::waves() {
  co_await wait(static_cast<float>(startWait));
  for (;;) {
    groupCounter_ = 0;
    while (groupCounter_ < startEnemyCount) {
      if (spawnObjects_.empty()) co_return;  // nowhere to put a group: the waves stop
      Object* point = spawnObjects_[static_cast<size_t>(currentSpawnPosition_)].get();
      // A point whose reference has become null ends all waves, not just this group.
      if (!point) co_return;
      for (const Prefab* unit : {&enemy, &enemy2, &enemy3})
        game().instantiate(*unit, point->position(), point->rotation(), enemyParent_.get());
      if (randomSpawnPositions)
        currentSpawnPosition_ = game().random().range(0, static_cast<int32_t>(spawnObjects_.size()));
      co_await wait(spawnWait);
      ++groupCounter_;
    }
    // In fixed order a whole wave shares one point; with three points the waves use 0, 1, 2, 0.
    if (!randomSpawnPositions && !spawnObjects_.empty())
      currentSpawnPosition_ = (currentSpawnPosition_ + 1) % static_cast<int32_t>(spawnObjects_.size());
    startEnemyCount += extraEnemiesPerWave;
    co_await wait(static_cast<float>(waveWait));
  }
}

}  // namespace outposts
