// The tap pick: which input of a frame is a tap at which moment, and the object it picks
// through the main camera.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/TapPick.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

constexpr glm::vec2 kMouse{100.0f, 200.0f};
constexpr glm::vec2 kFinger{300.0f, 400.0f};
constexpr glm::vec2 kOtherFinger{500.0f, 600.0f};

// The primary button goes down in one frame and up in the next: a release needs a press.
void release(Input& in) {
  in.mouseButtonDown(MouseButton::Primary);
  in.beginFrame();
  in.mouseButtonUp(MouseButton::Primary);
}

// Each row: what happened in the frame (after a frame in which touch 1 began and the mouse
// moved to kMouse), and the tap point on release and on press.
struct TapCase {
  const char* what;
  std::function<void(Input&)> events;
  std::optional<glm::vec2> onRelease;
  std::optional<glm::vec2> onPress;
};

TEST(TapPoint, IsTheFirstTouchAsItLiftsElseTheMouseAtItsMoment) {
  const TapCase cases[] = {
      {"nothing", [](Input&) {}, std::nullopt, std::nullopt},
      {"the button goes up", release, kMouse, std::nullopt},
      {"the button goes down", [](Input& in) { in.mouseButtonDown(MouseButton::Primary); }, std::nullopt, kMouse},
      {"the secondary button", [](Input& in) {
         in.mouseButtonDown(MouseButton::Secondary);
         in.mouseButtonUp(MouseButton::Secondary);
       }, std::nullopt, std::nullopt},
      {"the finger lifts, over the button's release",
       [](Input& in) {
         release(in);
         in.touchEnded(1, kFinger);
       },
       kFinger, kFinger},
      {"the finger lifts, over the button's press",
       [](Input& in) {
         in.mouseButtonDown(MouseButton::Primary);
         in.touchEnded(1, kFinger);
       },
       kFinger, kFinger},
      {"the finger moves: the button's edge counts",
       [](Input& in) {
         release(in);
         in.touchMoved(1, kFinger);
       },
       kMouse, std::nullopt},
      {"the finger is canceled", [](Input& in) { in.touchCanceled(1); }, std::nullopt, std::nullopt},
      {"only the first touch counts",
       [](Input& in) {
         in.touchBegan(2, kOtherFinger);
         in.touchEnded(2, kOtherFinger);
       },
       std::nullopt, std::nullopt},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.what);
    Input input;
    input.beginFrame();
    input.touchBegan(1, kFinger);
    input.mouseMoved(kMouse);
    input.beginFrame();
    c.events(input);
    EXPECT_EQ(tapPoint(input, TapMoment::Release), c.onRelease);
    EXPECT_EQ(tapPoint(input, TapMoment::Press), c.onPress);
  }
}

// A box under the top-down camera, and a mouse release over it or beside it.
TEST(TapPick, PicksTheColliderUnderTheTapOrNothing) {
  Game game;
  addTopDownCamera(game);
  Object& button = game.createObject("__nextLevel");
  button.setPosition({2.0f, 0.0f, 1.0f});
  button.add<BoxCollider>();
  game.tick(1.0 / 60.0);
  const std::optional<glm::vec2> over = game.physics().worldToScreenPoint(button.position());
  ASSERT_TRUE(over);

  const struct {
    const char* what;
    glm::vec2 at;
    bool release;
    Object* picked;
  } cases[] = {
      {"a release over the box", *over, true, &button},
      {"a release beside it", *over + glm::vec2(300.0f, 0.0f), true, nullptr},
      {"no tap over it", *over, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Input& input = game.input();
    input.beginFrame();
    input.mouseMoved(c.at);
    input.mouseButtonDown(MouseButton::Primary);
    input.beginFrame();
    if (c.release) input.mouseButtonUp(MouseButton::Primary);
    const std::optional<RaycastHit> hit = pickTap(game, TapMoment::Release);
    EXPECT_EQ(hit ? hit->object : nullptr, c.picked);
  }

  Game empty;  // no camera, so no ray
  release(empty.input());
  EXPECT_FALSE(pickTap(empty, TapMoment::Release));
}

}  // namespace
}  // namespace outposts
