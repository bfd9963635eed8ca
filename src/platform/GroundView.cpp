#include "platform/GroundView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

namespace {

const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace

glm::vec3 GroundView::toWorld(glm::vec2 onScreen, float height) const {
  glm::vec3 p = centre + right() * onScreen.x + up() * onScreen.y;
  p.y = height;
  return p;
}

glm::vec2 GroundView::toScreenAxes(glm::vec3 world) const {
  glm::vec3 d = world - centre;
  d.y = 0.0f;
  return {glm::dot(d, right()), glm::dot(d, up())};
}

glm::vec2 GroundView::worldHalf() const {
  const glm::vec3 r = glm::abs(right()) * half.x + glm::abs(up()) * half.y;
  return {r.x, r.z};
}

glm::quat groundTurnOf(const Camera* camera) {
  if (!camera) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The camera's up on the screen, laid on the ground: +z when not turned.
  const glm::vec3 up = camera->object().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec2 flat{up.x, up.z};
  if (glm::length(flat) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Whole quarter turns come out exact, so that a view that is not turned stays identity.
  const float angle = std::atan2(flat.x, flat.y);
  if (std::abs(angle) < 1e-5f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::quat groundTurn(Game& game) { return groundTurnOf(Camera::main(game)); }

GroundView groundViewOf(const Camera& camera) {
  const Screen& screen = camera.game().screen();
  GroundView view;
  view.screen = {static_cast<float>(std::max(1, screen.width)), static_cast<float>(std::max(1, screen.height))};
  view.turn = groundTurnOf(&camera);
  const glm::vec3 at = camera.object().position();
  view.centre = {at.x, 0.0f, at.z};
  // The same product as the projection takes (CameraMath), so the edges agree to the bit.
  view.half = {camera.orthographicSize * (view.screen.x / view.screen.y), camera.orthographicSize};
  return view;
}

void tellViewChanged(Game& game) {
  for (const auto& o : game.objects())
    for (const auto& c : o->components())
      if (auto* follower = dynamic_cast<FollowsView*>(c.get())) follower->viewChanged();
}

namespace {

// The least half-height at which a point `ahead` world units from the centre along a screen
// axis lies within `room` pixels of the centre, on a screen `height` pixels tall (a
// half-height s puts it ahead * height / (2 s) pixels out); infinite when none does.
float keepsRoom(float ahead, float room, float height) {
  if (ahead <= 0.0f) return 0.0f;
  if (room <= 0.0f) return std::numeric_limits<float>::infinity();
  return ahead * height / (2.0f * room);
}

// The least half-height straight or quarter-turned (the screen's up is world z, or world x).
float leastSize(const GroundFitRequest& r, glm::vec2 screen, float bandPerSize, glm::vec2 cornerPixels,
                float middlePixels, bool turned) {
  const float aspect = screen.x / screen.y;
  const glm::vec2 half = turned ? glm::vec2(r.contentHalf.y, r.contentHalf.x) : r.contentHalf;
  float size = std::max({r.leastHalfHeight, half.y, half.x / aspect});
  // The band takes bandPerSize of the half-height: a point's top must lie under the rest.
  if (bandPerSize > 0.0f && bandPerSize < 1.0f)
    for (const glm::vec3& p : r.belowBand) size = std::max(size, ((turned ? p.x : p.y) + p.z) / (1.0f - bandPerSize));
  // A point's square keeps clear of the corner below it or left of it, whichever costs less.
  // On the screen's axes a world point (x, z) is (x, z) straight and (-z, x) turned.
  if (cornerPixels.x > 0.0f && cornerPixels.y > 0.0f)
    for (const glm::vec3& p : r.clearOfCorner) {
      const glm::vec2 at = turned ? glm::vec2(-p.y, p.x) : glm::vec2(p.x, p.y);
      const float below = keepsRoom(at.y + p.z, 0.5f * screen.y - cornerPixels.y, screen.y);
      const float beside = keepsRoom(at.x + p.z, 0.5f * screen.x - cornerPixels.x, screen.y);
      size = std::max(size, std::min(below, beside));
    }
  // A square under the middle texts lies below the band. A larger half-height draws the
  // squares in towards the middle, so this is taken again until no square comes under.
  const float bandPixels = bandPerSize * 0.5f * screen.y;
  for (bool grew = middlePixels > 0.0f; grew;) {
    grew = false;
    for (const glm::vec3& p : r.clearOfCorner) {
      const glm::vec2 at = turned ? glm::vec2(-p.y, p.x) : glm::vec2(p.x, p.y);
      const float pixelsPerUnit = 0.5f * screen.y / size;
      if ((std::abs(at.x) - p.z) * pixelsPerUnit >= middlePixels) continue;  // beside the texts
      const float below = keepsRoom(at.y + p.z, 0.5f * screen.y - bandPixels, screen.y);
      if (below > size) size = below, grew = true;
    }
  }
  return size;
}

}  // namespace

GroundFit fitGround(const GroundFitRequest& request, glm::vec2 screen, float dpiScale) {
  if (screen.x <= 0.0f || screen.y <= 0.0f) return {};
  // A screen-fixed element is interfacePixels() per design unit, and the half-height counts
  // screen.y / 2 pixels: the band's share of it.
  const float bandPerSize =
      request.topBand * interfacePixels(screen, dpiScale, request.bandTarget) / (0.5f * screen.y);
  const glm::vec2 cornerPixels = request.corner * interfacePixels(screen, dpiScale, request.bandTarget);
  const float middlePixels = request.middleHalf * interfacePixels(screen, dpiScale, request.bandTarget);
  const float straight = leastSize(request, screen, bandPerSize, cornerPixels, middlePixels, false);
  const float turned = leastSize(request, screen, bandPerSize, cornerPixels, middlePixels, true);
  GroundFit fit;
  fit.quarterTurn = request.mayTurn && turned < straight * 0.99f;
  fit.orthographicSize = fit.quarterTurn ? turned : straight;
  return fit;
}

glm::quat quarterTurnAboutY() { return kQuarterTurn; }

float interfacePixels(glm::vec2 screen, float dpiScale, float smallestTarget) {
  float pixels = std::min(screen.x, screen.y) / (2.0f * kDesignHalfHeight);
  if (smallestTarget > 0.0f) pixels = std::max(pixels, kTouchTargetPoints * std::max(dpiScale, 0.0f) / smallestTarget);
  return pixels;
}

float interfaceScale(const GroundView& view, float dpiScale, float smallestTarget) {
  return interfacePixels(view.screen, dpiScale, smallestTarget) / view.pixelsPerUnit();
}

}  // namespace outposts
