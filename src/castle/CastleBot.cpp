#include "castle/CastleBot.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "castle/CastleState.h"
#include "castle/CastleUi.h"
#include "castle/CharacterManager.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {

namespace {

// A group stands in a row across its line, this far apart (world units), each a little off
// the row: far enough that a unit just placed never takes the click meant for the next.
constexpr float kRowGap = 1.6f;
constexpr float kRowJitter = 0.5f;
// Where an interface element covers a unit's place on the screen, the unit goes up to this
// many steps of this many world units further towards the enemy.
constexpr int kForwardSteps = 4;
constexpr float kForwardStep = 3.0f;
// A row that leaves the placement zone is moved into it, this far inside its edges (metres).
constexpr float kZoneMargin = 0.5f;
// Pages of a tutorial looked for, by their buttons "Tutorial next button 1", "2", ...
constexpr int kTutorialPagesMax = 16;

CharacterManager* roster(Game& game) {
  Object* manager = game.find("Manager");
  return manager ? manager->get<CharacterManager>() : nullptr;
}

// Damage × lives bought by one gold, squared in the price: in a fight of many against
// many, a side's strength grows with the square of its numbers.
double worth(float damage, float lives, int32_t price) {
  const double p = std::max<double>(1.0, static_cast<double>(price));
  return static_cast<double>(damage) * static_cast<double>(lives) / (p * p);
}

// The player's castle as the bot sees it: where its parts stand and which way the enemy is.
struct Front {
  float z = 0.0f;        // the front line of the parts, towards the enemy
  float towards = 1.0f;  // +1 when the enemy castle lies towards +z
  float minX = 0.0f, maxX = 0.0f;
};

std::optional<Front> playerFront(Game& game, const std::vector<Object*>& parts) {
  if (parts.empty()) return std::nullopt;
  Front f;
  float centreZ = 0.0f;
  f.minX = f.maxX = parts.front()->position().x;
  for (const Object* part : parts) {
    centreZ += part->position().z;
    f.minX = std::min(f.minX, part->position().x);
    f.maxX = std::max(f.maxX, part->position().x);
  }
  centreZ /= static_cast<float>(parts.size());
  const std::vector<Object*> enemy = game.findAllWithTag("Enemy Castle");
  if (!enemy.empty() && enemy.front()->position().z < centreZ) f.towards = -1.0f;
  f.z = parts.front()->position().z;
  for (const Object* part : parts)
    f.z = f.towards > 0.0f ? std::max(f.z, part->position().z) : std::min(f.z, part->position().z);
  return f;
}

// The enemy nearest to any part of the player's castle, and how near it is.
std::pair<Object*, float> nearestThreat(const std::vector<Object*>& enemies, const std::vector<Object*>& parts) {
  Object* threat = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (Object* enemy : enemies)
    for (const Object* part : parts) {
      const float d = glm::distance(enemy->position(), part->position());
      if (d < best) {
        best = d;
        threat = enemy;
      }
    }
  return {threat, best};
}

}  // namespace

void CastleBot::click(Game& game, glm::vec2 point) {
  Input& input = game.input();
  input.mouseMoved(point);
  input.mouseButtonDown(MouseButton::Primary);
  buttonHeld_ = true;
  ++clicks_;
}

void CastleBot::beforeFrame(Game& game) {
  if (buttonHeld_) {
    game.input().mouseButtonUp(MouseButton::Primary);
    buttonHeld_ = false;
    return;
  }
  if (!started_) {
    startBattle(game);
    return;
  }
  if (!seeded_) {
    // A copy of the game's source: the bot's draws follow the seed but take none from the game.
    Random copy = game.random();
    const uint64_t high = copy.nextBits();
    rng_.reseed((high << 32) ^ copy.nextBits());
    seeded_ = true;
  }
  const ManagerState& state = game.shared<ManagerState>();
  if (!deploys_ || state.gameOver || state.victory) return;

  if (!pending_.empty()) {
    const Click next = pending_.front();
    pending_.pop_front();
    click(game, next.point);
    if (next.kind == ClickKind::Unit) ++ordered_;
    if (next.kind == ClickKind::Bomb) ++bombs_;
    return;
  }
  const double now = game.clock().preciseTime();
  if (now < nextThink_) return;
  nextThink_ = now + static_cast<double>(thinkPeriod_);
  if (CharacterManager* manager = roster(game)) think(game, *manager);
}

void CastleBot::startBattle(Game& game) {
  // A tutorial stands over the start panel: its pages are turned first, and its last
  // button starts the battle.
  if (const std::optional<glm::vec2> page = tutorialButton(game)) {
    click(game, *page);
    return;
  }
  Object* start = game.find("Start button");
  if (!start || !start->activeInHierarchy()) {
    started_ = game.clock().timeScale() > 0.0f;
    return;
  }
  if (const auto* rect = start->get<UIRect>()) click(game, rect->screenRect().center());
}

void CastleBot::think(Game& game, CharacterManager& manager) {
  if (planBomb(game, manager)) return;
  planGroup(game, manager);
}

std::optional<glm::vec2> CastleBot::buttonCentre(const Object* button) const {
  if (!button || !button->activeInHierarchy()) return std::nullopt;
  const auto* rect = button->get<UIRect>();
  if (!rect) return std::nullopt;
  return rect->screenRect().center();
}

std::optional<glm::vec2> CastleBot::tutorialButton(Game& game) const {
  for (int page = 1; page <= kTutorialPagesMax; ++page)
    if (const std::optional<glm::vec2> centre = buttonCentre(game.find("Tutorial next button " + std::to_string(page))))
      return centre;
  return std::nullopt;
}

bool CastleBot::planBomb(Game& game, CharacterManager& manager) {
  if (manager.bombProgress < 1.0f) return false;
  const std::optional<glm::vec2> button = buttonCentre(manager.bombButton.get());
  if (!button) return false;
  const std::vector<Object*> enemies = game.findAllWithTag("Enemy");
  const float reach = manager.BombRange * 0.5f;
  // The enemy with the most others within the bomb's reach of it.
  int bestCount = 0;
  glm::vec3 at(0.0f);
  for (const Object* centre : enemies) {
    int count = 0;
    for (const Object* other : enemies)
      if (glm::distance(centre->position(), other->position()) <= reach) ++count;
    if (count > bestCount) {
      bestCount = count;
      at = centre->position();
    }
  }
  if (bestCount < kBombMinEnemies) return false;
  const std::optional<glm::vec2> ground = groundPoint(game, at, false);
  if (!ground) return false;
  pending_.push_back({*button, ClickKind::Plain});
  pending_.push_back({*ground, ClickKind::Bomb});
  return true;
}

std::vector<CastleBot::Offer> CastleBot::readOffers(const CharacterManager& manager) const {
  std::vector<Offer> offers;
  for (size_t i = 0; i < manager.troops.size(); ++i) {
    const UIText* text = castleUi::childElement<UIText>(manager.troops[i].button);
    if (!text) continue;
    Offer offer;
    offer.index = static_cast<int>(i);
    int price = 0;
    if (std::sscanf(text->text.c_str(), "Price: %d Damage: %f Lives: %f", &price, &offer.damage, &offer.lives) != 3)
      continue;
    offer.price = price;
    offers.push_back(offer);
  }
  return offers;
}

void CastleBot::planGroup(Game& game, CharacterManager& manager) {
  const std::vector<Offer> offers = readOffers(manager);
  if (offers.empty()) return;
  const int32_t gold = game.shared<CharacterState>().gold;
  const std::vector<Object*> parts = game.findAllWithTag("Player Castle");
  const std::vector<Object*> enemies = game.findAllWithTag("Enemy");
  const bool emergency = nearestThreat(enemies, parts).second < kDangerDistance;

  // The best unit overall, or in an emergency the best one the gold pays for now.
  const Offer* best = nullptr;
  for (const Offer& offer : offers) {
    if (emergency && offer.price > gold) continue;
    if (!best || worth(offer.damage, offer.lives, offer.price) > worth(best->damage, best->lives, best->price))
      best = &offer;
  }
  if (!best) return;
  const int32_t price = std::max<int32_t>(1, best->price);
  const int affordable = static_cast<int>(gold / price);
  const int count = emergency ? std::min(affordable, kGroupMax) : (affordable >= groupSize_ ? groupSize_ : 0);
  if (count <= 0) return;

  const std::optional<glm::vec2> button =
      buttonCentre(manager.troops[static_cast<size_t>(best->index)].button.get());
  const std::optional<glm::vec4> where = spot(game);
  if (!button || !where) return;
  const std::vector<glm::vec2> grounds = rowClicks(game, manager, *where, count);
  if (grounds.empty()) return;
  pending_.push_back({*button, ClickKind::Plain});
  for (const glm::vec2 g : grounds) pending_.push_back({g, ClickKind::Unit});
  groupSize_ = rng_.range(kGroupMin, kGroupMax + 1);
}

std::vector<glm::vec2> CastleBot::rowClicks(Game& game, const CharacterManager& manager, glm::vec4 where,
                                            int count) {
  std::vector<glm::vec2> grounds;
  const PlacementZone& zone = manager.placementZone;
  // Inside the zone by a margin, so that a click on its edge is not lost to rounding; the
  // whole ground's zone is endless and moves nothing.
  auto intoZone = [&zone](glm::vec3 p) {
    const float marginX = std::min(kZoneMargin, 0.5f * (zone.max.x - zone.min.x));
    const float marginZ = std::min(kZoneMargin, 0.5f * (zone.max.y - zone.min.y));
    return glm::vec3(std::clamp(p.x, zone.min.x + marginX, zone.max.x - marginX), p.y,
                     std::clamp(p.z, zone.min.y + marginZ, zone.max.y - marginZ));
  };
  for (int i = 0; i < count; ++i) {
    const float across = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kRowGap;
    const glm::vec3 offset(across + rng_.range(-0.2f, 0.2f), 0.0f, rng_.range(-kRowJitter, kRowJitter));
    // Where the interface covers the spot, a few steps further towards the enemy.
    for (int step = 0; step < kForwardSteps; ++step) {
      const glm::vec3 forward(0.0f, 0.0f, where.w * kForwardStep * static_cast<float>(step));
      if (const std::optional<glm::vec2> ground = groundPoint(game, intoZone(glm::vec3(where) + offset + forward), true)) {
        grounds.push_back(*ground);
        break;
      }
    }
  }
  return grounds;
}

std::optional<glm::vec4> CastleBot::spot(Game& game) {
  const std::vector<Object*> parts = game.findAllWithTag("Player Castle");
  const std::optional<Front> front = playerFront(game, parts);
  if (!front) return std::nullopt;
  float x = 0.5f * (front->minX + front->maxX);
  const std::vector<Object*> enemies = game.findAllWithTag("Enemy");
  if (Object* threat = nearestThreat(enemies, parts).first) {
    x = threat->position().x;
  } else {
    // The field is clear: the line of one of the points the enemies come from.
    const std::vector<Object*> spawns = game.findAllWithTag("Enemy spawn position");
    if (!spawns.empty())
      x = spawns[static_cast<size_t>(rng_.range(0, static_cast<int32_t>(spawns.size())))]->position().x;
  }
  x = std::clamp(x, front->minX, front->maxX);
  return glm::vec4(x, 0.0f, front->z + front->towards * kFrontDistance, front->towards);
}

std::optional<glm::vec2> CastleBot::groundPoint(Game& game, glm::vec3 world, bool groundOnly) const {
  const std::optional<glm::vec2> screen = game.physics().worldToScreenPoint(world);
  if (!screen || game.ui().pointerOverElement(*screen)) return std::nullopt;
  const std::optional<RaycastHit> hit = game.physics().raycastFromScreen(*screen);
  if (!hit || !hit->object || (groundOnly && hit->object->tag() != "Battle ground")) return std::nullopt;
  return screen;
}

}  // namespace outposts
