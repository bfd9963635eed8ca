// Step: a timed step, a routine of a component that runs in stages separated by waits.
//
// A component method returns Step and waits with `co_await wait(seconds)` (game time: it
// slows with the time scale and stands still at time scale 0) or `co_await nextFrame()`.
// Component::startStep() runs the step at once up to its first wait; the StepScheduler,
// owned by Game, resumes it in the frame stage after every `update`, in the order in which
// the steps began waiting. A step ends when it returns or when its owner's object is removed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace outposts {

class StepScheduler;

class [[nodiscard]] Step {
 public:
  struct promise_type {
    StepScheduler* scheduler = nullptr;  // set by the scheduler before the first resume
    uint32_t slot = 0;
    std::exception_ptr error;

    Step get_return_object() { return Step(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Step(Step&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Step& operator=(Step&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  ~Step() { reset(); }

  // Hands the coroutine over to its new owner (the scheduler).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Step(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaited by `co_await wait(s)`: resumes in the first later frame whose game time has
// reached the moment of waiting plus s.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle handle) const;
  void await_resume() const noexcept {}
};

// Awaited by `co_await nextFrame()`: resumes in the next frame, whatever the time scale.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle handle) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace outposts
