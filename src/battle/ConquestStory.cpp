/*
 * Records the course of a battle as a row of samples in the shared BattleStory. awake starts the
 * story, lateUpdate decides when a sample is due, and sample counts units and bases afresh from
 * the tagged objects.
 */
#include "battle/ConquestStory.h"

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/troopMover.h"
#include "game/BattleStory.h"
#include "platform/Game.h"

namespace outposts {

namespace {

// A frame's time is a sum of frame times: the second it reaches may come out a hair short.
constexpr float kTimeSlack = 1e-4f;

size_t indexOf(baseSide side) { return static_cast<size_t>(side); }

}  // namespace

void ConquestStory::awake() {
  game().shared<BattleStory>().begin(BattleStory::Kind::Conquest);
  next_ = 0.0f;
}

void ConquestStory::lateUpdate() {
  BattleStory& story = game().shared<BattleStory>();
  if (story.ended) return;
  const auto& battle = game().shared<gameManager::Shared>();
  if (battle.GameIsFinished) {
    // The last sample carries the referee's finish time, not this frame's; setting ended then
    // stops any later one.
    sample(battle.gameFinishTime);
    story.ended = true;
    return;
  }
  const float now = game().clock().timeSinceLevelLoad();
  if (now + kTimeSlack < next_) return;
  sample(now);
  // Stepping from the due time keeps late frames from adding up: with a step of 1, a sample taken
  // at 1.02 leaves the next due at 2.
  next_ += BattleStory::kEvery;
}

void ConquestStory::sample(float time) {
  BattleStory::ConquestSample s;
  s.time = time;
  game().findAllWithTag("Base", found_);
  for (Object* base : found_)
    if (const baseManager* b = base->get<baseManager>()) {
      s.units[indexOf(b->baseAlliance)] += b->baseCurrentPopulation;
      s.bases[indexOf(b->baseAlliance)] += 1;
    }
  game().findAllWithTag("Troop", found_);
  // Columns number their sides differently: without baseSideOf, the player's 0 would land in the
  // neutral slot.
  for (Object* column : found_)
    if (const troopMover* c = column->get<troopMover>()) s.units[indexOf(baseSideOf(c->troopAlliance))] += c->troopPower;
  game().shared<BattleStory>().conquest.push_back(s);
}

}  // namespace outposts
