// ReplayControls: the keys and clicks of the replay window, read from the window's events
// and kept from the game: a replay is played by its recording alone, so nothing the viewer
// does reaches the game's Input. Space pauses, 1 to 4 choose 1x, 2x, 4x and 8x, left and
// right seek ten seconds, Home goes to the battle's start, Escape (or closing the window)
// quits, and a click on the progress bar seeks there.
//
// Owned by the replay window's run; pump() once per shown frame, on the window's thread.
#pragma once

#include <vector>

namespace outposts {

class Window;

struct ReplayControl {
  enum class Kind { Pause, Speed, Seek, SeekTo, Start, Quit };
  Kind kind = Kind::Quit;
  int speed = 1;           // Speed: 1, 2, 4 or 8
  double seconds = 0.0;    // Seek: by this many seconds (negative: back)
  double fraction = 0.0;   // SeekTo: 0 the battle's start, 1 its end
};

// Where the progress bar is, in window pixels from the top-left (ReplayOverlay draws it).
struct ReplayBar {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ReplayControls {
 public:
  explicit ReplayControls(Window& window) : window_(window) {}
  // Every event waiting, as commands in their order.
  std::vector<ReplayControl> pump(const ReplayBar& bar);

 private:
  Window& window_;
};

}  // namespace outposts
