// The top-down view on every screen: the fit of a box (and of points kept under the HUD's
// band) to the screen, the scale of screen-fixed elements, and the components that follow
// the view — the fitted camera, anchors, covers and upright labels — checked where the
// player sees them, through the camera's own projection.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/KeepsUpright.h"
#include "platform/ScreenAnchor.h"
#include "platform/TopDownFit.h"
#include "platform/ViewCover.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The battle's camera: straight down from y = 10, half-height 5, fitted to `content`.
Camera& fittedCamera(Game& game, glm::vec2 content) {
  Object& o = game.createObject("camera");
  o.setTag("MainCamera");
  o.setPosition({0.0f, 10.0f, 0.0f});
  o.setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera& camera = o.add<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5.0f;
  o.add<TopDownFit>().request.contentHalf = content;
  return camera;
}

void setScreen(Game& game, int width, int height, float density = 1.0f) {
  game.screen().width = width;
  game.screen().height = height;
  game.screen().dpiScale = density;
}

glm::vec2 pixel(const Camera& camera, glm::vec3 world) { return glm::vec2(camera.worldToScreenPoint(world)); }

TEST(GroundFit, ChoosesTheLeastHalfHeightThatHoldsTheBoxAndTurnsOnUprightScreens) {
  struct Case {
    const char* name;
    glm::vec2 content;
    glm::vec2 screen;
    float size;
    bool turned;
    bool mayTurn = true;
  } const cases[] = {
      {"16:9 keeps the design", {8.7f, 4.6f}, {1280, 720}, 5.0f, false},
      {"a small map is not blown up", {3.0f, 2.0f}, {1280, 720}, 5.0f, false},
      {"4:3 is held by the width", {8.7f, 4.6f}, {1024, 768}, 8.7f * 768.0f / 1024.0f, false},
      {"21:9 by the height", {8.7f, 5.5f}, {2560, 1080}, 5.5f, false},
      {"upright turns: the long side along the screen's", {8.7f, 4.6f}, {720, 1280}, 8.7f, true},
      {"upright and narrow: held by the short side", {8.7f, 4.6f}, {1080, 2340}, 4.6f * 2340.0f / 1080.0f, true},
      {"square does not turn", {8.0f, 8.0f}, {1000, 1000}, 8.0f, false},
      {"a tall box on a wide screen turns", {3.0f, 8.0f}, {1280, 720}, 5.0f, true},
      {"upright, kept straight: held by the width", {8.7f, 4.6f}, {720, 1280}, 8.7f * 1280.0f / 720.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundFitRequest request;
    request.contentHalf = c.content;
    request.mayTurn = c.mayTurn;
    const GroundFit fit = fitGround(request, c.screen, 1.0f);
    EXPECT_NEAR(fit.orthographicSize, c.size, 1e-4f);
    EXPECT_EQ(fit.quarterTurn, c.turned);
  }
}

TEST(GroundFit, KeepsPointsUnderTheHudBand) {
  GroundFitRequest request;
  request.contentHalf = {8.7f, 4.6f};
  request.topBand = 1.2f;
  request.bandTarget = 0.9f;
  // At 16:9 the band is 1.2 of the half-height's 5: a point reaching 3.7 fits, one reaching
  // 4.3 pushes the half-height to 4.3 / (1 - 1.2 / 5).
  request.belowBand = {{0.0f, 3.5f, 0.2f}};
  EXPECT_FLOAT_EQ(fitGround(request, {1280, 720}, 1.0f).orthographicSize, 5.0f);
  request.belowBand = {{0.0f, 4.0f, 0.3f}};
  EXPECT_NEAR(fitGround(request, {1280, 720}, 1.0f).orthographicSize, 4.3f / (1.0f - 1.2f / 5.0f), 1e-4f);
  // Turned, the screen's up is world x: the same point no longer matters, one far along x does.
  request.belowBand = {{0.0f, 4.0f, 0.3f}};
  EXPECT_NEAR(fitGround(request, {720, 1280}, 1.0f).orthographicSize, 8.7f, 1e-4f);
  request.belowBand = {{8.6f, 0.0f, 0.3f}};
  const float band = 1.2f * 72.0f / 640.0f;  // 72 pixels a design unit, of 640 to the half-height
  EXPECT_NEAR(fitGround(request, {720, 1280}, 1.0f).orthographicSize, 8.9f / (1.0f - band), 1e-3f);
}

TEST(GroundFit, KeepsDiscsClearOfTheHudCorner) {
  // The corner is 3.2 by 1.2 design units of 72 pixels on both screens: 230.4 by 86.4 pixels.
  // A disc clears it below (its top under 360 - 86.4 pixels above the centre at 16:9) or
  // beside it (its right edge left of 640 - 230.4), whichever needs the smaller lens.
  struct Case {
    const char* name;
    glm::vec2 screen;
    glm::vec3 disc;  // x, z, radius
    float size;
    bool turned;
  } const cases[] = {
      {"a disc left of the corner costs nothing", {1280, 720}, {0.0f, 4.0f, 0.5f}, 5.0f, false},
      {"a disc below the corner costs nothing", {1280, 720}, {7.0f, 3.0f, 0.5f}, 5.0f, false},
      {"a disc under it draws the lens back until it lies below",
       {1280, 720}, {7.0f, 4.0f, 0.5f}, 4.5f * 720.0f / (2.0f * (360.0f - 86.4f)), false},
      {"upright and turned, one beside it keeps the lens", {720, 1280}, {8.0f, -1.0f, 0.5f}, 8.7f, true},
      {"upright and turned, one under it draws it back",
       {720, 1280}, {8.0f, -3.0f, 0.5f}, 8.5f * 1280.0f / (2.0f * (640.0f - 86.4f)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundFitRequest request;
    request.contentHalf = {8.7f, 4.6f};
    request.bandTarget = 0.9f;
    request.corner = {3.2f, 1.2f};
    request.clearOfCorner = {c.disc};
    const GroundFit fit = fitGround(request, c.screen, 1.0f);
    EXPECT_NEAR(fit.orthographicSize, c.size, 1e-3f);
    EXPECT_EQ(fit.quarterTurn, c.turned);
  }
}

TEST(GroundFit, KeepsDiscsFromUnderTheTextsInTheMiddleOfTheBand) {
  // The texts reach 1.2 design units (86.4 pixels at 16:9) either side of the middle and the
  // band 1.2 down: a disc reaching under them lies below the band, one beside them stays.
  GroundFitRequest request;
  request.contentHalf = {8.7f, 4.6f};
  request.topBand = 1.2f;
  request.bandTarget = 0.9f;
  request.middleHalf = 1.2f;
  request.clearOfCorner = {{4.0f, 4.0f, 0.5f}};
  EXPECT_FLOAT_EQ(fitGround(request, {1280, 720}, 1.0f).orthographicSize, 5.0f);
  request.clearOfCorner = {{0.5f, 4.0f, 0.5f}};
  EXPECT_NEAR(fitGround(request, {1280, 720}, 1.0f).orthographicSize, 4.5f * 720.0f / (2.0f * (360.0f - 86.4f)),
              1e-3f);
  // Drawn back for the first disc, the second comes in under the texts and lies below too.
  request.clearOfCorner = {{0.5f, 4.0f, 0.5f}, {1.9f, 4.3f, 0.5f}};
  EXPECT_NEAR(fitGround(request, {1280, 720}, 1.0f).orthographicSize, 4.8f * 720.0f / (2.0f * (360.0f - 86.4f)),
              1e-3f);
}

TEST(InterfaceScale, KeepsTheDesignAgainstTheShortSideAndTouchTargetsAtNineMillimetres) {
  struct Case {
    const char* name;
    glm::vec2 screen;
    float halfHeight;
    float density;
    float expected;
  } const cases[] = {
      {"the design screen", {1280, 720}, 5.0f, 1.0f, 1.0f},
      {"twice the pixels, the same view", {2560, 1440}, 5.0f, 1.0f, 1.0f},
      {"a wider view of the same screen", {1280, 720}, 6.0f, 1.0f, 1.2f},
      {"upright: the short side is the width", {720, 1280}, 8.0f, 1.0f, 72.0f / 80.0f},
      {"a dense phone: 9 mm is 170 pixels", {1080, 2340}, 10.0f, 3.0f, kTouchTargetPoints * 3.0f / 0.9f / 117.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundView view;
    view.screen = c.screen;
    view.half = {c.halfHeight * c.screen.x / c.screen.y, c.halfHeight};
    EXPECT_NEAR(interfaceScale(view, c.density, 0.9f), c.expected, 1e-4f);
  }
}

TEST(TopDownFit, FitsAtStartAndAgainWhenTheScreenChanges) {
  Game game;
  setScreen(game, 1280, 720);
  Camera& camera = fittedCamera(game, {8.7f, 4.6f});
  const glm::quat built = camera.object().rotation();
  game.tick(kFrame);
  EXPECT_EQ(camera.orthographicSize, 5.0f);
  EXPECT_EQ(camera.object().rotation(), built) << "the design screen leaves the lens as built";

  setScreen(game, 720, 1280);  // the phone turned upright mid-battle
  game.tick(kFrame);
  EXPECT_NEAR(camera.orthographicSize, 8.7f, 1e-4f);
  // The map's far right (+x) is now at the top of the screen, its top (+z) at the left.
  const glm::vec2 right = pixel(camera, {8.7f, 0.0f, 0.0f});
  const glm::vec2 top = pixel(camera, {0.0f, 0.0f, 4.6f});
  EXPECT_NEAR(right.x, 360.0f, 0.1f);
  EXPECT_NEAR(right.y, 1280.0f, 0.1f);
  EXPECT_LT(top.x, 360.0f);
  EXPECT_GE(top.x, 0.0f);

  setScreen(game, 1280, 720);
  game.tick(kFrame);
  EXPECT_EQ(camera.orthographicSize, 5.0f);
  EXPECT_EQ(camera.object().rotation(), built);
}

// An anchor with one child laid out at `design` (design units), on the given screen.
struct Anchored {
  Game game;
  Camera* camera = nullptr;
  Object* anchor = nullptr;
  Object* child = nullptr;

  Anchored(glm::vec2 screen, glm::vec2 content, glm::vec2 anchorPoint, glm::vec3 design, float density = 1.0f) {
    setScreen(game, static_cast<int>(screen.x), static_cast<int>(screen.y), density);
    camera = &fittedCamera(game, content);
    anchor = &game.createObject("anchor");
    ScreenAnchor& a = anchor->add<ScreenAnchor>();
    a.anchor = anchorPoint;
    a.smallestTarget = 0.9f;
    child = &game.createObject("child", anchor);
    child->setLocalPosition(design);
    game.tick(kFrame);
  }
  glm::vec2 childPixel() const { return pixel(*camera, child->position()); }
  float scale() const { return anchor->get<ScreenAnchor>()->scale(); }
};

TEST(ScreenAnchor, LeavesTheDesignScreenAsLaidOut) {
  const Anchored a({1280, 720}, {8.7f, 4.6f}, {1.0f, 1.0f}, {8.0f, 1.0f, 4.0f});
  EXPECT_EQ(a.anchor->position(), glm::vec3(0.0f));
  EXPECT_EQ(a.anchor->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(a.child->position(), glm::vec3(8.0f, 1.0f, 4.0f));
}

TEST(ScreenAnchor, KeepsAChildAsFarFromItsCornerInPixelsOnEveryScreen) {
  // On the design screen the child is 0.889 and 1 design units, 64 and 72 pixels, from the
  // top-right corner; elsewhere it keeps that place against the corner, scaled by the
  // interface scale (in pixels: 72 per design unit, or more for the touch target).
  struct Case {
    const char* name;
    glm::vec2 screen;
    float density;
    float pixelsPerDesignUnit;
  } const cases[] = {
      {"4:3", {1024, 768}, 1.0f, 76.8f},
      {"21:9", {2560, 1080}, 1.0f, 108.0f},
      {"upright, turned", {720, 1280}, 1.0f, 72.0f},
      {"a dense phone", {1080, 2340}, 3.0f, kTouchTargetPoints * 3.0f / 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Anchored a(c.screen, {8.7f, 4.6f}, {1.0f, 1.0f}, {8.0f, 1.0f, 4.0f}, c.density);
    const glm::vec2 fromCorner = c.screen - a.childPixel();
    EXPECT_NEAR(fromCorner.x, (kDesignHalfWidth - 8.0f) * c.pixelsPerDesignUnit, 0.1f);
    EXPECT_NEAR(fromCorner.y, 1.0f * c.pixelsPerDesignUnit, 0.1f);
  }
}

TEST(ScreenAnchor, KeepsItsBoxInsideASmallScreenBeforeTheTouchTarget) {
  // A box of 20 design units wide under a centre anchor, on a phone whose touch targets
  // would make it 3 800 pixels wide: it shrinks to the screen, less the margin.
  Anchored a({1080, 2340}, {8.7f, 4.6f}, {0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 3.0f);
  ScreenAnchor& anchor = *a.anchor->get<ScreenAnchor>();
  anchor.keepInside = true;
  anchor.keepMin = {-10.0f, -1.0f};
  anchor.keepMax = {10.0f, 1.0f};
  anchor.margin = 0.5f;
  anchor.place();  // settings changed after its start take effect when it is placed again
  const GroundView view = groundViewOf(*a.camera);
  EXPECT_NEAR(a.scale() * 10.0f, view.half.x - 0.5f, 1e-3f);
}

TEST(ViewCover, GrowsToCoverEveryViewButNeverShrinks) {
  struct Case {
    const char* name;
    glm::vec2 screen;
    glm::vec2 expected;  // the quad's x and z size
  } const cases[] = {
      {"the design screen keeps the quad as built", {1280, 720}, {20.0f, 12.0f}},
      {"21:9 grows it sideways", {2560, 1080}, {2.0f * (5.0f * 2560.0f / 1080.0f + 0.5f), 12.0f}},
      {"upright: the turned view's long side runs along x", {1080, 2340}, {2.0f * (4.6f * 2340.0f / 1080.0f + 0.5f), 12.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    setScreen(game, static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    fittedCamera(game, {8.7f, 4.6f});
    Object& quad = game.createObject("ground");
    quad.setLocalScale({20.0f, 1.0f, 12.0f});
    quad.add<ViewCover>();
    game.tick(kFrame);
    EXPECT_NEAR(quad.localScale().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(quad.localScale().z, c.expected.y, 1e-3f);
  }
}

TEST(KeepsUpright, TurnsALabelWithTheViewAndKeepsItAboveItsParentOnTheScreen) {
  Game game;
  setScreen(game, 1280, 720);
  Camera& camera = fittedCamera(game, {8.7f, 4.6f});
  Object& column = game.createObject("column");
  column.setPosition({2.0f, 0.0f, 1.0f});
  Object& label = game.createObject("label", &column);
  label.setLocalPosition({0.0f, 0.1f, 0.5f});
  label.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  label.add<KeepsUpright>().turnsPlace = true;
  const glm::quat flat = label.localRotation();
  game.tick(kFrame);
  EXPECT_EQ(label.localRotation(), flat) << "a view that is not turned leaves it alone";
  EXPECT_EQ(label.localPosition(), glm::vec3(0.0f, 0.1f, 0.5f));

  setScreen(game, 720, 1280);
  game.tick(kFrame);
  const glm::vec2 below = pixel(camera, column.position());
  const glm::vec2 at = pixel(camera, label.position());
  EXPECT_NEAR(at.x, below.x, 0.01f);
  EXPECT_GT(at.y, below.y) << "still above its column on the screen";
  // It reads upright: its own up (the text's) points to the screen's top.
  const glm::vec3 textUp = label.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec2 upOnScreen = pixel(camera, label.position() + textUp) - at;
  EXPECT_NEAR(upOnScreen.x, 0.0f, 0.01f);
  EXPECT_GT(upOnScreen.y, 0.0f);
}

}  // namespace
}  // namespace outposts
