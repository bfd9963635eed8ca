/*
 * Redraws the battle from the local seat's side without touching the state that the battle runs
 * on. awake() pairs each base that has a renderer with a look of its own and remembers the ring;
 * lateUpdate() then copies side, selection, counts and column colours onto those screen objects.
 * Nothing is carried from one frame to the next except these pairs and a reused list, so a change
 * of side or selection shows at the next lateUpdate().
 */
#include "battle/seatView.h"

#include <cmath>

#include "battle/SeatPlayers.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

namespace {

void takeAsScreens(const ObjectRef& ref) {
  if (Object* o = ref.get()) o->setPerScreen(true);
}

void show(const ObjectRef& ref, bool shown) {
  if (Object* o = ref.get()) o->setActive(shown);
}

void write(const ObjectRef& ref, int32_t value) {
  Object* o = ref.get();
  if (TextMesh* text = o ? o->get<TextMesh>() : nullptr) text->text = std::to_string(value);
}

// The pulse of a highlighted base, as baseManager::manageHighlight() gives it.
float pulse(float time) {
  // One pulse lasts 1.2 s and the result stays between 0.5 and 1: time 0 gives 0.5, 0.3 s gives
  // 0.75, 0.6 s gives 1, and then it falls again.
  const float phase = time / 1.2f;
  return 1.0f - std::abs(phase - std::floor(phase) - 0.5f);
}

}  // namespace

// Swaps two sides and leaves the third and neutral alone. With the local side enemy, enemy is
// shown as captured and captured as enemy; with the local side captured, nothing changes.
baseSide seatView::shownSide(baseSide side, baseSide local) {
  if (side == local) return baseSide::captured;
  if (side == baseSide::captured) return local;
  return side;
}

void seatView::awake() {
  Game& g = game();
  for (Object* object : g.findAllWithTag("Base")) {
    baseManager* base = object->get<baseManager>();
    Renderer* disc = base ? base->renderer() : nullptr;
    if (!disc) continue;
    // Hidden, but still in use: captures go on writing this disc's material, and dressBase() falls
    // back on it when the base has no look for the shown side.
    disc->visible = false;
    Object& look = g.createObject("seatLook", object);
    look.setPerScreen(true);
    Renderer& shown = look.add<Renderer>();
    shown.mesh = disc->mesh;
    shown.material = disc->material;
    shown.sortingOrder = disc->sortingOrder;
    takeAsScreens(base->populationCounter);
    takeAsScreens(base->selectedUnitBubble);
    takeAsScreens(base->selectedUnitCounter);
    bases_.push_back({object, &look});
  }
  if (Object* input = g.findWithTag("GlobalTouchManager")) {
    if (auto* touch = input->get<globalTouchManager>()) ring_ = touch->selectionCircle;
  }
  takeAsScreens(ring_);
}

void seatView::lateUpdate() {
  // Asked again every frame, so the whole screen follows when the local seat changes.
  const int seat = localSeatOf(game());
  const baseSide local = sideOfSeat(seat);
  for (const BaseView& view : bases_) dressBase(view, seat, local);
  dressColumns(local);
  placeRing(seat);
}

void seatView::dressBase(const BaseView& view, int seat, baseSide local) {
  Object* object = view.base.get();
  Object* lookObject = view.look.get();
  baseManager* base = object ? object->get<baseManager>() : nullptr;
  Renderer* look = lookObject ? lookObject->get<Renderer>() : nullptr;
  if (!base || !look) return;
  Game& g = game();
  const baseSide shown = shownSide(base->baseAlliance, local);
  // The whole material is replaced each frame, its colour included, so the tint has to be written
  // after this.
  if (const Material* material = base->lookAs(shown))
    look->material = *material;
  else if (const Renderer* disc = base->renderer())
    look->material = disc->material;

  const bool own = base->baseAlliance == local;
  // A base has one set of selection flags, and selectionSeat tells whose they are; without that
  // test another seat's selection would be tinted here too.
  const bool selected = own && base->selectionSeat == seat && (base->isHalfSelected || base->isDoubleSelected);
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  if (selected) tint.g = base->isDoubleSelected ? 0.0f : 0.5f;
  // One bit for each seat: seat 2 looks at the bit of value 4.
  if ((base->highlightSeats >> seat) & 1u) tint.a = pulse(g.clock().time());
  look->material.color = tint;

  show(base->selectedUnitBubble, selected);
  show(base->selectedUnitCounter, selected);
  if (selected) write(base->selectedUnitCounter, base->totalSelectedUnit);

  if (base->baseAlliance == baseSide::neutral) return;  // its counter is always up
  // The stamp is kept for each attacking side and set by resolvePostAttack(). An attack held off
  // at 10.0 s shows the garrison until just before 13.0 s; a stamp later than the clock shows
  // nothing.
  const float sinceGlance = g.clock().time() - base->glancedAt[static_cast<size_t>(troopSideOf(local))];
  const bool counted = own || (sinceGlance >= 0.0f && sinceGlance < kGlanceSeconds);
  show(base->populationCounter, counted);
  if (counted) write(base->populationCounter, base->baseCurrentPopulation);
}

void seatView::dressColumns(baseSide local) {
  game().findAllWithTag("Troop", columns_);
  for (Object* object : columns_) {
    const troopMover* column = object->get<troopMover>();
    Object* body = column ? column->troopBody.get() : nullptr;
    Renderer* look = body ? body->get<Renderer>() : nullptr;
    if (!look) continue;
    body->setPerScreen(true);
    look->material.color = bodyColourOf(troopSideOf(shownSide(baseSideOf(column->troopAlliance), local)));
  }
}

void seatView::placeRing(int seat) {
  Object* ring = ring_.get();
  if (!ring) return;
  Object* target = globalTouchManager::selectionOf(game(), seat).selectionCircleTarget.get();
  if (!target) {
    ring->setPosition({globalTouchManager::kRingParkX, globalTouchManager::kRingParkY, globalTouchManager::kRingParkZ});
    return;
  }
  ring->setPosition(target->position() - glm::vec3(0.0f, 0.05f, 0.35f));
  const glm::vec3 scale = target->localScale();
  // Only width and depth follow the base; the ring keeps its own height scale.
  ring->setLocalScale({scale.x * 1.3f, ring->localScale().y, scale.z * 0.6f});
}

}  // namespace outposts
