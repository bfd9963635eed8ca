/*
 * Runs one peer of a match without a screen and reads back what stands on its map. The constructor
 * loads the map and ticks once, so bases can be looked up as soon as a Peer exists. Each later
 * frame feeds input and commands to the game and ticks it, and base(), sideOf() and columnsOf()
 * then read the result from the tagged objects.
 */
#include "MatchFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "game/MatchSeats.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts::match {
namespace {

GameConfig seeded(uint64_t seed) {
  GameConfig config;
  config.seed = seed;
  return config;
}

// Gives -1 when the reference is empty or its object is no base, so a column without a destination
// can still be listed.
int32_t nodeOf(const ObjectRef& ref) {
  const Object* o = ref.get();
  const baseManager* base = o ? o->get<baseManager>() : nullptr;
  return base ? base->nodeID : -1;
}

}  // namespace

Peer::Peer(const std::string& scene, uint64_t seed, uint8_t people, int localSeat, bool networked)
    : game(seeded(seed)) {
  game.shared<MatchSeats>() = MatchSeats{networked, people, localSeat};
  registerScenes(game, shippedData());
  game.loadScene(scene);
  game.tick(kFrame);
  // An ASSERT cannot be used in a constructor, so a wrong scene is reported here but the Peer is
  // still built.
  EXPECT_EQ(game.activeSceneName(), scene);
}

void Peer::frame(const std::vector<SeatCommand>& commands, const std::function<void(Input&)>& screen) {
  game.input().beginFrame();
  if (screen) screen(game.input());
  // Commands go in one by one in the order given, and tests with two taps in one frame rely on
  // that order.
  for (const SeatCommand& c : commands) game.input().seatCommand(c);
  game.tick(kFrame);
}

void Peer::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

Object* Peer::base(int32_t nodeID) const {
  // With two bases of one node ID this gives the first found, unlike
  // sceneGraph::findObjectFromNodeID(), which gives the later.
  for (Object* o : game.findAllWithTag("Base"))
    if (const baseManager* b = o->get<baseManager>(); b && b->nodeID == nodeID) return o;
  return nullptr;
}

// A node without a base also reads as neutral, so use base() to tell the two apart.
baseSide Peer::sideOf(int32_t nodeID) const {
  const Object* o = base(nodeID);
  return o ? o->get<baseManager>()->baseAlliance : baseSide::neutral;
}

std::vector<ColumnSeen> columnsOf(Game& game) {
  std::vector<ColumnSeen> seen;
  // The list keeps the order of the tag search, and comparing two lists compares that order as
  // well.
  for (Object* o : game.findAllWithTag("Troop"))
    if (const troopMover* column = o->get<troopMover>())
      seen.push_back({column->troopAlliance, nodeOf(column->startPoint), nodeOf(column->destination)});
  return seen;
}

void PrintTo(const ColumnSeen& c, std::ostream* out) {
  *out << sideWord(c.side) << " " << c.from << " -> " << c.to;
}

}  // namespace outposts::match

namespace outposts {

// googletest finds PrintTo through the namespace of the argument's type, so this one stands
// outside `match`. The casts to int make the byte values print as numbers, not characters.
void PrintTo(const SeatCommand& c, std::ostream* out) {
  *out << "seat " << int{c.seat} << " command " << int{static_cast<uint8_t>(c.kind)} << " (" << c.arg0 << ", "
       << c.arg1 << ")";
}

}  // namespace outposts
