// EventPump: turns SDL's events into the engine's Input, screen size and quit request.
//
// Owned by the runner, used on the window's thread once per frame, after
// Input::beginFrame() and before Game::tick(). Positions come from SDL in window points
// with y downwards (touches as fractions of the window); the engine wants pixels from the
// bottom-left corner, so every position is scaled by pixels per point and flipped.
//
// The screen is measured again whenever it may have changed — the window resized, full
// screen entered or left, the window moved to another display, the phone turned — and the
// game's screen set at once, so the frame about to run lays out for it (Game's screen
// stage). F11 and Alt+Return ask the runner to switch full screen; the game never sees them.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "platform/Input.h"

union SDL_Event;

namespace outposts {

class Game;

// The window's size in both units, as the pump needs it to map positions, and the
// interface's density.
struct ScreenMetrics {
  glm::ivec2 points{1280, 720};
  glm::ivec2 pixels{1280, 720};
  float density = 0.0f;  // the game's dpiScale; 0: the window's pixels per point
};

// The engine's key for an SDL key code (SDL_Keycode); Key::Unknown for keys the game does
// not know. A phone's back key (SDLK_AC_BACK) is Escape.
Key keyFromSdl(int sdlKeycode);

class EventPump {
 public:
  // `measure` tells the window's current size; the pump asks at start and after each
  // resize. The game's screen size is set from it at once.
  EventPump(Game& game, std::function<ScreenMetrics()> measure);

  // Handles every waiting SDL event. False when the player closed the window (or the
  // system asked the game to quit): the runner then ends the loop.
  bool pump();
  // One event; the same as pump() does for each. False on a quit.
  bool handle(const SDL_Event& event);

  const ScreenMetrics& metrics() const { return metrics_; }
  // Called at F11 and at Alt+Return (key down); without one those keys do nothing.
  void setFullscreenToggle(std::function<void()> toggle) { toggleFullscreen_ = std::move(toggle); }
  // Called when the window may have lost what it showed (uncovered, shown or restored again).
  void setExposedHandler(std::function<void()> exposed) { exposed_ = std::move(exposed); }

 private:
  bool fullscreenKey(const SDL_Event& event);
  void remeasure();
  glm::vec2 fromWindowPoint(float x, float y) const;    // window points, y down
  glm::vec2 fromFraction(float x, float y) const;       // 0..1 of the window, y down

  Game& game_;
  std::function<ScreenMetrics()> measure_;
  ScreenMetrics metrics_;
  std::function<void()> toggleFullscreen_;
  std::function<void()> exposed_;
  bool returnTaken_ = false;  // Alt+Return went down: its release is not the game's either
};

}  // namespace outposts
