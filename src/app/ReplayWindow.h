// The replay window: a replay shown as it was played, from its battle's first frame (the
// frames of the session before it are played unseen, at full speed), with the device's
// controls over it (ReplayControls, ReplayOverlay): pause, 1x, 2x, 4x and 8x, and seeking.
// A seek forward plays on unseen to the frame asked; a seek back plays the replay again
// from its first frame, unseen, to there. At the end the last frame stays until Escape.
//
// The game in the window is played by the replay alone: the viewer's keys and clicks never
// reach it and it draws only when a frame is shown, so every digest is checked as headless
// (whether a sound plays is the game's own count, with a sound device or without). Its
// sounds and music are heard as the battle played them, muted while frames are played
// unseen (a seek) and while paused. A replay watched over the game that asked for it
// (watchReplayIn) borrows that game's sound device: the game's own sound is set aside
// while the replay plays and comes back as it was when the viewer leaves.
// One window for the whole run; each replay from the start is a new Session.
#pragma once

#include <iosfwd>

namespace outposts {

struct Replay;
struct ReplayOptions;

// Exit status: 0 watched (or quit) with every digest met so far equal; 1 at a frame whose
// digest differs (said on `err`) or without a display; 2 a replay this game cannot play.
int runReplayWindow(const ReplayOptions& options, const Replay& replay, std::ostream& out, std::ostream& err);

class Window;

class SdlAudio;

// The same in a window already open (the game's own, for the results panel's Watch
// replay): Escape, or closing the window, leaves the view; the window stays as it is.
// The replay is heard through `audio`, the game's device (null: seen only).
int watchReplayIn(Window& window, SdlAudio* audio, const ReplayOptions& options, const Replay& replay,
                  std::ostream& err);

}  // namespace outposts
