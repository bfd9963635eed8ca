#include "art/InterfacePictures.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

namespace {

// A round button of the HUD: a dark outline, a light face lit from above. Icons go on top.
void roundButton(Canvas& c) {
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, -0.03f, 0.96f); }, rgb(0.0f, 0.0f, 0.0f, 0.35f),
          0.08f);  // a soft shadow under it
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.94f); }, rgb(0.1f, 0.12f, 0.16f));
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.84f); }, rgb(0.78f, 0.82f, 0.88f));
  c.paint([](float x, float y) { return std::max(circleDistance(x, y, 0.0f, 0.0f, 0.8f), -0.05f - y); },
          rgb(0.95f, 0.96f, 0.98f));
}

const Rgba kIconInk = {0.12f, 0.15f, 0.22f, 1.0f};

float speakerDistance(float x, float y) {
  const float body = boxDistance(x, y, -0.42f, 0.0f, 0.13f, 0.17f, 0.04f);
  constexpr float kFlare = 0.9f;  // how fast the cone widens
  const float cone = std::max(std::max(x + 0.02f, -0.36f - x),
                              (std::abs(y) - 0.17f - kFlare * (x + 0.36f)) / std::sqrt(1.0f + kFlare * kFlare));
  return std::min(body, cone - 0.02f) - 0.0f;
}

}  // namespace

// "ui/button" and "ui/panel": rounded rectangles, white to be tinted, with a border; the
// button is lit from above, the panel flat and half see-through.
std::vector<uint8_t> roundedBox(int width, int height, bool button) {
  Canvas c(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  auto box = [aspect](float inset) {
    return [=](float x, float y) {
      return boxDistance(x * aspect, y, 0.0f, 0.0f, aspect - inset, 1.0f - inset, 0.3f) / aspect;
    };
  };
  c.paint(box(0.0f), grey(button ? 0.35f : 0.25f, button ? 1.0f : 0.9f));
  c.paint(box(0.08f), grey(button ? 0.9f : 0.6f, button ? 1.0f : 0.8f));
  if (button)  // a lighter top half
    c.paint([&](float x, float y) { return std::max(box(0.1f)(x, y), -y); }, grey(1.0f, 0.6f));
  return c.bytes();
}

// "ui/pause": two upright bars on a round button.
std::vector<uint8_t> pauseButton(int size) {
  Canvas c(size, size);
  roundButton(c);
  c.paint([](float x, float y) {
    return std::min(boxDistance(x, y, -0.2f, 0.0f, 0.11f, 0.4f, 0.05f), boxDistance(x, y, 0.2f, 0.0f, 0.11f, 0.4f, 0.05f));
  }, kIconInk);
  return c.bytes();
}

// "ui/sound_on" and "ui/sound_off": a speaker on a round button, with sound waves or a cross.
std::vector<uint8_t> soundButton(int size, bool on) {
  Canvas c(size, size);
  roundButton(c);
  c.paint(speakerDistance, kIconInk);
  if (on) {
    for (float radius : {0.2f, 0.4f})
      c.paint([radius](float x, float y) {
        const float dx = x + 0.02f;
        const float r = std::hypot(dx, y);
        const float angle = std::abs(std::atan2(y, dx));
        return std::max(std::abs(r - radius) - 0.055f, (angle - 0.85f) * r);
      }, kIconInk);
  } else {
    c.paint([](float x, float y) {
      const float u = (x - 0.4f + y) * 0.7071f, v = (x - 0.4f - y) * 0.7071f;
      return std::min(boxDistance(u, v, 0.0f, 0.0f, 0.26f, 0.06f, 0.05f), boxDistance(u, v, 0.0f, 0.0f, 0.06f, 0.26f, 0.05f));
    }, rgb(0.85f, 0.15f, 0.12f));
  }
  return c.bytes();
}

// "ui/pause_overlay": a veil, to be tinted dark; a little thicker towards the edges.
std::vector<uint8_t> pauseVeil(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float edge = std::clamp(std::hypot(x, y) / 1.41f, 0.0f, 1.0f);
    return Rgba{1.0f, 1.0f, 1.0f, 0.85f + 0.15f * edge * edge};
  });
  return c.bytes();
}

// "ui/arrow": an arrow pointing right (+u), white with a dark outline.
std::vector<uint8_t> rightArrow(int size) {
  Canvas c(size, size);
  auto shape = [](float x, float y) {
    const float shaft = boxDistance(x, y, -0.32f, 0.0f, 0.46f, 0.17f, 0.05f);
    constexpr float kSlope = 0.8f;  // the head's half-height falls this much per unit of x
    const float head = std::max(-0.1f - x, (std::abs(y) - kSlope * (0.82f - x)) / std::sqrt(1.0f + kSlope * kSlope));
    return std::min(shaft, head);
  };
  c.paint([&](float x, float y) { return shape(x, y) - 0.1f; }, rgb(0.08f, 0.08f, 0.1f));
  c.paint(shape, grey(1.0f));
  return c.bytes();
}

// "ui/lock": a padlock on a dark rounded plate, for the covers over locked level buttons.
std::vector<uint8_t> padlock(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.98f, 0.98f, 0.3f); }, rgb(0.38f, 0.4f, 0.46f));
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.9f, 0.9f, 0.24f); }, rgb(0.11f, 0.12f, 0.15f));
  auto shackle = [](float x, float y) {
    constexpr float kTop = 0.15f, kRadius = 0.32f, kHalf = 0.075f;
    const float arc = y > kTop ? std::abs(std::hypot(x, y - kTop) - kRadius) - kHalf
                               : std::abs(std::abs(x) - kRadius) - kHalf;
    return std::max(arc, -0.1f - y);
  };
  auto body = [](float x, float y) { return boxDistance(x, y, 0.0f, -0.3f, 0.5f, 0.38f, 0.1f); };
  c.paint([&](float x, float y) { return shackle(x, y) - 0.05f; }, rgb(0.05f, 0.05f, 0.06f));
  c.paint(shackle, rgb(0.78f, 0.8f, 0.84f));
  c.paint([&](float x, float y) { return body(x, y) - 0.05f; }, rgb(0.05f, 0.05f, 0.06f));
  c.paint(body, rgb(0.95f, 0.74f, 0.22f));
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, -0.1f, 0.44f, 0.1f, 0.06f); }, rgb(1.0f, 0.88f, 0.5f));
  c.paint([](float x, float y) {
    return std::min(circleDistance(x, y, 0.0f, -0.25f, 0.1f), boxDistance(x, y, 0.0f, -0.42f, 0.045f, 0.15f, 0.02f));
  }, rgb(0.2f, 0.13f, 0.03f));
  return c.bytes();
}

// "ui/spinner": a loading ring whose brightness runs round it to a bright head; the ring
// turns with its object.
std::vector<uint8_t> loadingRing(int size) {
  Canvas c(size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  c.fill([pixel](float x, float y) {
    const float r = std::hypot(x, y);
    const float cover = std::clamp(0.5f - (std::abs(r - 0.78f) - 0.12f) / pixel, 0.0f, 1.0f);
    float turn = std::atan2(x, y) / (2.0f * 3.14159265f);  // 0 at the top, clockwise
    if (turn < 0.0f) turn += 1.0f;
    return Rgba{1.0f, 1.0f, 1.0f, cover * (0.12f + 0.88f * turn * turn)};
  });
  c.paint([](float x, float y) { return circleDistance(x, y, -0.02f, 0.78f, 0.13f); }, grey(1.0f));  // the head
  return c.bytes();
}

// "ui/pointer": an arrow pointer, its tip at the picture's top-left corner, white with a
// dark outline so it reads on grass, stone and the interface alike.
std::vector<uint8_t> pointerArrow(int size) {
  Canvas c(size, size);
  auto arrowShape = [](float x, float y) {
    return polygonDistance<7>(x, y, {{{-0.9f, 0.9f}, {-0.9f, -0.45f}, {-0.58f, -0.16f}, {-0.36f, -0.66f},
                                      {-0.2f, -0.59f}, {-0.42f, -0.1f}, {0.02f, -0.1f}}});
  };
  c.paint([&](float x, float y) { return arrowShape(x, y) - 0.08f; }, rgb(0.05f, 0.05f, 0.07f));
  c.paint(arrowShape, grey(1.0f));
  return c.bytes();
}

// "ui/crosshair": the selection pointer, centred — a ring and four ticks that leave the
// middle open, and a dot on the point itself; white with a dark outline.
std::vector<uint8_t> pointerCrosshair(int size) {
  Canvas c(size, size);
  auto shape = [](float x, float y) {
    const float ring = std::abs(std::hypot(x, y) - 0.55f) - 0.05f;
    const float ticks = std::min(std::max(std::abs(x) - 0.05f, std::abs(std::abs(y) - 0.6f) - 0.28f),
                                 std::max(std::abs(y) - 0.05f, std::abs(std::abs(x) - 0.6f) - 0.28f));
    const float dot = circleDistance(x, y, 0.0f, 0.0f, 0.07f);
    return std::min(std::min(ring, ticks), dot);
  };
  c.paint([&](float x, float y) { return shape(x, y) - 0.07f; }, rgb(0.05f, 0.05f, 0.07f));
  c.paint(shape, grey(1.0f));
  return c.bytes();
}

// "ui/knob": a slider's knob — a light disc with a dark rim and a faint highlight above the
// middle, white and grey to be tinted.
std::vector<uint8_t> sliderKnob(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.92f); }, grey(0.2f));
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.74f); }, grey(0.92f));
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.25f, 0.3f); }, grey(1.0f, 0.6f), 0.3f);
  return c.bytes();
}

}  // namespace outposts
