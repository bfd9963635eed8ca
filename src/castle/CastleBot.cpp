#include "castle/CastleBot.h"

#include <array>

#include <glm/vec3.hpp>

#include "castle/CastleState.h"
#include "castle/CharacterManager.h"
#include "castle/Manager.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {

namespace {

// Sideways offsets along the castle's front, world units, taken in turn.
constexpr std::array<float, 5> kSpots{0.0f, -8.0f, 8.0f, -16.0f, 16.0f};

CharacterManager* roster(Game& game) {
  Object* manager = game.find("Manager");
  return manager ? manager->get<CharacterManager>() : nullptr;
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
  const ManagerState& state = game.shared<ManagerState>();
  if (!started_) {
    Object* start = game.find("Start button");
    if (!start || !start->activeInHierarchy()) {
      started_ = game.clock().timeScale() > 0.0f;
      return;
    }
    if (const auto* rect = start->get<UIRect>()) click(game, rect->screenRect().center());
    return;
  }
  if (!deploys_ || state.gameOver || state.victory) return;

  if (pendingPlace_) {
    click(game, *pendingPlace_);
    pendingPlace_.reset();
    if (chosen_ >= 0) ++bought_[static_cast<size_t>(chosen_)];
    ++ordered_;
    return;
  }
  const double now = game.clock().preciseTime();
  if (now < nextThink_) return;
  nextThink_ = now + static_cast<double>(thinkPeriod_);

  CharacterManager* manager = roster(game);
  if (!manager) return;
  if (bought_.size() != manager->troops.size()) bought_.assign(manager->troops.size(), 0);
  const int unit = chooseUnit(game);
  if (unit < 0) return;
  Object* button = manager->troops[static_cast<size_t>(unit)].button.get();
  if (!button || !button->activeInHierarchy()) return;
  const auto* rect = button->get<UIRect>();
  if (!rect) return;
  const std::optional<glm::vec2> place = groundPoint(game);
  if (!place) return;
  chosen_ = unit;
  pendingPlace_ = place;
  click(game, rect->screenRect().center());
}

int CastleBot::chooseUnit(Game& game) const {
  const CharacterManager* manager = roster(game);
  if (!manager) return -1;
  const int32_t gold = game.shared<CharacterState>().gold;
  int best = -1;
  double bestScore = -1.0;
  for (size_t i = 0; i < manager->troops.size(); ++i) {
    const int32_t price = manager->troops[i].troopCosts;
    if (price > gold || !manager->troops[i].deployableTroops) continue;
    const double score = static_cast<double>(price + 1) / static_cast<double>(1 + bought_[i]);
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::optional<glm::vec2> CastleBot::groundPoint(Game& game) {
  std::vector<Object*> parts = game.findAllWithTag("Player Castle");
  if (parts.empty()) return std::nullopt;
  glm::vec3 centre(0.0f);
  float front = parts.front()->position().z;
  for (const Object* part : parts) {
    centre += part->position();
    front = std::max(front, part->position().z);
  }
  centre /= static_cast<float>(parts.size());
  // The enemy castle lies towards +z unless the scene says otherwise.
  float towards = 1.0f;
  std::vector<Object*> enemy = game.findAllWithTag("Enemy Castle");
  if (!enemy.empty() && enemy.front()->position().z < centre.z) {
    towards = -1.0f;
    front = parts.front()->position().z;
    for (const Object* part : parts) front = std::min(front, part->position().z);
  }
  for (size_t tries = 0; tries < kSpots.size(); ++tries) {
    const float x = centre.x + kSpots[nextSpot_ % kSpots.size()];
    ++nextSpot_;
    const glm::vec3 world(x, 0.0f, front + towards * kFrontDistance);
    const std::optional<glm::vec2> screen = game.physics().worldToScreenPoint(world);
    if (!screen) continue;
    const std::optional<RaycastHit> hit = game.physics().raycastFromScreen(*screen);
    if (!hit || hit->object->tag() != "Battle ground" || game.ui().pointerOverElement(*screen)) continue;
    return screen;
  }
  return std::nullopt;
}

}  // namespace outposts
