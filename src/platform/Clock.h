// Clock: game time. Owned by Game, advanced once at the start of each frame.
//
// The frame time is the real frame time clamped to 0.1 s and multiplied by the time scale;
// fixed steps of 0.02 s are taken from an accumulator of it, so at time scale 0 no fixed
// step runs and no timed wait advances. Inside a fixed step deltaTime() is the fixed step.
// All values are seconds.
#pragma once

#include <algorithm>
#include <cstdint>

namespace outposts {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxFrameTime = 0.1f;

  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // This frame's real length as the clock took it (clamped to kMaxFrameTime), in full
  // precision: what a recording keeps, so that playback's frame is this one to the bit.
  double realFrameTime() const { return unscaledDelta_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float time() const { return static_cast<float>(time_); }  // since the game started, scaled
  double preciseTime() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
  uint64_t frameCount() const { return frame_; }  // frames begun since the game started
  bool inFixedStep() const { return inFixedStep_; }
  const double* timeSource() const { return &time_; }  // for services that follow game time

  // --- The engine's own calls (Game::tick) ---
  void beginFrame(double realFrameTime) {
    unscaledDelta_ = std::clamp(realFrameTime, 0.0, static_cast<double>(kMaxFrameTime));
    delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
    time_ += delta_;
    unscaledTime_ += unscaledDelta_;
    fixedAccumulator_ += delta_;
    ++frame_;
  }
  // True when one more fixed step is due this frame; takes it from the accumulator.
  bool takeFixedStep() {
    // The epsilon keeps five 0.02 s steps in six 1/60 s frames despite rounding.
    if (fixedAccumulator_ + 1e-9 < static_cast<double>(kFixedDeltaTime)) return false;
    fixedAccumulator_ -= static_cast<double>(kFixedDeltaTime);
    return true;
  }
  void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }
  void markLevelLoad() { levelLoadTime_ = time_; }

 private:
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double levelLoadTime_ = 0.0;
  float timeScale_ = 1.0f;
  uint64_t frame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace outposts
