/*
 * Measures the time between calls with SDL's performance counter, after sleeping off what is left
 * of a least frame length.
 */
#include "device/FrameClock.h"

#include <SDL.h>

namespace outposts {

double FrameClock::nextFrame(double leastSeconds) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  if (!started_) {
    started_ = true;
    last_ = SDL_GetPerformanceCounter();
    return kFrameSeconds;
  }
  if (leastSeconds > 0.0) {
    // With 1/60 s asked for and 10 ms gone, 6.67 ms are left and the sleep is 6 ms; a late frame
    // gives a negative rest and no sleep.
    const double rest = leastSeconds - static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency;
    // SDL_Delay takes whole milliseconds; rounding down never makes a frame late.
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
  }
  // Read again after the sleep, so that the time slept counts towards this frame.
  const uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - last_) / frequency;
  last_ = now;
  return seconds;
}

}  // namespace outposts
