/*
 * Gives each base a hidden ring at the start, then each frame shows or hides it to match the
 * base's highlight. Rings are made once, so a base tagged after start gets none.
 */
#include "battle/ReachMarks.h"

#include "battle/SeatPlayers.h"
#include "battle/baseManager.h"
#include "game/DrawLayers.h"
#include "platform/Game.h"

namespace outposts {

namespace {

// Just over the base's face, in its thousandths of a unit of height (its y scale is 0.001).
constexpr float kRingHeight = 40.0f;

}  // namespace

void ReachMarks::start() {
  Game& g = game();
  for (Object* base : g.findAllWithTag("Base")) {
    const baseManager* node = base->get<baseManager>();
    if (!node) continue;
    Object& ring = g.createObject("reachMark", base);
    ring.setPerScreen(true);
    ring.setLocalPosition({0.0f, kRingHeight, 0.0f});
    ring.setLocalScale({size, 1.0f, size});
    Renderer& look = ring.add<Renderer>();
    look.mesh = "ring";
    look.material.name = picture;
    look.material.mainTexture = picture;
    look.material.color = color;
    look.sortingOrder = drawLayer::kReachMark;
    // Hidden to agree with the mark's shown = false; lateUpdate acts only on a difference between
    // shown and reached.
    ring.setActive(false);
    marks_.push_back({node, &ring, false});
  }
}

void ReachMarks::lateUpdate() {
  Game& g = game();
  const bool networked = isNetworked(g);
  const int seat = localSeatOf(g);
  for (Mark& mark : marks_) {
    // highlightSeats holds one bit per seat: with binary 101, seats 0 and 2 see the ring and seat
    // 1 does not.
    const bool reached = networked ? ((mark.base->highlightSeats >> seat) & 1u) != 0 : mark.base->isHighlighted;
    if (mark.shown == reached) continue;
    mark.shown = reached;
    if (Object* ring = mark.ring.get()) ring->setActive(reached);
  }
}

}  // namespace outposts
