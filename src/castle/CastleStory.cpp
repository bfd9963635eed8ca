/*
 * Records a castle battle as a list of samples: lateUpdate() compares the manager's battle time
 * with next_, and sample() appends strengths and unit counts to the shared BattleStory until
 * story.ended stops it.
 */
#include "castle/CastleStory.h"

#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "game/BattleStory.h"
#include "platform/Game.h"

namespace outposts {

namespace {

// The battle time is a sum of frame times: the second it reaches may come out a hair short.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

void CastleStory::awake() {
  game().shared<BattleStory>().begin(BattleStory::Kind::Castle);
  next_ = 0.0f;
}

void CastleStory::lateUpdate() {
  BattleStory& story = game().shared<BattleStory>();
  const Manager* manager = object().get<Manager>();
  if (story.ended || !manager) return;
  const ManagerState& state = game().shared<ManagerState>();
  if (state.gameOver || state.victory) {
    sample(*manager);
    story.ended = true;
    return;
  }
  // With next_ at 1, a summed time of 0.99995 plus the slack gives 1.00005 and counts as reached.
  if (manager->time + kTimeSlack < next_) return;
  sample(*manager);
  // Steps on from the due time, not the time reached, so late frames do not make the samples
  // drift.
  next_ += BattleStory::kEvery;
}

void CastleStory::sample(const Manager& manager) {
  BattleStory::CastleSample s;
  s.time = manager.time;
  s.playerStrength = manager.playerCastleStrength;
  s.enemyStrength = manager.enemyCastleStrength;
  game().findAllWithTag("Knight", found_);
  s.playerUnits = static_cast<int32_t>(found_.size());
  game().findAllWithTag("Enemy", found_);
  s.enemyUnits = static_cast<int32_t>(found_.size());
  game().shared<BattleStory>().castle.push_back(s);
}

}  // namespace outposts
