/*
 * Turns changes between two drawn frames into sounds, flashes and short-lived effects. start
 * records the bases; update then looks for changed owners, for vanished and new columns, and for
 * the selection, and animates last. The watching steps mostly set ages to 0, and animate advances
 * those ages and works out each look from stored rest values. Owners are refreshed before columns
 * because the arrival and launch steps look at sides.
 */
#include "effects/battleFeedback.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "battle/SeatPlayers.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "effects/DeleteParticles.h"
#include "effects/followTarget.h"
#include "effects/resetMaterialColor.h"
#include "platform/Audio.h"

namespace outposts {
namespace {

constexpr float kPi = 3.14159265f;
const Color kImpactFlash{1.0f, 1.0f, 0.85f, 0.8f};
const Color kAttackFlash{1.0f, 0.2f, 0.15f, 0.9f};

// The side of the columns that a side's bases send.
troopSide columnsOf(baseSide side) {
  switch (side) {
    case baseSide::enemy: return troopSide::enemy;
    case baseSide::outlander: return troopSide::outlander;
    default: return troopSide::player;
  }
}

TextMesh* counterText(const baseManager& base) {
  Object* counter = base.populationCounter.get();
  return counter ? counter->get<TextMesh>() : nullptr;
}

Object* flashOf(Object& base) {
  for (Object* child : base.children())
    if (child->name() == "baseFlash") return child;
  return nullptr;
}

// The selection this screen's player made.
const globalTouchManager::Selection& localSelection(Game& game) {
  // The player's seat keeps its selection in a shared object of its own; other seats index the
  // seats array.
  const int seat = localSeatOf(game);
  if (seat == kPlayerSeat) return game.shared<globalTouchManager::Shared>();
  return game.shared<globalTouchManager::SeatSelections>().seats[static_cast<size_t>(seat)];
}

}  // namespace

float battleFeedback::tickScaleAt(float t) {
  // Outside the bump the result is exactly 1, so the counter lands on its rest size. Inside it is
  // half a sine wave: t = 0.125 gives sin(pi / 2) = 1 and so 1.4.
  if (t <= 0.0f || t >= kTickSeconds) return 1.0f;
  return 1.0f + (kTickScale - 1.0f) * std::sin(kPi * t / kTickSeconds);
}

// The bases are gathered only here, with their current sides, so the opening ownership makes no
// sound.
void battleFeedback::start() {
  game().findAllWithTag("Base", scratch_);
  for (Object* b : scratch_) {
    const baseManager* base = b->get<baseManager>();
    if (!base) continue;
    SeenBase s;
    s.base = b;
    s.side = base->baseAlliance;
    if (const TextMesh* text = counterText(*base)) s.counterSize = text->characterSize;
    bases_.push_back(s);
  }
  // A missing ring still gets an entry, which keeps homeRest_ index for index with homeRings.
  for (ObjectRef& ring : homeRings) homeRest_.push_back(ring.get() ? ring.get()->localScale() : glm::vec3(1.0f));
}

void battleFeedback::update() {
  // Without drawn frames the remembered sides and columns are not updated either.
  if (!game().drawsFrames()) return;
  const baseSide own = sideOfSeat(localSeatOf(game()));
  watchBases(own);
  watchColumns(own);
  followSelection();
  animate(game().clock().deltaTime(), own);
}

// The pointer leads into bases_, which does not grow after start. Null means the object was not
// among the bases found there.
battleFeedback::SeenBase* battleFeedback::seen(const Object* base) {
  for (SeenBase& s : bases_)
    if (s.base.get() == base) return &s;
  return nullptr;
}

void battleFeedback::watchBases(baseSide own) {
  for (SeenBase& s : bases_) {
    const Object* b = s.base.get();
    const baseManager* base = b ? b->get<baseManager>() : nullptr;
    if (!base || base->baseAlliance == s.side) continue;
    if (base->baseAlliance == own) play("capture");
    else if (s.side == own) play("lost");
    // Stored even when neither side is this screen's, so each change is handled once.
    s.side = base->baseAlliance;
  }
}

void battleFeedback::watchColumns(baseSide own) {
  // The columns gone since the last frame: those that went near their target arrived.
  std::erase_if(columns_, [&](const SeenColumn& c) {
    // A column that is only switched off still exists and stays in the list; only a removed one is
    // tested for arrival.
    if (c.column.get()) return false;
    arrived(c, own);
    return true;
  });
  // Both lists run in creation order: one walk matches them, however many columns march.
  game().findAllWithTag("Troop", scratch_);
  // Fixed before the walk because launched() appends to columns_; the walk must stay within the
  // older, sorted part.
  const size_t known = columns_.size();
  size_t i = 0;
  for (Object* o : scratch_) {
    while (i < known && columns_[i].serial < o->serial()) ++i;  // not found this frame (switched off)
    // With serials 5, 7, 9 known and 5, 9, 12 found, 5 and 9 get new positions, 7 is passed over
    // and 12 counts as launched.
    if (i < known && columns_[i].serial == o->serial()) {
      columns_[i++].at = o->position();
      continue;
    }
    launched(*o, own);
  }
  // Restores the serial order that the next frame's walk relies on, as a column first seen late
  // may have a lower serial than known ones.
  if (columns_.size() > known)
    std::sort(columns_.begin(), columns_.end(), [](const SeenColumn& a, const SeenColumn& b) { return a.serial < b.serial; });
}

void battleFeedback::launched(Object& column, baseSide own) {
  const troopMover* mover = column.get<troopMover>();
  if (!mover) return;
  // The target, side and position are copied because arrived() needs them once the column's object
  // is gone.
  columns_.push_back({&column, column.serial(), mover->destination, mover->troopAlliance, column.position()});
  spawn(puffFx, column.position() + glm::vec3(0.0f, 0.1f, 0.0f), 1.8f);
  Object* target = mover->destination.get();
  const baseManager* base = target ? target->get<baseManager>() : nullptr;
  // From here on the column belongs to another side and marches on one of this screen's bases.
  if (!base || base->baseAlliance != own || mover->troopAlliance == columnsOf(own)) return;
  const float now = game().clock().time();
  // The sound has one gap for the whole screen, while the pulse below has one per base: two bases
  // attacked a second apart both pulse, but the alarm plays once.
  if (now - lastAlarm_ >= kAlarmGap) {
    lastAlarm_ = now;
    play("alarm");
  }
  if (SeenBase* s = seen(target); s && now - s->lastPulse >= kAlarmGap) {
    s->lastPulse = now;
    flash(*s, kAttackFlash, kPulseSeconds);
  }
}

void battleFeedback::arrived(const SeenColumn& column, baseSide own) {
  Object* target = column.destination.get();
  if (!target) return;
  // Measured from the last position seen, on the ground plane only: an offset of (1.2, 5, 0.9) is
  // 1.5 long and counts as arrived.
  const glm::vec3 d = target->position() - column.at;
  if (glm::length(glm::vec2(d.x, d.z)) > kArrivalReach) return;  // gone on the way: no arrival
  spawn(impactFx, column.at + glm::vec3(0.0f, 0.1f, 0.0f), 2.6f);
  SeenBase* s = seen(target);
  if (!s) return;
  s->tickAge = 0.0f;
  // s->side was refreshed earlier this frame, so a base already lost to this column gets the
  // impact colour, not the attack colour.
  const bool attack = s->side == own && column.side != columnsOf(own);
  flash(*s, attack ? kAttackFlash : kImpactFlash, kFlashSeconds);
}

void battleFeedback::followSelection() {
  Object* glow = selectionGlow.get();
  if (!glow) return;
  const globalTouchManager::Selection& selection = localSelection(game());
  Object* base = selection.selectionLevel > 0 ? selection.selectedBase.get() : nullptr;
  if (followTarget* follow = glow->get<followTarget>()) {
    follow->targetToFollow = base;
    // Placed here as well as by the follower's own update, whose turn this frame may have passed.
    if (base) glow->setPosition(base->position() + follow->offset);  // no frame at the last place
  }
  if (glow->activeSelf() != (base != nullptr)) glow->setActive(base != nullptr);
  if (base) {
    // Uses the base's world scale, so a base scaled to 2 gets a glow of 3.
    const float size = 1.5f * base->lossyScale().x;
    glow->setLocalScale({size, 1.0f, size});
  }
}

// A new flash replaces a running one, even a longer pulse. Its length also selects the shape in
// animate().
void battleFeedback::flash(SeenBase& s, Color colour, float seconds) {
  s.flashAge = 0.0f;
  s.flashLength = seconds;
  s.flashColour = colour;
}

void battleFeedback::animate(float dt, baseSide own) {
  for (SeenBase& s : bases_) {
    Object* b = s.base.get();
    if (!b) continue;
    if (s.tickAge >= 0.0f) {
      s.tickAge += dt;
      const baseManager* base = b->get<baseManager>();
      // Scaled from the rest size, not the current one, so a restarted tick cannot enlarge the
      // counter for good. The last step is past kTickSeconds and writes the rest size before the
      // tick is cleared.
      if (TextMesh* text = base ? counterText(*base) : nullptr) text->characterSize = s.counterSize * tickScaleAt(s.tickAge);
      if (s.tickAge >= kTickSeconds) s.tickAge = -1.0f;
    }
    if (s.flashAge < 0.0f) continue;
    Object* flashObject = flashOf(*b);
    Renderer* look = flashObject ? flashObject->get<Renderer>() : nullptr;
    // With nothing to draw on, the flash is cancelled.
    if (!look) {
      s.flashAge = -1.0f;
      continue;
    }
    s.flashAge += dt;
    if (s.flashAge >= s.flashLength) {
      s.flashAge = -1.0f;
      look->visible = false;
      if (auto* reset = flashObject->get<resetMaterialColor>()) reset->reset();
      continue;
    }
    // A pulse beats twice; a flash strikes at once and fades.
    const float p = s.flashAge / s.flashLength;
    // The length tells them apart: a pulse peaks at p = 0.25 and 0.75 and is dark at 0.5, while a
    // flash falls in a straight line from full strength.
    const float strength = s.flashLength > kFlashSeconds ? std::abs(std::sin(2.0f * kPi * p)) : 1.0f - p;
    look->visible = true;
    look->material.color = s.flashColour.withAlpha(s.flashColour.a * strength);
  }

  std::erase_if(effects_, [&](LiveEffect& e) {
    Object* o = e.object.get();
    // The effect's object has been removed, so only its record is left to drop.
    if (!o) return true;
    e.age += dt;
    const float p = std::min(1.0f, e.age / e.lifetime);
    // The square root makes growth fast at first: at a quarter of its life a puff that grows 1.8
    // times is already at 1.4, with 75% of its alpha left.
    o->setLocalScale(e.scale * (1.0f + (e.grows - 1.0f) * std::sqrt(p)));
    if (Renderer* look = o->get<Renderer>()) look->material.color.a = e.alpha * (1.0f - p);
    return false;
  });

  // Scales between 0.88 and 1.12 every 1.2 seconds; reading the common clock keeps all rings in
  // step.
  const float breath = 1.0f + 0.12f * std::sin(2.0f * kPi * game().clock().time() / 1.2f);
  for (size_t i = 0; i < homeRings.size() && i < homeRest_.size(); ++i) {
    Object* o = homeRings[i].get();
    if (!o) continue;
    const baseManager* base = o->parent() ? o->parent()->get<baseManager>() : nullptr;
    if (!base || base->baseAlliance != own) {
      game().remove(*o);  // taken already: no longer this screen's
      // The slot is emptied, not erased, because erasing would shift later rings away from their
      // rest scales.
      homeRings[i] = ObjectRef{};
      continue;
    }
    o->setLocalScale({homeRest_[i].x * breath, homeRest_[i].y, homeRest_[i].z * breath});
  }
}

// An empty prefab makes nothing. The starting scale and alpha are stored so that animate() can
// compute from them each frame; without a DeleteParticles the animation runs over one second.
void battleFeedback::spawn(const Prefab& fx, glm::vec3 at, float grows) {
  if (!fx) return;
  Object& o = game().instantiate(fx, at);
  o.setPerScreen(true);
  const Renderer* look = o.get<Renderer>();
  const DeleteParticles* removal = o.get<DeleteParticles>();
  effects_.push_back({&o, 0.0f, removal ? removal->lifetime : 1.0f, grows, o.localScale(),
                      look ? look->material.color.a : 1.0f});
}

void battleFeedback::play(const char* clip) {
  if (AudioSource* source = object().get<AudioSource>()) source->playOneShot(clip);
}

}  // namespace outposts
