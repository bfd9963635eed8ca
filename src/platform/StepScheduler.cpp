#include "platform/StepScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

namespace {
// Float waits such as wait(1.0f / 60) must end in the frame a person would expect, not one
// frame late because of rounding in the sum of frame times.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Step::Handle handle) const {
  auto& p = handle.promise();
  p.scheduler->suspend(p.slot, seconds, false);
}

void NextFrame::await_suspend(Step::Handle handle) const {
  auto& p = handle.promise();
  p.scheduler->suspend(p.slot, 0.0f, true);
}

StepScheduler::~StepScheduler() { clear(); }

StepHandle StepScheduler::start(Step step, const Component* owner, const Object* object) {
  Step::Handle handle = step.release();
  if (!handle) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.handle = handle;
  s.owner = owner;
  s.object = object;
  s.generation++;
  s.live = true;
  s.running = false;
  s.cancelled = false;
  handle.promise().scheduler = this;
  handle.promise().slot = slot;
  StepHandle result{slot, s.generation};
  resume(slot);
  return result;
}

void StepScheduler::resume(uint32_t slot) {
  // The slot vector may grow while the step runs (it can start other steps): index anew.
  slots_[slot].running = true;
  Step::Handle handle = slots_[slot].handle;
  handle.resume();
  Slot& s = slots_[slot];
  s.running = false;
  std::exception_ptr error = handle.promise().error;
  if (handle.done() || s.cancelled) release(slot);
  if (error) std::rethrow_exception(error);
}

void StepScheduler::suspend(uint32_t slot, float seconds, bool nextFrameOnly) {
  Slot& s = slots_[slot];
  if (s.cancelled) return;  // ended while it ran; resume() releases it
  waiting_.push_back(Waiting{slot, s.generation, now_ + static_cast<double>(seconds), frame_,
                             nextFrameOnly});
}

bool StepScheduler::isDue(const Waiting& w) const {
  if (frame_ <= w.frame) return false;
  return w.nextFrameOnly || now_ + kWaitEpsilon >= w.until;
}

void StepScheduler::resumeDue() {
  const size_t count = waiting_.size();
  size_t kept = 0;
  // Entries appended while steps resume (new waits) lie beyond `count` and wait for a
  // later frame; the compaction below keeps them after the old ones, in order.
  for (size_t i = 0; i < count; ++i) {
    Waiting w = waiting_[i];
    const Slot& s = slots_[w.slot];
    bool stale = !s.live || s.generation != w.generation;
    if (stale) continue;
    if (isDue(w)) {
      resume(w.slot);
      continue;
    }
    waiting_[kept++] = w;
  }
  waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept),
                 waiting_.begin() + static_cast<std::ptrdiff_t>(count));
}

void StepScheduler::cancel(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.live) return;
  if (s.running) {
    s.cancelled = true;  // a step that stops itself ends when it next suspends
    return;
  }
  release(slot);
}

void StepScheduler::release(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.live) return;
  Step::Handle handle = s.handle;
  s.live = false;
  s.cancelled = false;
  s.handle = {};
  s.owner = nullptr;
  s.object = nullptr;
  free_.push_back(slot);
  handle.destroy();  // may run destructors that start or stop other steps
}

void StepScheduler::stop(StepHandle handle) {
  if (handle.slot >= slots_.size()) return;
  const Slot& s = slots_[handle.slot];
  if (s.live && s.generation == handle.generation) cancel(handle.slot);
}

void StepScheduler::stopAll(const Component* owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].owner == owner) cancel(i);
}

void StepScheduler::endStepsOfRemoved() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].object->isRemoved()) cancel(i);
}

void StepScheduler::clear() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) cancel(i);
  waiting_.clear();
}

size_t StepScheduler::waitingCount() const {
  return static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
    return slots_[w.slot].live && slots_[w.slot].generation == w.generation;
  }));
}

}  // namespace outposts
