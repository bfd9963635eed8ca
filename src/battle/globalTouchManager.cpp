#include "battle/globalTouchManager.h"

#include <optional>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/sceneGraph.h"
#include "platform/GroundView.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/TapPick.h"

namespace outposts {

namespace {

baseManager* baseOf(Object* object) {
  if (!object || object->tag() != "Base") return nullptr;
  return object->get<baseManager>();
}

}  // namespace

void globalTouchManager::awake() {
  auto& s = game().shared<Shared>();
  s.tapEnabled = true;
  game().findAllWithTag("Base", s.baseObjects);
  s.objectTapped = game().findWithTag("Deactivator");
}

void globalTouchManager::start() {
  auto& s = game().shared<Shared>();
  s.selectedBase = ObjectRef();
  s.selectionLevel = 0;
  s.selectionCircleTarget = ObjectRef();
}

void globalTouchManager::update() {
  if (!game().shared<gameManager::Shared>().GameIsFinished) startStep(touchManager());
}

Step globalTouchManager::touchManager() {
  Game& g = game();
  auto& s = g.shared<Shared>();

  if (!s.tapEnabled) co_return;
  // In battle the mouse taps as its button goes down.
  const std::optional<RaycastHit> hit = pickTap(g, TapMoment::Press);
  if (!hit || !hit->object) co_return;
  Object& tapped = *hit->object;
  s.objectTapped = &tapped;

  baseManager* target = baseOf(&tapped);
  if (target && !s.selectedBase && target->baseAlliance != baseSide::neutral) {
    g.log("Tapped base name: " + tapped.name() + " - " + prefFloatText(g.clock().time()));
    moveSelectionCircle(tapped);
  }
  if (tapped.tag() == "Deactivator") deactiveSelection(g);
  if (!target) co_return;

  Object* selected = s.selectedBase.get();
  const bool tappedIsPlayers = target->baseAlliance == baseSide::captured;
  if (tappedIsPlayers && !selected) {
    makeBaseHalfSelected();
    co_return;
  }
  if (tappedIsPlayers && selected == &tapped) {
    makeBaseFullSelected();
    co_return;
  }
  // Every order needs a selected base of the player's other than the tapped one.
  baseManager* sender = baseOf(selected);
  if (!sender || sender->baseAlliance != baseSide::captured || selected == &tapped) co_return;

  if (sender->baseAppliance == baseType::ground && !sceneGraph::checkPathBetweenBases(&tapped, selected)) {
    g.log("There is no way!");
    deactiveSelection(g);
    co_return;
  }
  sender->canCreateTroops = true;
  sender->orderSender = selected;
  sender->orderTarget = &tapped;
  co_await wait(kClearDelay);
  deactiveSelection(game());
}

void globalTouchManager::moveSelectionCircle(Object& base) {
  Object* ring = selectionCircle.get();
  if (!ring) return;
  placeRingUnder(game(), *ring, base);
  game().shared<Shared>().selectionCircleTarget = &base;
}

void globalTouchManager::placeRingUnder(Game& game, Object& ring, const Object& base) {
  const glm::quat turn = groundTurn(game);
  ring.setPosition(base.position() - turn * glm::vec3(0.0f, 0.05f, 0.35f));
  if (ring.rotation() != turn) ring.setRotation(turn);
  const glm::vec3 baseScale = base.localScale();
  ring.setLocalScale({baseScale.x * 1.3f, ring.localScale().y, baseScale.z * 0.6f});
}

void globalTouchManager::makeBaseHalfSelected() {
  auto& s = game().shared<Shared>();
  Object* tapped = s.objectTapped.get();
  baseManager* base = baseOf(tapped);
  if (!base) return;
  base->isHalfSelected = true;
  base->getTotalSelectedUnits();
  sceneGraph::highlightNeighbours(game(), tapped);
  s.selectedBase = tapped;
  s.selectionLevel = 1;
}

void globalTouchManager::makeBaseFullSelected() {
  auto& s = game().shared<Shared>();
  Object* tapped = s.objectTapped.get();
  baseManager* base = baseOf(tapped);
  if (!base) return;
  base->isDoubleSelected = true;
  base->getTotalSelectedUnits();
  sceneGraph::highlightNeighbours(game(), tapped);
  s.selectedBase = tapped;
  s.selectionLevel = 2;
}

void globalTouchManager::deactiveSelection(Game& game) {
  auto& s = game.shared<Shared>();
  for (Object* object : s.baseObjects) {
    if (auto* base = object ? object->get<baseManager>() : nullptr) {
      base->isHalfSelected = false;
      base->isDoubleSelected = false;
      base->isHighlighted = false;
    }
  }
  s.selectedBase = ObjectRef();
  s.selectionLevel = 0;
  if (Object* manager = game.findWithTag("GlobalTouchManager")) {
    if (auto* input = manager->get<globalTouchManager>()) {
      if (Object* ring = input->selectionCircle.get()) ring->setPosition({kRingParkX, kRingParkY, kRingParkZ});
    }
  }
  s.selectionCircleTarget = ObjectRef();
  game.log("Deselected all bases !");
}

}  // namespace outposts
