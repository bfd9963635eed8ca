// ProcessAge: how long ago this process started, by the system's own record of its start
// (so the loading of the program and its libraries counts too), for the start-up time that
// `play --log` reports with the first frame shown.
//
// Plain function, any thread. Never a source of game time. Linux only: elsewhere, or when
// the system does not say, it returns a negative number.
#pragma once

namespace outposts {

// Seconds since the process started, to the system's clock tick (usually 1/100 s).
double processAgeSeconds();
// Seconds of CPU the process has used so far, all its threads (a software GL driver's
// too); unlike the age, it hardly grows when a busy machine keeps the process waiting.
double processCpuSeconds();

}  // namespace outposts
