// MatchTiming: the input delay of a match and what it is chosen from.
//
// Every peer plays 60 frames a second. A command is stamped for a frame `delay` frames
// after the one its peer plays, so that it reaches the room, and the room's closed frame
// reaches every peer, before any peer gets there: the delay must cover the longest round
// trip between the room and a peer. The room measures round trips (Ping, Pong) each
// second and announces a new delay with the frame it takes effect at. Plain functions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace outposts {

inline constexpr double kMatchFrameMs = 1000.0 / 60.0;
inline constexpr uint32_t kLeastDelay = 2;   // frames: a command is never for the very next frame
inline constexpr uint32_t kMostDelay = 30;   // half a second; a slower link stalls instead
inline constexpr uint32_t kStartDelay = 3;   // before a round trip has been measured

// The frames that cover a round trip of `roundTripMs`, with one frame to spare.
inline uint32_t inputDelayFor(double roundTripMs) {
  const double frames = std::ceil(std::max(0.0, roundTripMs) / kMatchFrameMs) + 1.0;
  return static_cast<uint32_t>(std::clamp(frames, static_cast<double>(kLeastDelay), static_cast<double>(kMostDelay)));
}

}  // namespace outposts
