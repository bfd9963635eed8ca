#include "art/EffectPictures.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

// Effects ("fx/…"): a soft white puff that fades to nothing at its edge; the material's
// colour tints it.
std::vector<uint8_t> softPuff(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float fade = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y));
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(255.0f * fade * fade);
    }
  return pixels;
}

// "fx/selection": a bright ring with a soft glow either side. The "ring" mesh (radii 0.4 to
// 0.5) samples this picture between 0.8 and 1.0 of its half-width, so the ring sits there.
std::vector<uint8_t> selectionRing(int size) {
  Canvas c(size, size);
  auto band = [](float centre, float half) {
    return [=](float x, float y) { return std::abs(std::hypot(x, y) - centre) - half; };
  };
  c.paint(band(0.9f, 0.04f), grey(1.0f, 0.45f), 0.12f);  // glow
  c.paint(band(0.9f, 0.03f), grey(1.0f));
  return c.bytes();
}

// "fx/capture": a burst — a bright band with sixteen short rays, fading outwards.
std::vector<uint8_t> captureBurst(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    const float a = std::atan2(y, x);
    const float ray = std::abs(std::sin(a * 8.0f)) * r;  // distance across the nearest ray
    return std::max(std::abs(r - 0.85f) - 0.15f, ray - 0.05f * (1.0f - r));
  }, {1.0f, 0.95f, 0.7f, 0.9f}, 0.05f);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.88f) - 0.035f; }, grey(1.0f), 0.06f);
  return c.bytes();
}

// "fx/cloud": a few overlapping puffs, white, soft at the edges.
std::vector<uint8_t> cloudPuffs(int size) {
  Canvas c(size, size);
  auto puffs = [](float x, float y) {
    float d = circleDistance(x, y, 0.0f, 0.05f, 0.45f);
    d = std::min(d, circleDistance(x, y, -0.45f, -0.1f, 0.32f));
    d = std::min(d, circleDistance(x, y, 0.45f, -0.08f, 0.35f));
    d = std::min(d, circleDistance(x, y, 0.2f, 0.3f, 0.3f));
    d = std::min(d, circleDistance(x, y, -0.2f, 0.32f, 0.26f));
    return std::max(d, -0.3f - y);  // a flat underside
  };
  c.paint([&](float x, float y) { return puffs(x, y + 0.05f); }, grey(0.75f, 0.8f), 0.25f);  // shade below
  c.paint(puffs, grey(1.0f, 0.95f), 0.18f);
  return c.bytes();
}

// "fx/siren": the veil flashed over the whole screen by a siren: clear in the middle,
// thickening towards the edges so the battle stays visible through it.
std::vector<uint8_t> sirenVeil(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float edge = std::max(std::abs(x), std::abs(y)) * 0.6f + std::hypot(x, y) * 0.4f;
    const float a = std::clamp((edge - 0.35f) / 0.7f, 0.0f, 1.0f);
    return Rgba{1.0f, 1.0f, 1.0f, 0.25f + 0.75f * a * a};
  });
  return c.bytes();
}

// "fx/scanline": faint horizontal lines that repeat, for screens shown as monitors.
std::vector<uint8_t> scanlines(int size) {
  Canvas c(size, size);
  c.fill([size](float, float y) {
    const float row = (y + 1.0f) * 0.5f * static_cast<float>(size);
    const float line = 0.5f + 0.5f * std::cos(row * 3.14159265f / 2.0f);  // one line every four rows
    return Rgba{1.0f, 1.0f, 1.0f, 0.35f * line * line};
  });
  return c.bytes();
}

// "fx/route": one dash of a route line, soft across (u), repeating along (v): a material's
// texture scale along v sets how many dashes a segment shows.
std::vector<uint8_t> routeDash(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, -0.2f, 0.45f, 0.5f, 0.3f); }, grey(1.0f), 0.5f);
  return c.bytes();
}

// "fx/route_arrow": one chevron of a one-way route, its tip towards +v (where the columns
// march), repeating along v; a material's texture scale along v sets how many a segment
// shows.
std::vector<uint8_t> routeChevron(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return chevronDistance(x, y, 0.0f, 0.55f, 0.8f, 0.2f); }, grey(1.0f), 0.12f);
  return c.bytes();
}

// "fx/road": a stretch of a two-way road, even along v: a faint middle between two brighter
// edges, so it reads as a road rather than as a route with a direction.
std::vector<uint8_t> roadBand(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.85f, 2.0f); }, grey(1.0f, 0.35f), 0.2f);
  for (float edge : {-0.75f, 0.75f})
    c.paint([edge](float x, float y) { return boxDistance(x, y, edge, 0.0f, 0.12f, 2.0f); }, grey(1.0f), 0.1f);
  return c.bytes();
}

// "fx/burst": an explosion — a hot core, rays and a bright shock ring near the rim (the
// "ring" mesh shows the picture from 0.8 to 1.0 of its half-width). In colour; clear past
// the rim.
std::vector<uint8_t> explosionBurst(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.8f); }, rgb(1.0f, 0.45f, 0.1f, 0.45f),
          0.35f);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    const float a = std::atan2(y, x);
    const float ray = std::abs(std::sin(a * 6.0f + 0.3f * std::sin(a * 3.0f))) * r;
    return std::max(ray - 0.09f * (1.0f - r), r - 0.97f);
  }, rgb(1.0f, 0.6f, 0.15f), 0.04f);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.89f) - 0.045f; }, rgb(1.0f, 0.9f, 0.55f), 0.07f);
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.3f); }, rgb(1.0f, 0.95f, 0.75f), 0.35f);
  return c.bytes();
}

// "fx/wavecircle": the ring warning of an incoming wave, white to be tinted red — a glow, a
// band of dashes and a fine line inside it, all between 0.8 and 1.0 of the half-width, where
// the "ring" mesh shows the picture; its manager makes it pulse.
std::vector<uint8_t> waveCircle(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.9f) - 0.05f; }, grey(1.0f, 0.35f), 0.12f);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    constexpr float kDashes = 20.0f;
    float turn = std::atan2(y, x) / (2.0f * 3.14159265f) * kDashes;
    turn -= std::floor(turn);
    const float gap = (std::abs(turn - 0.5f) - 0.32f) * r * 2.0f * 3.14159265f / kDashes;
    return std::max(std::abs(r - 0.91f) - 0.045f, gap);
  }, grey(1.0f));
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.825f) - 0.012f; }, grey(1.0f, 0.9f));
  return c.bytes();
}

// "ground/...": a quiet mottle of light and dark so the field does not look painted flat.
std::vector<uint8_t> groundMottle(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float v = 0.95f + 0.025f * std::sin(x * 11.0f + std::sin(y * 7.0f) * 1.5f) +
                    0.025f * std::sin(y * 13.0f + std::sin(x * 5.0f) * 2.0f);
    return Rgba{v, v, v, 1.0f};
  });
  return c.bytes();
}

// "fx/shadow": the blob shadow under a unit or a castle part — black, darkest in the middle
// and fading smoothly to nothing at the rim, so that it lies on any ground without an edge.
std::vector<uint8_t> shadowBlob(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float r = std::min(1.0f, std::hypot(x, y));
    const float fade = 1.0f - r * r;
    return rgb(0.0f, 0.0f, 0.0f, 0.75f * fade * fade);
  });
  return c.bytes();
}

// "fx/target": where a move order points, seen on the ground from afar — a bold ring with a
// soft glow and four ticks pointing at its middle, and a dot there. On the "disc" mesh.
std::vector<uint8_t> moveTarget(int size) {
  Canvas c(size, size);
  auto ring = [](float x, float y) { return std::abs(std::hypot(x, y) - 0.78f) - 0.07f; };
  auto ticks = [](float x, float y) {
    const float ax = std::abs(x), ay = std::abs(y);
    const float across = std::min(ax, ay), along = std::max(ax, ay);
    return std::max(across - 0.05f, std::abs(along - 0.5f) - 0.18f);
  };
  c.paint([&](float x, float y) { return std::min(ring(x, y), ticks(x, y)) - 0.06f; }, grey(0.0f, 0.45f), 0.08f);
  c.paint(ring, grey(1.0f));
  c.paint(ticks, grey(1.0f));
  c.paint([](float x, float y) { return std::hypot(x, y) - 0.08f; }, grey(1.0f));
  return c.bytes();
}

// "fx/zone": the ground where units may be placed — a faint fill, a bright band along the
// border and a soft glow inside it, so the edge reads on grass from any distance. On the
// "quad" mesh, stretched to the zone (the band thins along the longer side, which is fine).
std::vector<uint8_t> placementZone(int size) {
  Canvas c(size, size);
  auto inside = [](float x, float y) { return std::max(std::abs(x), std::abs(y)) - 1.0f; };
  auto border = [&](float x, float y) { return std::abs(inside(x, y) + 0.04f) - 0.03f; };
  c.paint(inside, grey(1.0f, 0.07f));
  c.paint([&](float x, float y) { return std::abs(inside(x, y) + 0.08f) - 0.05f; }, grey(1.0f, 0.2f), 0.1f);
  c.paint(border, grey(1.0f, 0.95f));
  return c.bytes();
}

namespace {

// The cell of frame `frame` of a 4 x 4 sheet `size` texels a side: frames run along each row
// from the left, rows from the top of the picture (its last texel rows) down.
struct SheetCell {
  int x0, y0, side;
};
SheetCell sheetCell(int size, int frame) {
  const int side = size / 4;
  return {(frame % 4) * side, size - (frame / 4 + 1) * side, side};
}

constexpr float kSheetPi = 3.14159265f;

}  // namespace

// "fx/dust_sheet": three soft puffs that swirl a third of a turn round the middle over the
// sheet's sixteen frames and swell and thin as they go, so the loop joins without a jump.
std::vector<uint8_t> dustSheet(int size) {
  Canvas c(size, size);
  for (int frame = 0; frame < 16; ++frame) {
    const SheetCell cell = sheetCell(size, frame);
    const float turn = static_cast<float>(frame) / 16.0f;
    for (int puff = 0; puff < 3; ++puff) {
      const float angle = 2.0f * kSheetPi * (turn / 3.0f + static_cast<float>(puff) / 3.0f);
      const float swell = 0.5f + 0.5f * std::sin(2.0f * kSheetPi * (turn + static_cast<float>(puff) / 3.0f));
      const float cx = 0.35f * std::cos(angle), cy = 0.35f * std::sin(angle);
      const float radius = 0.3f + 0.15f * swell;
      c.paint(cell.x0, cell.y0, cell.side,
              [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; },
              grey(1.0f, 0.35f + 0.3f * swell), 0.35f);
    }
  }
  return c.bytes();
}

// "fx/glow_sheet": a soft ring with a brighter arc that goes once round it over the sixteen
// frames: a glow that turns under a selected base.
std::vector<uint8_t> glowSheet(int size) {
  Canvas c(size, size);
  for (int frame = 0; frame < 16; ++frame) {
    const SheetCell cell = sheetCell(size, frame);
    const float lead = 2.0f * kSheetPi * static_cast<float>(frame) / 16.0f;
    c.paint(cell.x0, cell.y0, cell.side, [](float x, float y) { return std::abs(std::hypot(x, y) - 0.78f) - 0.08f; },
            grey(1.0f, 0.35f), 0.2f);
    c.paint(cell.x0, cell.y0, cell.side,
            [=](float x, float y) {
              // Distance from the ring, widened away from the arc's lead.
              const float behind = std::remainder(std::atan2(y, x) - lead, 2.0f * kSheetPi);
              return std::abs(std::hypot(x, y) - 0.78f) - 0.07f + 0.12f * std::abs(behind);
            },
            grey(1.0f, 0.9f), 0.12f);
  }
  return c.bytes();
}

}  // namespace outposts
