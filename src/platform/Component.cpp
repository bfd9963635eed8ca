/*
 * Hands timed steps to the game's one scheduler along with this component and its object; game_
 * must be set before a step is started or stopped.
 */
#include "platform/Component.h"

#include "platform/Game.h"

namespace outposts {

bool Component::isLive() const {
  return enabled_ && started_ && !object_->isRemoved() && object_->activeInHierarchy();
}

StepHandle Component::startStep(Step step) { return game_->steps().start(std::move(step), this, object_); }

void Component::stopStep(StepHandle handle) { game_->steps().stop(handle); }

void Component::stopAllSteps() { game_->steps().stopAll(this); }

}  // namespace outposts
