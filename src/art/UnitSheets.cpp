#include "art/UnitSheets.h"

#include <array>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"
#include "art/SidePalettes.h"

namespace outposts {

namespace {

constexpr int kSheetFrame = 64;  // pixels per frame
constexpr int kSheetSide = kUnitSheetFrames;
static_assert(kSheetFrame * kSheetSide == kUnitSheetSide);

// How a unit is coloured: the plain sheets are all light grey; a side's body is its colour.
struct UnitColours {
  Rgba body;
  std::string_view side;  // empty: no emblem
};

// A unit's shape in its own frame: `along` points where it heads, `across` to its right.
using UnitPainter = void (*)(Canvas&, int x0, int y0, int size, float dx, float dy, const UnitColours&);

// Turns a shape given in the unit's frame (along, across) into one of the canvas (x, y).
auto unitFrame(float dx, float dy) {
  return [dx, dy](auto shape) { return [=](float x, float y) { return shape(x * dx + y * dy, x * dy - y * dx); }; };
}

// The emblem at (cx, 0) of the unit's frame, `size` its half-width, in light grey on a dark
// outline: its shape says the side when colours do not.
void paintEmblem(Canvas& c, int x0, int y0, int size, float dx, float dy, std::string_view side, float cx,
                 float half) {
  if (side.empty()) return;
  auto frame = unitFrame(dx, dy);
  auto emblem = frame([=](float a, float s) { return emblemDistance(side, (a - cx) / half, s / half) * half; });
  c.paint(x0, y0, size, [&](float x, float y) { return emblem(x, y) - 0.06f; }, grey(0.1f));
  c.paint(x0, y0, size, emblem, grey(0.93f));
}

void paintTank(Canvas& c, int x0, int y0, int size, float dx, float dy, const UnitColours& colours) {
  auto frame = unitFrame(dx, dy);
  auto tracks = frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.56f, 0.44f, 0.08f); });
  auto barrel = frame([](float a, float s) { return boxDistance(a, s, 0.5f, 0.0f, 0.36f, 0.065f); });
  // A dark outline under everything keeps the unit readable on any ground and any tint.
  c.paint(x0, y0, size, [&](float x, float y) { return std::min(tracks(x, y), barrel(x, y)) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, tracks, grey(0.55f));
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.47f, 0.29f, 0.06f); }),
          colours.body);
  if (!colours.side.empty()) {
    c.paint(x0, y0, size, barrel, grey(0.7f));
    paintEmblem(c, x0, y0, size, dx, dy, colours.side, -0.04f, 0.3f);  // the turret is the emblem
    return;
  }
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.25f); }),
          grey(0.1f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.2f); }),
          grey(0.82f));
  c.paint(x0, y0, size, barrel, grey(0.7f));
}

void paintPlane(Canvas& c, int x0, int y0, int size, float dx, float dy, const UnitColours& colours) {
  auto frame = unitFrame(dx, dy);
  auto body = frame([](float a, float s) {
    const float fuselage = boxDistance(a, s, 0.0f, 0.0f, 0.78f, 0.11f, 0.1f);
    // Swept wings: their front edge moves back towards the tips.
    const float wings = boxDistance(a + std::abs(s) * 0.3f, s, 0.02f, 0.0f, 0.15f, 0.8f, 0.05f);
    const float tail = boxDistance(a + std::abs(s) * 0.3f, s, -0.62f, 0.0f, 0.08f, 0.32f, 0.03f);
    return std::min(fuselage, std::min(wings, tail));
  });
  c.paint(x0, y0, size, [&](float x, float y) { return body(x, y) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, body, colours.body);
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, -0.1f, 0.0f, 0.5f, 0.035f); }),
          grey(0.75f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, 0.45f, 0.0f, 0.075f); }),
          {0.15f, 0.22f, 0.35f, 1.0f});
  paintEmblem(c, x0, y0, size, dx, dy, colours.side, -0.02f, 0.3f);
}

// A 6 x 6 sprite sheet of a unit seen from above, laid out as UnitSheets.h says.
std::vector<uint8_t> unitSheet(UnitPainter painter, const UnitColours& colours) {
  Canvas canvas(kSheetFrame * kSheetSide, kSheetFrame * kSheetSide);
  for (int frame = 0; frame < kSheetSide * kSheetSide; ++frame) {
    const int column = frame % kSheetSide;
    const int rowFromTop = frame / kSheetSide;
    const float degrees = static_cast<float>((frame + kSheetSide * kSheetSide - 1) % (kSheetSide * kSheetSide)) * 10.0f + 5.0f;
    const float angle = degrees * 3.14159265f / 180.0f;
    painter(canvas, column * kSheetFrame, (kSheetSide - 1 - rowFromTop) * kSheetFrame, kSheetFrame, std::sin(angle),
            std::cos(angle), colours);
  }
  return canvas.bytes();
}

}  // namespace

bool isColumnSide(std::string_view side) { return side == "player" || side == "enemy" || side == "outlander"; }

float emblemDistance(std::string_view side, float along, float across) {
  if (side == "enemy") {
    const std::array<std::array<float, 2>, 3> corners{{{1.0f, 0.0f}, {-0.75f, 0.9f}, {-0.75f, -0.9f}}};
    return polygonDistance(along, across, corners);
  }
  if (side == "outlander")  // a cross of two bars, corner to corner
    return std::min(segmentDistance(along, across, -0.72f, -0.72f, 0.72f, 0.72f, 0.22f),
                    segmentDistance(along, across, -0.72f, 0.72f, 0.72f, -0.72f, 0.22f));
  return circleDistance(along, across, 0.0f, 0.0f, 0.8f);
}

std::vector<uint8_t> unitSheetPixels(bool plane) { return unitSheet(plane ? paintPlane : paintTank, {grey(1.0f), {}}); }

std::vector<uint8_t> sideSheetPixels(bool plane, std::string_view side, std::string_view vision) {
  const SideRgb c = sideColour(side, vision);
  const Rgba body = rgb(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f);
  return unitSheet(plane ? paintPlane : paintTank, {body, side});
}

}  // namespace outposts
