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
    if (!base->get<baseManager>()) continue;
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
    ring.setActive(false);
    marks_.push_back({base, &ring});
  }
}

void ReachMarks::lateUpdate() {
  Game& g = game();
  const bool networked = isNetworked(g);
  const int seat = localSeatOf(g);
  for (const Mark& mark : marks_) {
    Object* base = mark.base.get();
    Object* ring = mark.ring.get();
    const baseManager* node = base ? base->get<baseManager>() : nullptr;
    if (!node || !ring) continue;
    const bool reached = networked ? ((node->highlightSeats >> seat) & 1u) != 0 : node->isHighlighted;
    if (ring->activeSelf() != reached) ring->setActive(reached);
  }
}

}  // namespace outposts
