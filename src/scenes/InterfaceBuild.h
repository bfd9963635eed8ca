// InterfaceBuild: the small builders the castle battle's scene code lays its retained
// interface out with (LevelLoader for the common interface, CastleOverlays for what a
// level adds on top), so that every panel, text and button of a battle is placed and
// coloured the same way. Places and sizes are points (UIRect::Units::Points): pixels at
// density 1, and as many more as the screen's density asks for, so a button stays as large
// under the finger on a dense phone.
#pragma once

#include <functional>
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
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kPanelColor{0.1f, 0.1f, 0.12f, 0.85f};
// The veil over the battle under a menu that holds it still (MenuVeil.h).
inline constexpr Color kMenuVeilColor{0.02f, 0.02f, 0.04f, 0.45f};

// Stacking layers (UI.h) of what lies over the battle: the menus (mission, settings, pause),
// then the end panels, then the tutorial. The battle's own interface is layer 0.
inline constexpr int kMenuLayer = 10;
inline constexpr int kSettingsLayer = kMenuLayer + 1;  // the settings open over the pause menu
inline constexpr int kEndLayer = 20;
inline constexpr int kTutorialLayer = 30;

// The screen's size in points: what a panel of a size in points must fit in.
inline glm::vec2 screenPoints(Game& g) {
  const float density = g.screen().dpiScale > 0.0f ? g.screen().dpiScale : 1.0f;
  return {static_cast<float>(g.screen().width) / density, static_cast<float>(g.screen().height) / density};
}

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

// A panel of one colour placed by one anchor point, like element().
inline Object& panel(Game& g, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 at,
                     glm::vec2 size, Color color = kPanelColor) {
  UIImage& image = element<UIImage>(g, name, parent, anchor, at, size);
  image.color = color;
  return image.object();
}

// An element across the part of its parent between anchors x0 and x1 (fractions of its
// width), `top` points below the parent's top edge and `height` points tall, `gap` points
// narrower than that part: a row of a menu, or one of a row of tabs.
template <class T>
T& inRow(Game& g, const std::string& name, Object* parent, float x0, float x1, float top, float height,
         float gap = 0.0f) {
  T& e = g.createObject(name, parent).add<T>();
  e.anchorMin = {x0, 1.0f};
  e.anchorMax = {x1, 1.0f};
  e.pivot = {0.5f, 1.0f};
  e.anchoredPosition = {0.0f, -top};
  e.sizeDelta = {-gap, height};
  e.units = UIRect::Units::Points;
  return e;
}

// An element stretched over its parent, `inset` points inside its left, bottom, right and
// top edges.
template <class T>
T& stretched(Game& g, const std::string& name, Object* parent, glm::vec4 inset = glm::vec4(0.0f)) {
  T& e = g.createObject(name, parent).add<T>();
  e.anchorMin = {0.0f, 0.0f};
  e.anchorMax = {1.0f, 1.0f};
  e.anchoredPosition = {0.5f * (inset.x - inset.z), 0.5f * (inset.y - inset.w)};
  e.sizeDelta = {-(inset.x + inset.z), -(inset.y + inset.w)};
  e.units = UIRect::Units::Points;
  return e;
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

// A button with a picture and a caption; `onClick` runs on every click.
inline Object& button(Game& g, const std::string& name, Object* parent, std::string caption, glm::vec2 anchor,
                      glm::vec2 at, glm::vec2 size, std::function<void()> onClick) {
  UIButton& b = element<UIButton>(g, name, parent, anchor, at, size);
  if (onClick) b.addListener(std::move(onClick));
  Object& o = b.object();
  UIImage& image = placed(o.add<UIImage>(), anchor, at, size);
  image.color = kButtonColor;
  if (!caption.empty())
    label(g, name + " caption", &o, std::move(caption), {0.5f, 0.5f}, {0.0f, 0.0f}, size, 16, kDarkText);
  return o;
}

// Gives a button (or any element) on `o` the same place as its first UIRect, on a UIImage
// of the button colour, and a caption filling it: for buttons placed by inRow() or
// stretched().
inline Object& dressButton(Game& g, Object& o, std::string caption, int fontSize = 16) {
  const UIRect& place = *o.get<UIRect>();
  UIImage& image = o.add<UIImage>();
  image.anchorMin = place.anchorMin;
  image.anchorMax = place.anchorMax;
  image.pivot = place.pivot;
  image.anchoredPosition = place.anchoredPosition;
  image.sizeDelta = place.sizeDelta;
  image.units = place.units;
  image.color = kButtonColor;
  UIText& text = stretched<UIText>(g, o.name() + " caption", &o);
  text.text = std::move(caption);
  text.fontSize = fontSize;
  text.color = kDarkText;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  return o;
}

// A click handler that calls `method` of the C on the object named "Manager".
template <class C>
std::function<void()> onManager(Game& g, void (C::*method)()) {
  return [&g, method] {
    if (Object* m = g.find("Manager"))
      if (C* c = m->get<C>()) (c->*method)();
  };
}

}  // namespace outposts::interfacebuild
