/*
 * Sums the units in the bases and in the marching columns, and compares the total with what the
 * shared ledger says was bred, brought in and destroyed.
 */
#include "UnitCensus.h"

#include <sstream>

#include "battle/UnitLedger.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"

namespace outposts::census {

int64_t startingUnits(Game& game) {
  int64_t units = 0;
  for (Object* base : game.findAllWithTag("Base"))
    if (const baseManager* b = base->get<baseManager>()) units += b->baseStartingPopulation;
  return units;
}

// A negative count is reported on its own because the sum can hide it: -3 in one base and 3 too
// many in another cancel out.
std::string conservationFault(Game& game, int64_t startingUnits) {
  std::ostringstream fault;
  int64_t inBases = 0, marching = 0;
  for (Object* base : game.findAllWithTag("Base")) {
    const baseManager* b = base->get<baseManager>();
    if (!b) continue;
    inBases += b->baseCurrentPopulation;
    if (b->baseCurrentPopulation < 0) fault << base->name() << " holds " << b->baseCurrentPopulation << "; ";
  }
  for (Object* column : game.findAllWithTag("Troop")) {
    const troopMover* c = column->get<troopMover>();
    if (!c) continue;
    marching += c->troopPower;
    if (c->troopPower < 0) fault << column->name() << " carries " << c->troopPower << "; ";
  }
  const UnitLedger& ledger = game.shared<UnitLedger>();
  // For example 40 at the start, 5 bred and none brought in make 45, which 30 in bases, 10
  // marching and 5 destroyed account for.
  const int64_t made = startingUnits + ledger.bred + ledger.broughtIn;
  const int64_t accounted = inBases + marching + ledger.destroyed;
  if (made != accounted)
    fault << "started " << startingUnits << " + bred " << ledger.bred << " + brought in " << ledger.broughtIn
          << " = " << made << ", but in bases " << inBases << " + marching " << marching << " + destroyed "
          << ledger.destroyed << " = " << accounted;
  return fault.str();
}

}  // namespace outposts::census
