/*
 * Drains SDL's event queue once per call and turns it into a list of commands for the caller to
 * carry out; nothing is applied here. Keys go through keyCommand(), while left clicks are tested
 * against the bar rectangle the caller passes in, which must be in the same pixels as the frame
 * shown. Events that match nothing are taken off the queue and dropped.
 */
#include "device/ReplayControls.h"

#include <SDL.h>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "device/Window.h"

namespace outposts {

namespace {

// The key hints in ReplayOverlay.cpp spell out "10 s", so the two must change together.
constexpr double kSeekSeconds = 10.0;

// Fills `command` only when it returns true. The number keys double the speed each time, so 3
// means 4x and 4 means 8x.
bool keyCommand(SDL_Keycode key, ReplayControl& command) {
  using Kind = ReplayControl::Kind;
  switch (key) {
    case SDLK_SPACE: command.kind = Kind::Pause; return true;
    case SDLK_1: command = {Kind::Speed, 1}; return true;
    case SDLK_2: command = {Kind::Speed, 2}; return true;
    case SDLK_3: command = {Kind::Speed, 4}; return true;
    case SDLK_4: command = {Kind::Speed, 8}; return true;
    case SDLK_LEFT: command = {Kind::Seek, 1, -kSeekSeconds}; return true;
    case SDLK_RIGHT: command = {Kind::Seek, 1, kSeekSeconds}; return true;
    case SDLK_HOME: command.kind = Kind::Start; return true;
    case SDLK_ESCAPE: command.kind = Kind::Quit; return true;
    default: return false;
  }
}

}  // namespace

std::vector<ReplayControl> ReplayControls::pump(const ReplayBar& bar) {
  std::vector<ReplayControl> commands;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ReplayControl command;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      commands.push_back({ReplayControl::Kind::Quit});
    } else if (event.type == SDL_KEYDOWN && !event.key.repeat && keyCommand(event.key.keysym.sym, command)) {
      commands.push_back(command);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
      // SDL gives window points; the bar is in pixels.
      const glm::vec2 scale = glm::vec2(window_.sizeInPixels()) / glm::max(glm::vec2(window_.sizeInPoints()), 1.0f);
      const float x = static_cast<float>(event.button.x) * scale.x, y = static_cast<float>(event.button.y) * scale.y;
      const float slack = (bar.y1 - bar.y0);  // a thin bar is hard to hit: its height again each way
      // The slack is vertical only, so the fraction stays within 0 to 1: x = 400 on a bar from 16
      // to 784 gives 384 / 768 = 0.5. The last test rejects an empty bar, such as a default
      // ReplayBar, before the division.
      if (x >= bar.x0 && x <= bar.x1 && y >= bar.y0 - slack && y <= bar.y1 + slack && bar.x1 > bar.x0)
        commands.push_back({ReplayControl::Kind::SeekTo, 1, 0.0, (x - bar.x0) / (bar.x1 - bar.x0)});
    }
  }
  return commands;
}

}  // namespace outposts
