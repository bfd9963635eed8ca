#include "art/UnitSheets.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

namespace {

constexpr int kSheetFrame = 64;  // pixels per frame
constexpr int kSheetSide = kUnitSheetFrames;
static_assert(kSheetFrame * kSheetSide == kUnitSheetSide);

// A unit's shape in its own frame: `along` points where it heads, `across` to its right.
using UnitPainter = void (*)(Canvas&, int x0, int y0, int size, float dx, float dy);

void paintTank(Canvas& c, int x0, int y0, int size, float dx, float dy) {
  auto frame = [dx, dy](auto shape) {
    return [=](float x, float y) { return shape(x * dx + y * dy, x * dy - y * dx); };
  };
  auto tracks = frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.56f, 0.44f, 0.08f); });
  auto barrel = frame([](float a, float s) { return boxDistance(a, s, 0.5f, 0.0f, 0.36f, 0.065f); });
  // A dark outline under everything keeps the unit readable on any ground and any tint.
  c.paint(x0, y0, size, [&](float x, float y) { return std::min(tracks(x, y), barrel(x, y)) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, tracks, grey(0.55f));
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.47f, 0.29f, 0.06f); }),
          grey(1.0f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.25f); }),
          grey(0.1f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.2f); }),
          grey(0.82f));
  c.paint(x0, y0, size, barrel, grey(0.7f));
}

void paintPlane(Canvas& c, int x0, int y0, int size, float dx, float dy) {
  auto frame = [dx, dy](auto shape) {
    return [=](float x, float y) { return shape(x * dx + y * dy, x * dy - y * dx); };
  };
  auto body = frame([](float a, float s) {
    const float fuselage = boxDistance(a, s, 0.0f, 0.0f, 0.78f, 0.11f, 0.1f);
    // Swept wings: their front edge moves back towards the tips.
    const float wings = boxDistance(a + std::abs(s) * 0.3f, s, 0.02f, 0.0f, 0.15f, 0.8f, 0.05f);
    const float tail = boxDistance(a + std::abs(s) * 0.3f, s, -0.62f, 0.0f, 0.08f, 0.32f, 0.03f);
    return std::min(fuselage, std::min(wings, tail));
  });
  c.paint(x0, y0, size, [&](float x, float y) { return body(x, y) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, body, grey(1.0f));
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, -0.1f, 0.0f, 0.5f, 0.035f); }),
          grey(0.75f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, 0.45f, 0.0f, 0.075f); }),
          {0.15f, 0.22f, 0.35f, 1.0f});
}

// A 6 x 6 sprite sheet of a unit seen from above. Frame k shows the heading
// (k - 1) * 10 + 5 degrees clockwise from +z (frame 0: 355), the middle of the ten degrees
// for which the columns choose it; frame k sits at column k mod 6, row k div 6 from the top.
std::vector<uint8_t> unitSheet(UnitPainter painter) {
  Canvas canvas(kSheetFrame * kSheetSide, kSheetFrame * kSheetSide);
  for (int frame = 0; frame < kSheetSide * kSheetSide; ++frame) {
    const int column = frame % kSheetSide;
    const int rowFromTop = frame / kSheetSide;
    const float degrees = static_cast<float>((frame + kSheetSide * kSheetSide - 1) % (kSheetSide * kSheetSide)) * 10.0f + 5.0f;
    const float angle = degrees * 3.14159265f / 180.0f;
    painter(canvas, column * kSheetFrame, (kSheetSide - 1 - rowFromTop) * kSheetFrame, kSheetFrame, std::sin(angle),
            std::cos(angle));
  }
  return canvas.bytes();
}

}  // namespace

std::vector<uint8_t> unitSheetPixels(bool plane) { return unitSheet(plane ? paintPlane : paintTank); }

}  // namespace outposts
