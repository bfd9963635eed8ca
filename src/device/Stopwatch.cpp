/*
 * Keeps one start reading of SDL's performance counter; ticks since then, divided by the counter's
 * frequency, give seconds.
 */
#include "device/Stopwatch.h"

#include <SDL.h>

namespace outposts {

Stopwatch::Stopwatch() : start_(SDL_GetPerformanceCounter()) {}

void Stopwatch::restart() { start_ = SDL_GetPerformanceCounter(); }

double Stopwatch::seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace outposts
