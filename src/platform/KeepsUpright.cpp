/*
 * Works out each turned pose from the rest pose noted in start(), so turns replace one another
 * instead of adding up.
 */
#include "platform/KeepsUpright.h"

#include "platform/Game.h"
#include "platform/GroundView.h"

namespace outposts {

void KeepsUpright::start() {
  restRotation_ = object().localRotation();
  restPlace_ = object().localPosition();
  started_ = true;
  apply(groundTurn(game()));
}

void KeepsUpright::turnAll(Game& game, const glm::quat& turn) {
  for (const auto& o : game.objects())
    if (KeepsUpright* k = o->get<KeepsUpright>(); k && k->started_) k->apply(turn);
}

void KeepsUpright::apply(const glm::quat& turn) {
  // applied_ starts as the identity, so an unturned view writes nothing here.
  if (turn == applied_) return;
  applied_ = turn;
  object().setLocalRotation(turn * restRotation_);
  if (turnsPlace) object().setLocalPosition(turn * restPlace_);
}

}  // namespace outposts
