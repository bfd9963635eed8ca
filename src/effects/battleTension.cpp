/*
 * Samples the battle on a game-time timer: read() counts bases and threats, tensionOf() turns the
 * counts into 0 or 1, and update() stretches each 1 by the hold before passing it to the game. The
 * timer starts at 0, so the first update already takes a reading.
 */
#include "effects/battleTension.h"

#include "battle/SeatPlayers.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

float battleTension::tensionOf(const Reading& r) {
  if (r.finished) return 0.0f;
  if (r.waveComing) return 1.0f;
  // Having no bases is not tense: 2 bases with one attack give 1, but 0 or 3 bases with five
  // attacks give 0.
  const bool lastBases = r.playerBases > 0 && r.playerBases <= kLastBases;
  return lastBases && r.attacksOnPlayer > 0 ? 1.0f : 0.0f;
}

void battleTension::awake() { game().setMusicTension(0.0f); }

void battleTension::update() {
  untilCheck_ -= game().clock().deltaTime();
  if (untilCheck_ > 0.0f) return;
  untilCheck_ = kCheckPeriod;
  const Reading now = read();
  const float t = game().clock().time();
  if (tensionOf(now) > 0.0f) heldUntil_ = t + kHoldSeconds;
  // A threat last read at 10 s holds the tension for readings before 14 s. The end of the battle
  // cuts the hold short.
  game().setMusicTension(!now.finished && t < heldUntil_ ? 1.0f : 0.0f);
}

namespace {

// The side of the columns that a side's bases send.
troopSide columnsOf(baseSide side) {
  switch (side) {
    case baseSide::enemy: return troopSide::enemy;
    case baseSide::outlander: return troopSide::outlander;
    default: return troopSide::player;
  }
}

}  // namespace

battleTension::Reading battleTension::read() {
  Game& g = game();
  const baseSide own = sideOfSeat(localSeatOf(g));
  Reading r;
  r.finished = g.shared<gameManager::Shared>().GameIsFinished;
  // The enemy's waves threaten everyone but the enemy.
  r.waveComing = own != baseSide::enemy && g.find("waveCircle") != nullptr;
  g.findAllWithTag("Base", bases_);
  for (Object* b : bases_)
    if (const baseManager* base = b->get<baseManager>(); base && base->baseAlliance == own) ++r.playerBases;
  g.findAllWithTag("Troop", columns_);
  for (Object* c : columns_) {
    const troopMover* column = c->get<troopMover>();
    if (!column || column->troopAlliance == columnsOf(own)) continue;
    // The target may be gone, or may not be a base; such a column is no attack.
    const Object* target = column->destination.get();
    const baseManager* base = target ? target->get<baseManager>() : nullptr;
    if (base && base->baseAlliance == own) ++r.attacksOnPlayer;
  }
  return r;
}

}  // namespace outposts
