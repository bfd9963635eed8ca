#include "platform/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/FontMetrics.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/TapTarget.h"

namespace outposts {

namespace {

// Rounding of drawn positions (texts are put on whole pixels) and of float layouts.
constexpr float kSlack = 1.0f;
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kTouchTargetMillimetres = 9.0f;
constexpr float kPhonePointsPerInch = 160.0f;

using Kind = LayoutElement::Kind;

std::string pathOf(const Object& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

bool shown(const Object& o) { return o.activeInHierarchy() && !o.isRemoved(); }

float textColumn(TextAnchor a) {  // 0 left, 0.5 centre, 1 right
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

float textRow(TextAnchor a) {  // 0 bottom, 0.5 middle, 1 top
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 0.0f;
  }
}

Rect screenOf(const Game& game) {
  return {0.0f, 0.0f, static_cast<float>(game.screen().width), static_cast<float>(game.screen().height)};
}

// The screen rectangle around world points seen through the camera.
template <size_t N>
Rect projected(const Camera& camera, const std::array<glm::vec3, N>& corners) {
  glm::vec2 low{INFINITY}, high{-INFINITY};
  for (const glm::vec3& c : corners) {
    const glm::vec3 p = camera.worldToScreenPoint(c);
    low = glm::min(low, glm::vec2(p));
    high = glm::max(high, glm::vec2(p));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

std::array<glm::vec3, 8> boxCorners(glm::vec3 low, glm::vec3 high) {
  return {glm::vec3{low.x, low.y, low.z},  {high.x, low.y, low.z},  {low.x, high.y, low.z},  {high.x, high.y, low.z},
          glm::vec3{low.x, low.y, high.z}, {high.x, low.y, high.z}, {low.x, high.y, high.z}, {high.x, high.y, high.z}};
}

// The screen rectangle around a collider's world shape.
Rect projectedShape(const Camera& camera, const Shape& shape) {
  if (const Box* box = std::get_if<Box>(&shape)) {
    std::array<glm::vec3, 8> corners = boxCorners(-box->halfExtents, box->halfExtents);
    for (glm::vec3& c : corners) c = box->center + box->rotation * c;
    return projected(camera, corners);
  }
  if (const Sphere* s = std::get_if<Sphere>(&shape))
    return projected(camera, boxCorners(s->center - glm::vec3(s->radius), s->center + glm::vec3(s->radius)));
  const Capsule& c = std::get<Capsule>(shape);
  return projected(camera, boxCorners(glm::min(c.a, c.b) - glm::vec3(c.radius), glm::max(c.a, c.b) + glm::vec3(c.radius)));
}

template <class T>
T* firstEnabled(const Object& object) {
  for (const auto& component : object.components())
    if (auto* t = dynamic_cast<T*>(component.get()); t && t->enabled()) return t;
  return nullptr;
}

// The interactive element that takes a tap on this retained element: the first button,
// or interactable slider or drop-down, on its object or up its parents.
const UIRect* handlerOf(const UIRect* element) {
  for (const Object* o = element ? &element->object() : nullptr; o; o = o->parent())
    for (const auto& component : o->components()) {
      if (!component->enabled()) continue;
      if (auto* b = dynamic_cast<const UIButton*>(component.get())) return b;
      if (auto* s = dynamic_cast<const UISlider*>(component.get()); s && s->interactable) return s;
      if (auto* d = dynamic_cast<const UIDropdown*>(component.get()); d && d->interactable) return d;
    }
  return nullptr;
}

bool within(const Rect& inner, const Rect& outer);

// The element is there for the player unless, at its centre, something stacked over it
// hides it: a panel of the interface that takes taps and is no button (a page over the
// menu it replaces), or a button that covers it whole (a page's button over a page). A
// button over part of it leaves it there, to be reported as an overlap; its own label
// (whose taps it takes) hides nothing. One whose centre is off the screen is always there.
bool countsOnInterface(Game& game, const UIRect& element, const Rect& rect) {
  const glm::vec2 centre = rect.center();
  if (!screenOf(game).contains(centre)) return true;
  // From the top of the stack down: by layer, then the later over the earlier (UI.h).
  std::vector<std::pair<int, const Object*>> stacked;
  for (const auto& object : game.objects())
    if (object->hasUiElement() && shown(*object)) stacked.emplace_back(stackingLayer(*object), object.get());
  std::stable_sort(stacked.begin(), stacked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto entry = stacked.rbegin(); entry != stacked.rend(); ++entry) {
    const auto& components = entry->second->components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
      if (component->get() == &element) return true;
      auto* over = dynamic_cast<const UIRect*>(component->get());
      if (!over || !over->raycastTarget || !over->enabled() || !over->contains(centre)) continue;
      const UIRect* handler = handlerOf(over);
      if (!handler) return false;
      if (handler != &element && within(rect, handler->screenRect())) return false;
    }
  }
  return true;
}

void gatherInterface(Game& game, std::vector<LayoutElement>& out) {
  for (const auto& object : game.objects()) {
    if (!object->hasUiElement() || !shown(*object)) continue;
    for (const auto& component : object->components()) {
      if (!component->enabled()) continue;
      Kind kind;
      if (dynamic_cast<const UIButton*>(component.get()))
        kind = Kind::Button;
      else if (auto* s = dynamic_cast<const UISlider*>(component.get()); s && s->interactable)
        kind = Kind::Slider;
      else if (auto* d = dynamic_cast<const UIDropdown*>(component.get()); d && d->interactable)
        kind = Kind::Dropdown;
      else
        continue;
      const auto& element = static_cast<const UIRect&>(*component);
      const Rect rect = element.screenRect();
      if (!countsOnInterface(game, element, rect)) continue;
      out.push_back({kind, pathOf(*object), rect, rect, object.get()});
    }
  }
}

void gatherGui(Game& game, std::vector<LayoutElement>& out) {
  const auto height = static_cast<float>(game.screen().height);
  for (const Gui::Command& command : game.gui().commands()) {
    if (command.kind != Gui::Command::Kind::Button) continue;
    const GuiRect& r = command.rect;
    const Rect rect{r.x, height - r.y - r.height, r.width, r.height};
    out.push_back({Kind::GuiButton, command.text, rect, rect, nullptr});
  }
}

// The tap targets and the other colliders that the tap ray through a screen point enters
// before `depth` along it, nearest first: each cast starts again just past the last entry.
struct Crossing {
  const Collider* collider;
  bool target;
};
std::vector<Crossing> crossings(Game& game, const Camera& camera, glm::vec2 point, const Object& self, float depth) {
  std::vector<Crossing> out;
  Ray ray = camera.screenPointToRay(point);
  float travelled = 0.0f;
  constexpr int kMostCrossings = 16;
  for (int i = 0; i < kMostCrossings; ++i) {
    const std::optional<RaycastHit> hit = game.physics().raycast(ray);
    if (!hit || hit->object == &self || travelled + hit->distance >= depth - 1e-3f) break;
    out.push_back({hit->collider, firstEnabled<TapTarget>(*hit->object) != nullptr});
    constexpr float kPast = 1e-3f;
    travelled += hit->distance + kPast;
    ray.origin += ray.direction * (hit->distance + kPast);
  }
  return out;
}

// Something at `depth` along the tap ray through `point` is hidden from the player: a
// collider that is no tap target (the ground over a hidden page, a parked panel's shield)
// lies before it, or a tap target that covers it whole (a lock over a level's button).
bool hiddenInWorld(Game& game, const Camera& camera, glm::vec2 point, const Object& self, float depth,
                   const Rect& rect) {
  for (const Crossing& c : crossings(game, camera, point, self, depth)) {
    if (!c.target) return true;
    if (within(rect, projectedShape(camera, c.collider->worldShape()))) return true;
  }
  return false;
}

// A collider that is no tap target lies before a world text: the text is hidden with what
// it belongs to. (A button's own collider stands under or over its label; that hides
// nothing.)
bool hiddenBehindShield(Game& game, const Camera& camera, glm::vec2 point, const Object& self, float depth) {
  for (const Crossing& c : crossings(game, camera, point, self, depth))
    if (!c.target) return true;
  return false;
}

// Under an interface panel that takes taps and is no button.
bool underPanel(Game& game, glm::vec2 point) {
  if (!screenOf(game).contains(point)) return false;
  const UIRect* top = game.ui().elementAt(point);
  return top && !handlerOf(top);
}

float depthAlong(const Camera& camera, glm::vec2 point, glm::vec3 world) {
  const Ray ray = camera.screenPointToRay(point);
  return glm::dot(world - ray.origin, ray.direction);
}

void gatherWorldButtons(Game& game, const Camera& camera, std::vector<LayoutElement>& out) {
  for (Collider* collider : game.physics().colliders()) {
    const Object& object = collider->object();
    if (!collider->enabled() || !shown(object)) continue;
    const TapTarget* target = firstEnabled<TapTarget>(object);
    if (!target) continue;
    const Rect rect = projectedShape(camera, collider->worldShape());
    const glm::vec2 centre{camera.worldToScreenPoint(collider->worldCenter())};
    const float depth = depthAlong(camera, centre, collider->worldCenter());
    if (hiddenInWorld(game, camera, centre, object, depth, rect) || underPanel(game, centre)) continue;
    out.push_back({Kind::WorldButton, pathOf(object), rect, rect, &object});
  }
}

// Where the device draws a world text: a quad in its object's x-y plane, as wide and tall
// as its raster scaled to characterSize a line, placed by its anchor.
std::array<glm::vec3, 4> worldTextCorners(FontMetrics& fonts, const TextMesh& t) {
  const TextExtent raster = fonts.measure(t.text, kWorldTextPixels);
  const float line = t.characterSize * 0.1f * static_cast<float>(t.fontSize > 0 ? t.fontSize : 10);
  const float perPixel = line / static_cast<float>(fonts.lineSkip(kWorldTextPixels));
  const float w = static_cast<float>(raster.width) * perPixel, h = static_cast<float>(raster.height) * perPixel;
  const float x0 = -textColumn(t.anchor) * w, y0 = -textRow(t.anchor) * h;
  const glm::mat4 place = t.object().localToWorld();
  std::array<glm::vec3, 4> corners{glm::vec3{x0, y0, 0}, {x0 + w, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}};
  for (glm::vec3& c : corners) c = glm::vec3(place * glm::vec4(c, 1.0f));
  return corners;
}

// The button a world text labels, found among the elements gathered so far.
const LayoutElement* labelled(const std::vector<LayoutElement>& buttons, const Object& text) {
  for (const LayoutElement& e : buttons) {
    if (e.kind != Kind::WorldButton) continue;
    const TapTarget* target = e.object->get<TapTarget>();
    if (target && target->label.is(&text)) return &e;
  }
  return nullptr;
}

void gatherWorldTexts(Game& game, const Camera& camera, std::vector<LayoutElement>& out) {
  const size_t buttons = out.size();
  for (const auto& object : game.objects()) {
    if (!shown(*object)) continue;
    const TextMesh* t = firstEnabled<TextMesh>(*object);
    if (!t || t->text.empty() || t->color.a <= 0.0f) continue;
    const std::array<glm::vec3, 4> corners = worldTextCorners(game.fonts(), *t);
    const Rect rect = projected(camera, corners);
    const glm::vec3 middle = 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
    const glm::vec2 centre = rect.center();
    const float depth = depthAlong(camera, centre, middle);
    if (hiddenBehindShield(game, camera, centre, *object, depth) || underPanel(game, centre)) continue;
    const std::vector<LayoutElement> gathered(out.begin(), out.begin() + static_cast<long>(buttons));
    const LayoutElement* button = labelled(gathered, *object);
    out.push_back({Kind::WorldText, pathOf(*object), rect, button ? button->rect : screenOf(game), object.get()});
  }
}

void gatherInterfaceTexts(Game& game, std::vector<LayoutElement>& out) {
  const float density = game.screen().dpiScale;
  for (const auto& object : game.objects()) {
    if (!object->hasUiElement() || !shown(*object)) continue;
    for (const auto& component : object->components()) {
      auto* t = dynamic_cast<const UIText*>(component.get());
      if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0.0f) continue;
      const FittedText& fit = t->fitted();
      const TextExtent drawn = game.fonts().measure(fit.text, textPixels(fit.fontSize, density));
      const Rect box = t->screenRect();
      const auto w = static_cast<float>(drawn.width), h = static_cast<float>(drawn.height);
      const float x = std::round(box.x + (box.width - w) * textColumn(t->alignment));
      const float y = std::round(box.y + (box.height - h) * textRow(t->alignment));
      out.push_back({Kind::Text, pathOf(*object), {x, y, w, h}, box, object.get()});
    }
  }
}

const char* kindWord(Kind kind) {
  switch (kind) {
    case Kind::Button: return "button";
    case Kind::Slider: return "slider";
    case Kind::Dropdown: return "drop-down";
    case Kind::GuiButton: return "GUI button";
    case Kind::WorldButton: return "world button";
    case Kind::Text: return "text";
    case Kind::WorldText: return "world text";
  }
  return "element";
}

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
  return text;
}

std::string place(const Rect& r) {
  return number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height);
}

std::string named(const LayoutElement& e) { return std::string(kindWord(e.kind)) + " \"" + e.name + "\""; }

bool within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// One of the two holds the other (a button's picture and the button, a slider in a panel's
// button): not two elements side by side.
bool related(const LayoutElement& a, const LayoutElement& b) {
  if (!a.object || !b.object) return false;
  for (const Object* o = a.object; o; o = o->parent())
    if (o == b.object) return true;
  for (const Object* o = b.object; o; o = o->parent())
    if (o == a.object) return true;
  return false;
}

bool ofTaggedThing(const LayoutElement& e) {
  for (const Object* o = e.object; o; o = o->parent())
    if (!o->tag().empty()) return true;
  return false;
}

bool sameSlot(const LayoutElement& a, const LayoutElement& b) {
  return a.object && b.object && a.object->parent() && a.object->parent() == b.object->parent();
}

Rect overlapOf(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string screenWords(const Rect& screen) {
  return "the " + number(screen.width) + "x" + number(screen.height) + " screen";
}

}  // namespace

std::vector<LayoutElement> layoutElements(Game& game) {
  std::vector<LayoutElement> out;
  gatherInterface(game, out);
  gatherGui(game, out);
  if (const Camera* camera = Camera::main(game)) {
    gatherWorldButtons(game, *camera, out);
    gatherWorldTexts(game, *camera, out);
  }
  gatherInterfaceTexts(game, out);
  return out;
}

float touchTargetPixels(float dpiScale) {
  return kTouchTargetMillimetres / kMillimetresPerInch * kPhonePointsPerInch * dpiScale;
}

LayoutRules layoutRulesFor(const Screen& screen) {
  constexpr float kPhoneDensity = 2.0f;
  const bool phone = screen.height > screen.width || screen.dpiScale >= kPhoneDensity;
  return {phone ? touchTargetPixels(screen.dpiScale) : 0.0f};
}

std::vector<std::string> layoutFaults(Game& game, const LayoutRules& rules) {
  const std::vector<LayoutElement> elements = layoutElements(game);
  const Rect screen = screenOf(game);
  std::vector<std::string> faults;
  std::vector<const LayoutElement*> targets;
  for (const LayoutElement& e : elements)
    if (e.interactive()) targets.push_back(&e);

  for (const LayoutElement* e : targets)
    if (!within(e->rect, screen))
      faults.push_back(named(*e) + " at " + place(e->rect) + " is not wholly inside " + screenWords(screen));
  for (size_t i = 0; i < targets.size(); ++i)
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Rect both = overlapOf(targets[i]->rect, targets[j]->rect);
      if (both.width <= kSlack || both.height <= kSlack || related(*targets[i], *targets[j])) continue;
      faults.push_back(named(*targets[i]) + " at " + place(targets[i]->rect) + " and " + named(*targets[j]) +
                       " at " + place(targets[j]->rect) + " overlap by " + number(both.width) + "x" +
                       number(both.height));
    }
  if (rules.leastTarget > 0.0f)
    for (const LayoutElement* e : targets)
      if (std::min(e->rect.width, e->rect.height) < rules.leastTarget - kSlack)
        faults.push_back(named(*e) + " at " + place(e->rect) + " is smaller than a touch target of " +
                         number(rules.leastTarget) + " pixels a side");
  // A text of the interface that is no button's label must not lie over a button: it would
  // hide the button's own label. Texts that go with a thing of the world (a tagged object: a
  // column's count passing over a base) and covers of one slot (a lock over its level's
  // button and label) are left out.
  for (const LayoutElement& e : elements) {
    if (e.interactive() || e.box != screen || ofTaggedThing(e)) continue;
    for (const LayoutElement* t : targets) {
      const Rect both = overlapOf(e.rect, t->rect);
      if (both.width <= kSlack || both.height <= kSlack || related(e, *t) || sameSlot(e, *t)) continue;
      faults.push_back(named(e) + " at " + place(e.rect) + " lies over " + named(*t) + " at " + place(t->rect));
    }
  }
  for (const LayoutElement& e : elements) {
    if (e.interactive()) continue;
    if (e.box != screen && !within(e.rect, e.box))
      faults.push_back(named(e) + " at " + place(e.rect) + " spills out of its box " + place(e.box));
    else if (!within(e.rect, screen))
      faults.push_back(named(e) + " at " + place(e.rect) + " is not wholly inside " + screenWords(screen));
  }
  return faults;
}

}  // namespace outposts
