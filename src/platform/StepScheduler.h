// StepScheduler: keeps every started timed step (see Step.h) until it ends.
//
// Owned by Game. Steps resume in Game's frame stage "timed steps", after every `update`,
// in the order in which they began waiting; a step that waits again during that stage
// waits for a later frame. Removing an object ends the steps of its components.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Step.h"

namespace outposts {

class Component;
class Object;

// Names one started step, to stop it before it ends. Stays safe after the step ended.
struct StepHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
};

class StepScheduler {
 public:
  StepScheduler() = default;
  StepScheduler(const StepScheduler&) = delete;
  StepScheduler& operator=(const StepScheduler&) = delete;
  ~StepScheduler();

  // Takes the step, runs it at once up to its first wait, and keeps it until it ends.
  StepHandle start(Step step, const Component* owner, const Object* object);
  void stop(StepHandle handle);         // ends the step if it is still running
  void stopAll(const Component* owner);  // ends every step of the component
  void endStepsOfRemoved();             // ends the steps whose object is marked removed
  void clear();                         // ends every step (scene change, shutdown)

  // The clock of the frame under way: waits started now count from `now`.
  void setClock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }
  // Resumes every step whose wait has ended by `now_` in a frame after it began waiting.
  void resumeDue();

  size_t liveCount() const { return slots_.size() - free_.size(); }
  size_t waitingCount() const;

  // Called by the awaiters of Step.h when a step suspends.
  void suspend(uint32_t slot, float seconds, bool nextFrameOnly);

 private:
  struct Slot {
    Step::Handle handle;
    const Component* owner = nullptr;
    const Object* object = nullptr;
    uint32_t generation = 0;
    bool live = false;
    bool running = false;
    bool cancelled = false;
  };
  struct Waiting {
    uint32_t slot;
    uint32_t generation;
    double until;
    uint64_t frame;
    bool nextFrameOnly;
  };

  void resume(uint32_t slot);
  void cancel(uint32_t slot);
  void release(uint32_t slot);
  bool isDue(const Waiting& w) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Waiting> waiting_;
  double now_ = 0.0;
  uint64_t frame_ = 0;
};

}  // namespace outposts
