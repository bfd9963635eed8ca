// InterfaceBuild: the small builders the castle battle's scene code lays its retained
// interface out with (LevelLoader for the common interface, CastleOverlays for what a
// level adds on top), so that every panel, text and button of a battle is placed and
// coloured the same way. Places and sizes are points (UIRect::Units::Points): pixels at
// density 1, and as many more as the screen's density asks for, so a button stays as large
// under the finger on a dense phone.
#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts::interfacebuild {

// Light text for the dark panels and the battlefield; captions on the light buttons are dark.
inline constexpr Color kLightText{0.95f, 0.93f, 0.85f, 1.0f};
inline constexpr Color kDarkText{0.15f, 0.12f, 0.08f, 1.0f};
inline constexpr Color kButtonColor{0.85f, 0.75f, 0.5f, 1.0f};

// Places an element of an object by one anchor point in its parent's rectangle: `at` from
// that point and `size`, in points. For a second element on the same object (a button's
// picture).
template <class T>
T& placed(T& e, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  e.anchorMin = e.anchorMax = anchor;
  e.anchoredPosition = at;
  e.sizeDelta = size;
  e.units = UIRect::Units::Points;
  return e;
}

// A new object's element placed by one anchor point in its parent's rectangle: `at` from
// that point, `size` in points.
template <class T>
T& element(Game& g, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  return placed(g.createObject(name, parent).add<T>(), anchor, at, size);
}

// A panel stretched over its parent (over the screen for a root).
inline Object& fullPanel(Game& g, const std::string& name, Object* parent, Color color) {
  UIImage& image = g.createObject(name, parent).add<UIImage>();
  image.anchorMin = {0.0f, 0.0f};
  image.anchorMax = {1.0f, 1.0f};
  image.sizeDelta = {0.0f, 0.0f};
  image.units = UIRect::Units::Points;
  image.color = color;
  return image.object();
}

// Centred text that lets the pointer through to what is under it.
inline UIText& label(Game& g, const std::string& name, Object* parent, std::string text, glm::vec2 anchor,
                     glm::vec2 at, glm::vec2 size, int fontSize = 18, Color color = kLightText) {
  UIText& t = element<UIText>(g, name, parent, anchor, at, size);
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

}  // namespace outposts::interfacebuild
