// SDL events as the engine's input: positions flipped to bottom-left pixels, high-density
// scaling, synthetic mouse events from touches ignored, keys mapped, focus and quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include "device/EventPump.h"
#include "platform/Game.h"

namespace outposts {
namespace {

// A window of 640 x 360 points drawn at 1280 x 720 pixels (two pixels a point).
struct PumpFixture : ::testing::Test {
  // Members are constructed in the order they are declared, so the game and the metrics must stand
  // above the pump, which is built from both.
  Game game;
  // Points first, then pixels. The density that may follow is left out here, which makes it zero,
  // so the scale comes from the pixels per point.
  ScreenMetrics metrics{{640, 360}, {1280, 720}};
  // The lambda reads the fixture's metrics at each call rather than holding a copy. A test can
  // therefore assign new metrics and then send an event that makes the pump measure again.
  EventPump pump{game, [this] { return metrics; }};
};

// x and y are window points from the top-left, as SDL reports them. `which` is the mouse's id,
// where SDL_TOUCH_MOUSEID marks an event SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// x and y are fractions of the window, 0 to 1 from the top-left, not points as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The modifiers stay zero, so no Alt is held; keyWith adds them. A nonzero `repeat` marks a key
// down sent again by the system while the key is held.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// No event is sent: the pump has measured the screen by the time it is constructed. The scale is
// 1280 / 640 = 2.
TEST_F(PumpFixture, ScreenSizeIsThePixelSizeAndDpiScaleThePixelsPerPoint) {
  EXPECT_EQ(game.screen().width, 1280);
  EXPECT_EQ(game.screen().height, 720);
  EXPECT_FLOAT_EQ(game.screen().dpiScale, 2.0f);
}

TEST_F(PumpFixture, MouseClickIsInPixelsFromTheBottomLeft) {
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
  EXPECT_TRUE(game.input().mouseDown(MouseButton::Primary));
  // Points become pixels before the flip: (100, 60) is (200, 120) from the top, and 720 - 120 =
  // 600 from the bottom.
  EXPECT_EQ(game.input().mousePosition(), glm::vec2(200.0f, 720.0f - 120.0f));
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  // A new frame starts between press and release, so the release is seen in a frame of its own.
  game.input().beginFrame();
  pump.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0));
  EXPECT_TRUE(game.input().mouseUp(MouseButton::Secondary));
  // The top-left point maps to the full height, 720, and not to 719.
  EXPECT_EQ(game.input().mousePosition(), glm::vec2(0.0f, 720.0f));
}

TEST_F(PumpFixture, MouseEventsMadeFromTouchesAreIgnored) {
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(game.input().mouseDown(MouseButton::Primary));
  // The position is checked too: an ignored event must not move the mouse either.
  EXPECT_EQ(game.input().mousePosition(), glm::vec2(0.0f));
}

TEST_F(PumpFixture, FingerIsATouchAtItsFractionOfTheDrawableFlipped) {
  pump.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  ASSERT_EQ(game.input().touchCount(), 1);
  EXPECT_EQ(game.input().touch(0).phase, TouchPhase::Began);
  // 0.25 * 1280 = 320 across; 0.25 * 720 = 180 down from the top, which is 540 from the bottom.
  EXPECT_EQ(game.input().touch(0).position, glm::vec2(320.0f, 540.0f));
  game.input().beginFrame();
  // The same finger id continues the touch begun above. A lifted finger still counts as a touch in
  // the frame it ends, so the game can read its last position.
  pump.handle(finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  ASSERT_EQ(game.input().touchCount(), 1);
  EXPECT_EQ(game.input().touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(game.input().touch(0).position, glm::vec2(640.0f, 0.0f));
}

TEST_F(PumpFixture, WheelAwayFromThePlayerIsPositiveEvenWhenFlipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  pump.handle(e);
  EXPECT_FLOAT_EQ(game.input().wheelDelta(), 2.0f);
  game.input().beginFrame();
  // With the direction flipped SDL's sign is the reverse, so -3 has to arrive as +3. The first
  // event left the direction at zero, which is SDL_MOUSEWHEEL_NORMAL.
  e.wheel.y = -3;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  pump.handle(e);
  EXPECT_FLOAT_EQ(game.input().wheelDelta(), 3.0f);
}

TEST_F(PumpFixture, KeysArriveOnceEvenWhenTheSystemRepeatsThem) {
  pump.handle(key(SDL_KEYDOWN, SDLK_w));
  EXPECT_TRUE(game.input().keyPressed(Key::W));
  game.input().beginFrame();
  // The repeat must neither count as a new press nor end the hold.
  pump.handle(key(SDL_KEYDOWN, SDLK_w, 1));
  EXPECT_FALSE(game.input().keyPressed(Key::W));
  EXPECT_TRUE(game.input().keyHeld(Key::W));
  pump.handle(key(SDL_KEYUP, SDLK_w));
  EXPECT_TRUE(game.input().keyReleased(Key::W));
}

TEST_F(PumpFixture, LosingFocusReleasesHeldKeysAndButtons) {
  pump.handle(key(SDL_KEYDOWN, SDLK_LSHIFT));
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
  game.input().beginFrame();
  // No key up or button up is sent. The loss of focus alone has to release both, since the real
  // releases may go to another window.
  pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(game.input().keyHeld(Key::LeftShift));
  EXPECT_FALSE(game.input().mouseHeld(MouseButton::Primary));
}

TEST_F(PumpFixture, ResizeRemeasuresTheScreen) {
  // This changes only what the measure will return; the game's screen follows when the event is
  // handled.
  metrics = {{800, 600}, {800, 600}};
  pump.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(game.screen().width, 800);
  EXPECT_EQ(game.screen().height, 600);
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
  // A point is now one pixel, so x stays 10, and y = 0 at the top is the new height, 600.
  EXPECT_EQ(game.input().mousePosition(), glm::vec2(10.0f, 600.0f));
}

// The measure gives the interface's density (--density, or the display's DPI): it wins
// over the window's pixels per point, at start and at every resize.
TEST_F(PumpFixture, AGivenDensityIsTheScreensDpiScale) {
  // The third value, 3, is used although 1280 / 640 would give 2.
  metrics = {{640, 360}, {1280, 720}, 3.0f};
  pump.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_FLOAT_EQ(game.screen().dpiScale, 3.0f);
  // A density of zero means none is given, so the scale falls back to 720 / 360 = 2. Its change
  // from 3 also shows that this event measures again.
  metrics = {{360, 640}, {720, 1280}, 0.0f};
  pump.handle(windowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED));
  EXPECT_FLOAT_EQ(game.screen().dpiScale, 2.0f);
}

TEST_F(PumpFixture, APhoneTurnedRemeasuresAtOnce) {
  metrics = {{360, 640}, {720, 1280}};
  SDL_Event turned{};
  turned.type = SDL_DISPLAYEVENT;
  turned.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  turned.display.data1 = SDL_ORIENTATION_PORTRAIT;
  // The display event is enough by itself: no window resize event is sent before the size is
  // checked.
  EXPECT_TRUE(pump.handle(turned));
  EXPECT_EQ(game.screen().width, 720);
  EXPECT_EQ(game.screen().height, 1280);
  // Touches map onto the turned screen.
  pump.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
  // 0.5 * 720 = 360 across, and 1280 - 0.25 * 1280 = 960 up.
  EXPECT_EQ(game.input().touch(0).position, glm::vec2(360.0f, 960.0f));
}

SDL_Event keyWith(Uint32 type, SDL_Keycode code, Uint16 mod, Uint8 repeat = 0) {
  SDL_Event e = key(type, code, repeat);
  e.key.keysym.mod = mod;
  return e;
}

TEST_F(PumpFixture, F11AndAltReturnSwitchFullScreenAndAreNotTheGamesKeys) {
  // The count runs on through all the steps, so each row gives the total so far and the order of
  // the rows matters.
  int toggles = 0;
  pump.setFullscreenToggle([&toggles] { ++toggles; });
  const struct {
    const char* what;
    SDL_Event event;
    int toggles;    // after the event
    bool gameSees;  // the game's Return key went down or up
  } steps[] = {
      {"F11 down", key(SDL_KEYDOWN, SDLK_F11), 1, false},
      {"F11 held: the system's repeat", key(SDL_KEYDOWN, SDLK_F11, 1), 1, false},
      {"F11 up", key(SDL_KEYUP, SDLK_F11), 1, false},
      {"Alt+Return down", keyWith(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), 2, false},
      {"Return up after Alt was let go", key(SDL_KEYUP, SDLK_RETURN), 2, false},
      {"Return alone is the game's", key(SDL_KEYDOWN, SDLK_RETURN), 2, true},
      {"and so is its release", key(SDL_KEYUP, SDLK_RETURN), 2, true},
      {"right Alt too", keyWith(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), 3, false},
  };
  for (const auto& step : steps) {
    // Clears the presses and releases of the step before, so that `seen` speaks of this event
    // alone. Keys held carry over: a Return whose press was taken for full screen must not reach
    // the game as a release, even once Alt is up.
    game.input().beginFrame();
    pump.handle(step.event);
    EXPECT_EQ(toggles, step.toggles) << step.what;
    const bool seen = game.input().keyPressed(Key::Return) || game.input().keyReleased(Key::Return);
    EXPECT_EQ(seen, step.gameSees) << step.what;
    EXPECT_FALSE(game.input().keyPressed(Key::F11)) << step.what;
  }
}

TEST_F(PumpFixture, QuitAndWindowCloseEndThePlay) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(pump.handle(quit));
  EXPECT_FALSE(pump.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
  // A window event that is not a close keeps the play going, even after a quit was handled: the
  // result belongs to the event and is not remembered.
  EXPECT_TRUE(pump.handle(windowEvent(SDL_WINDOWEVENT_MOVED)));
}

struct KeyCase {
  SDL_Keycode sdl;
  Key key;
};

// The Android back key shares Escape with the keyboard, and keys the game has no name for, such as
// Caps Lock and F13, give Key::Unknown.
TEST(KeyFromSdl, MapsTheGamesKeysAndTheBackKey) {
  const KeyCase cases[] = {
      {SDLK_a, Key::A},           {SDLK_z, Key::Z},           {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},        {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Return}, {SDLK_TAB, Key::Tab},       {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete}, {SDLK_UP, Key::Up},         {SDLK_LEFT, Key::Left},
      {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftCtrl}, {SDLK_RALT, Key::RightAlt},
      {SDLK_CAPSLOCK, Key::Unknown}, {SDLK_F13, Key::Unknown},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace outposts
