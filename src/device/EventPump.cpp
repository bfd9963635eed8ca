/*
 * Drains SDL's event queue and hands each event on as an input call, a new screen size or a
 * request to quit. handle() sorts one event at a time and asks fullscreenKey() before it
 * translates a key, so a key taken there never reaches the game. Pointer positions go through
 * fromWindowPoint() and finger positions through fromFraction(). Both read metrics_, which
 * remeasure() refreshes along with the game's screen, so the two always agree on the window's
 * size.
 */
#include "device/EventPump.h"

#include <SDL.h>

#include <optional>

#include "platform/Game.h"

namespace outposts {

// The three ranges are mapped by offset, so Key must list its letters, digits and function keys
// without gaps, in SDL's order: SDLK_c is SDLK_a + 2 and gives Key::A + 2.
Key keyFromSdl(int code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_KP_PERIOD: return Key::Period;
    case SDLK_COLON: return Key::Colon;
    // SDL names a key by what it types without Shift, so on a US layout the colon key arrives as a
    // semicolon.
    case SDLK_SEMICOLON: return Key::Colon;
    default: return Key::Unknown;
  }
}

namespace {

// Buttons beyond these three give nullopt, and handle() then drops the event.
std::optional<MouseButton> buttonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Primary;
    case SDL_BUTTON_RIGHT: return MouseButton::Secondary;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// Measures at once, so that the screen is set before the first event or frame needs it.
EventPump::EventPump(Game& game, std::function<ScreenMetrics()> measure)
    : game_(game), measure_(std::move(measure)) {
  remeasure();
}

void EventPump::remeasure() {
  // Without a measure function the sizes held so far stay, at first ScreenMetrics' defaults.
  if (measure_) metrics_ = measure_();
  Screen& screen = game_.screen();
  screen.width = metrics_.pixels.x;
  screen.height = metrics_.pixels.y;
  // With no density given, 2560 pixels across 1280 points give a scale of 2; a width of 0 points
  // gives 1 rather than a division by zero.
  if (metrics_.density > 0.0f)
    screen.dpiScale = metrics_.density;
  else
    screen.dpiScale = metrics_.points.x > 0
                          ? static_cast<float>(metrics_.pixels.x) / static_cast<float>(metrics_.points.x)
                          : 1.0f;
}

// F11, or Return with an Alt key held: the full-screen switch, kept from the game's keys.
bool EventPump::fullscreenKey(const SDL_Event& event) {
  // True means the event is used up. Repeats of a held key are taken too but do not switch again,
  // or the window would flip for as long as the key is down.
  const SDL_Keycode code = event.key.keysym.sym;
  const bool down = event.type == SDL_KEYDOWN;
  if (code == SDLK_F11) {
    if (down && !event.key.repeat && toggleFullscreen_) toggleFullscreen_();
    return true;
  }
  if (code != SDLK_RETURN) return false;
  if (down && (event.key.keysym.mod & KMOD_ALT)) {
    if (!event.key.repeat && toggleFullscreen_) toggleFullscreen_();
    // Alt may be let go before Return, so the release cannot be told by its modifiers. Without
    // this flag the game would get the release of a key it never saw pressed.
    returnTaken_ = true;
    return true;
  }
  if (!down && returnTaken_) {
    returnTaken_ = false;
    return true;
  }
  return false;
}

// In a window of 1280x720 points and 2560x1440 pixels, the point (100, 50) becomes (200, 1440 -
// 100) = (200, 1340).
glm::vec2 EventPump::fromWindowPoint(float x, float y) const {
  glm::vec2 scale{1.0f};
  if (metrics_.points.x > 0 && metrics_.points.y > 0)
    scale = glm::vec2(metrics_.pixels) / glm::vec2(metrics_.points);
  return {x * scale.x, static_cast<float>(metrics_.pixels.y) - y * scale.y};
}

// In 1280x720 pixels, the fraction (0.25, 0.25) becomes (320, 540).
glm::vec2 EventPump::fromFraction(float x, float y) const {
  glm::vec2 size(metrics_.pixels);
  return {x * size.x, (1.0f - y) * size.y};
}

// A quit does not stop the draining: the events queued behind it are still handled, and the result
// stays false.
bool EventPump::pump() {
  SDL_Event event;
  bool running = true;
  while (SDL_PollEvent(&event))
    if (!handle(event)) running = false;
  return running;
}

bool EventPump::handle(const SDL_Event& event) {
  Input& input = game_.input();
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: remeasure(); break;
        // Releases made while another window has the focus are not reported here, so held input is
        // let go now rather than left down.
        case SDL_WINDOWEVENT_FOCUS_LOST: input.releaseAll(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (exposed_) exposed_();
          break;
        default: break;
      }
      return true;
    case SDL_DISPLAYEVENT:
      // A phone turned: its window's size-changed event follows, but the layout need not wait.
      if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION) remeasure();
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      input.releaseAll();
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger: seen as a touch
      input.mouseMoved(fromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events; taking both would count one tap twice.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      auto button = buttonFromSdl(event.button.button);
      if (!button) return true;
      // The position goes first, so that the press or release counts where it happened even if no
      // motion event came before it.
      input.mouseMoved(fromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.mouseButtonDown(*button);
      else
        input.mouseButtonUp(*button);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float delta = static_cast<float>(event.wheel.y);
      // A flipped wheel (natural scrolling) reports the opposite sign; turning it back gives one
      // direction on every system. Purely sideways scrolling has y = 0 and is dropped.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta != 0.0f) input.wheel(delta);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (fullscreenKey(event)) return true;
      Key key = keyFromSdl(event.key.keysym.sym);
      if (key == Key::Unknown) return true;
      if (event.type == SDL_KEYDOWN) {
        // The system's auto-repeat is left out, so one press gives one keyDown().
        if (!event.key.repeat) input.keyDown(key);
      } else {
        input.keyUp(key);
      }
      return true;
    }
    // Finger 2 on device 1 gets the id 4294967298, and finger 2 on device 2 gets 8589934594, so
    // their touches stay apart.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger ids are unique per touch device only; fold the device in.
      const int64_t id = static_cast<int64_t>(event.tfinger.fingerId) ^
                         (static_cast<int64_t>(event.tfinger.touchId) << 32);
      glm::vec2 at = fromFraction(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN)
        input.touchBegan(id, at);
      else if (event.type == SDL_FINGERMOTION)
        input.touchMoved(id, at);
      else
        input.touchEnded(id, at);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace outposts
