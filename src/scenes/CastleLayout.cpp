#include "scenes/CastleLayout.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "frontend/GridFlow.h"
#include "platform/Game.h"
#include "platform/LayoutCheck.h"
#include "platform/UI.h"
#include "scenes/CastleMenuLayout.h"
#include "scenes/InterfaceBuild.h"

namespace outposts {

namespace {

constexpr float kWideScreen = 1200.0f;  // points across from which the built layout stays
constexpr float kMargin = 8.0f;         // points from the screen's edges and between blocks
constexpr float kGap = 8.0f;            // between neighbours of a row
constexpr float kBarHeight = 24.0f;     // a strength bar, and the unit count's line
constexpr float kSmallButton = 36.0f;   // the height of a small button when no finger needs more
const glm::vec2 kTopButton{80.0f, kSmallButton};
const glm::vec2 kBottomButton{100.0f, 48.0f};
const glm::vec2 kCard{100.0f, 96.0f};
constexpr float kCardGap = 10.0f;
// A card shrinks to fit the width down to this much of its size (its price, damage and lives
// still read on three lines); past that it takes a second row.
constexpr float kCardLeast = 0.9f;
constexpr float kCardPadding = 7.0f;  // between the cards and their panel's edge
constexpr float kPanButton = 56.0f;
constexpr float kJoystick = 150.0f;
constexpr float kJoystickKnob = 64.0f;
const glm::vec2 kGold{160.0f, 36.0f};

// Every rectangle of `o` (a button's own and its picture's) at `centre` points from the
// bottom-left of its parent's rectangle, `size` points.
void put(Object* o, glm::vec2 centre, glm::vec2 size) {
  if (!o) return;
  for (const auto& component : o->components())
    if (auto* rect = dynamic_cast<UIRect*>(component.get())) {
      rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
      rect->pivot = {0.5f, 0.5f};
      rect->anchoredPosition = centre;
      rect->sizeDelta = size;
      rect->units = UIRect::Units::Points;
    }
}

// The size of every rectangle of `o` (a button's own and its picture's), at its place; its
// centred children (a caption, a bar's fill, a knob) are made no larger than it.
void resize(Object* o, glm::vec2 size) {
  if (!o) return;
  for (const auto& component : o->components())
    if (auto* rect = dynamic_cast<UIRect*>(component.get())) rect->sizeDelta = size;
  for (Object* child : o->children())
    if (UIRect* rect = child->get<UIRect>(); rect && rect->anchorMin == rect->anchorMax)
      rect->sizeDelta = glm::min(rect->sizeDelta, size);
}

// `o` at `centre` points from the bottom-left of its parent's rectangle, `size` points, its
// centred children no larger than it.
void place(Object* o, glm::vec2 centre, glm::vec2 size) {
  resize(o, size);
  put(o, centre, size);
}

// Narrows `o` (and its centred children) to at most `width` points.
void narrow(Object* o, float width) {
  if (!o) return;
  if (const UIRect* rect = o->get<UIRect>(); rect && rect->sizeDelta.x > width)
    resize(o, {width, rect->sizeDelta.y});
}

// The child of `parent` named `name` exactly (names with a slash, "Show/hide units", are no
// paths).
Object* childNamed(Object* parent, const std::string& name) {
  if (parent)
    for (Object* child : parent->children())
      if (child->name() == name) return child;
  return nullptr;
}

GridSpec rowSpec(size_t count, glm::vec2 cell) {
  GridSpec spec;
  spec.count = static_cast<int>(count);
  spec.cell = cell;
  spec.gap = glm::vec2(kGap);
  spec.maxColumns = std::max(1, spec.count);
  spec.minHeight = spec.goodHeight = cell.y;  // never shrunk: as many rows as the width needs
  return spec;
}

// Flows `items` (equal cells) from `topLeft` (points from the bottom-left, y up) across
// `width`; returns the bottom of the last row.
float flowRow(const std::vector<Object*>& items, glm::vec2 cell, glm::vec2 topLeft, float width) {
  const GridFlowResult grid = flowGrid(rowSpec(items.size(), cell), topLeft, {width, 1e6f});
  for (size_t i = 0; i < items.size(); ++i) place(items[i], grid.centreOf(static_cast<int>(i)), grid.cell);
  return topLeft.y - static_cast<float>(grid.rows) * grid.pitch.y + kGap;
}

// How tall the rows of `count` cells flowed across `width` are.
float rowsHeight(size_t count, glm::vec2 cell, float width) {
  const GridFlowResult grid = flowGrid(rowSpec(count, cell), {0.0f, 0.0f}, {width, 1e6f});
  return static_cast<float>(grid.rows) * grid.pitch.y - kGap;
}

// The screen in points, and the least side of a button on it (0 off a phone).
struct Frame {
  float W = 0.0f, H = 0.0f, inner = 0.0f, finger = 0.0f;
};

// The start panel's texts, the mission panel and the tutorial's pages.
void layOutPanels(const Frame& f, Object* startPanel, Object* mission, Object* tutorial) {
  // --- The start panel, the mission panel and the tutorial: no wider than the screen ---
  narrow(childNamed(startPanel, "Level title"), f.inner);
  narrow(childNamed(startPanel, "Mission briefing"), f.inner);
  if (Object* m = mission) {
    narrow(m, f.inner);
    narrow(childNamed(m, "Mission text"), f.inner - 40.0f);
  }
  // The tutorial's Back and Skip stay beside its Next (which stands where Start does) while
  // they fit across; else they go side by side under it, and the start panel's How to play
  // under where they are.
  const float sideWidth = std::min(170.0f, 0.5f * (f.inner - kGap));
  const float sideHeight = std::max(56.0f, f.finger);
  const bool beside = f.inner >= 220.0f + 2.0f * (170.0f + 24.0f);
  if (Object* how = childNamed(startPanel, "How to play button")) {
    const UIRect* r = how->get<UIRect>();
    const float height = std::max(r ? r->sizeDelta.y : 52.0f, f.finger);
    resize(how, {r ? std::min(r->sizeDelta.x, f.inner) : 220.0f, height});
    if (!beside)
      for (const auto& component : how->components())
        if (auto* rect = dynamic_cast<UIRect*>(component.get()))
          rect->anchoredPosition.y = -(32.0f + kGap + sideHeight + kGap + 0.5f * height);
  }
  if (Object* t = tutorial)
    for (Object* page : t->children())
      for (Object* piece : page->children()) {
        const std::string& name = piece->name();
        if (name.starts_with("Tutorial title") || name.starts_with("Tutorial text")) narrow(piece, f.inner);
        // The page's lines were broken for the wide screen: one paragraph, broken for this box.
        if (UIText* text = piece->get<UIText>(); text && name.starts_with("Tutorial text"))
          std::replace(text->text.begin(), text->text.end(), '\n', ' ');
        const bool back = name.starts_with("Tutorial back button");
        if (beside || (!back && !name.starts_with("Tutorial skip button"))) continue;
        for (const auto& component : piece->components())
          if (auto* rect = dynamic_cast<UIRect*>(component.get()))
            rect->anchoredPosition = {(back ? -0.5f : 0.5f) * (sideWidth + kGap), -(32.0f + kGap + 0.5f * sideHeight)};
        resize(piece, {sideWidth, sideHeight});
      }
}

// The strength bars, the unit count, the small buttons and gold, from the top edge down.
void layOutTop(const Frame& f, Object* play) {
  auto part = [play](const char* name) { return childNamed(play, name); };
  // --- Along the top edge ---
  const float barWidth = std::min(300.0f, 0.5f * (f.inner - kMargin));
  float top = f.H - kMargin;
  for (int side = 0; side < 2; ++side) {
    Object* frame = part(side == 0 ? "Player castle strength frame" : "Enemy castle strength frame");
    const float x = side == 0 ? kMargin + 0.5f * barWidth : f.W - kMargin - 0.5f * barWidth;
    place(frame, {x, top - 0.5f * kBarHeight}, {barWidth, kBarHeight});
  }
  top -= kBarHeight + 4.0f;
  if (Object* count = part("Amount of units label")) {
    place(count, {0.5f * f.W, top - 0.5f * kBarHeight}, {f.inner, kBarHeight});
  }
  top -= kBarHeight + kMargin;
  top = flowRow({part("Mission button"), part("Surrender button"), part("Pause button"), part("Speed button"),
                 part("Settings button"), part("Camera turn button"), part("Camera half turn button"),
                 part("Camera reset button")},
                {kTopButton.x, std::max(kTopButton.y, f.finger)}, {kMargin, top}, f.inner);
  top -= kMargin;
  put(part("Gold"), {kMargin + 0.5f * kGold.x, top - 0.5f * kGold.y}, kGold);
  narrow(part("gold warning"), f.inner);
}

// The unit cards along the bottom edge; returns the height above them that is free.
float layOutCards(const Frame& f, Object* play) {
  auto part = [play](const char* name) { return childNamed(play, name); };
  // --- Along the bottom edge: the unit cards ---
  float bottom = kMargin;
  if (Object* cards = part("Character panel")) {
    Object* list = childNamed(cards, "Character buttons");
    std::vector<Object*> buttons = list ? list->children() : std::vector<Object*>{};
    GridSpec spec;
    spec.count = static_cast<int>(buttons.size());
    spec.cell = kCard;
    spec.gap = glm::vec2(kCardGap);
    spec.maxColumns = std::max(1, spec.count);
    spec.minHeight = spec.goodHeight = std::max(f.finger, kCardLeast * kCard.y);
    const float width = f.inner - 2.0f * kCardPadding;
    const GridFlowResult rows = flowGrid(spec, {0.0f, 0.0f}, {width, 1e6f});
    const float height = static_cast<float>(rows.rows) * rows.pitch.y - rows.pitch.y + rows.cell.y + 2.0f * kCardPadding;
    put(cards, {0.5f * f.W, bottom + 0.5f * height}, {f.inner, height});
    if (list) {
      put(list, {0.5f * f.inner, 0.5f * height}, {f.inner, height});
      const GridFlowResult grid = flowGrid(spec, {kCardPadding, height - kCardPadding}, {width, 1e6f});
      for (size_t i = 0; i < buttons.size(); ++i) put(buttons[i], grid.centreOf(static_cast<int>(i)), grid.cell);
    }
    bottom += height + kMargin;
  }
  return bottom;
}

// The battle's controls, and the touch scheme's modes while it shows, above the cards (from
// `bottom` up), the shown ones flowed without gaps; returns the height above them that is free.
float layOutControls(const Frame& f, Object* play, Object* buttons, bool touchScheme, float bottom) {
  auto part = [play](const char* name) { return childNamed(play, name); };
  auto touchPart = [buttons](const char* name) { return childNamed(buttons, name); };
  // --- Above the cards: the battle's controls, and the touch scheme's modes ---
  const glm::vec2 control{kBottomButton.x, std::max(kBottomButton.y, f.finger)};
  std::vector<Object*> controls{part("Character selection button"), part("Bomb button"), part("Show/hide units"),
                                part("Show/hide minimap")};
  if (touchScheme)  // the touch scheme's modes: off its scheme they would leave gaps in the row
    for (const char* name : {"Deploy units button", "Switch selection mode button"})
      controls.push_back(touchPart(name));
  std::erase_if(controls, [](const Object* o) { return !o || !o->activeSelf(); });
  const float controlsTop = bottom + rowsHeight(controls.size(), control, f.inner);
  flowRow(controls, control, {kMargin, controlsTop}, f.inner);
  if (Object* bomb = part("Bomb button"))
    if (const UIRect* r = bomb->get<UIRect>())
      put(part("Loading bar"), r->anchoredPosition + glm::vec2(0.0f, 0.5f * r->sizeDelta.y + 5.0f), {r->sizeDelta.x, 6.0f});
  return controlsTop + kMargin;
}

// The touch scheme's joystick and pan buttons, from `bottom` up.
void layOutSticks(const Frame& f, Object* buttons, float bottom) {
  auto touchPart = [buttons](const char* name) { return childNamed(buttons, name); };
  // --- Between: the joystick at the left, the pan buttons at the right ---
  const float pad = std::max(kPanButton, f.finger);
  const float step = pad + 4.0f;
  const glm::vec2 padCentre{f.W - kMargin - 0.5f * pad - step, bottom + 0.5f * pad + step};
  const std::pair<const char*, glm::vec2> pans[] = {
      {"Pan right", {step, 0.0f}}, {"Pan left", {-step, 0.0f}}, {"Pan up", {0.0f, step}}, {"Pan down", {0.0f, -step}}};
  for (const auto& [name, offset] : pans) place(touchPart(name), padCentre + offset, glm::vec2(pad));
  const float ring = std::clamp(f.W - 3.0f * kMargin - (2.0f * step + pad), 0.0f, kJoystick);
  if (Object* stick = touchPart("Joystick")) {
    place(stick, {kMargin + 0.5f * ring, padCentre.y}, glm::vec2(ring));
    if (Object* knob = childNamed(stick, "Joystick knob")) resize(knob, glm::vec2(ring * kJoystickKnob / kJoystick));
  }
}

}  // namespace

void CastleLayout::start() {
  for (ObjectRef* root : {&startPanel, &gamePanel, &mission, &mobile, &tutorial, &settingsMenu, &pauseMenu})
    if (Object* o = root->get()) remember(*o);
  if (Object* t = tutorial.get())
    for (Object* page : t->children())
      for (Object* piece : page->children())
        if (const UIText* text = piece->get<UIText>(); text && piece->name().starts_with("Tutorial text"))
          pages_.emplace_back(ObjectRef(piece), text->text);
  started_ = true;
  layOut();
}

void CastleLayout::update() {
  // The touch scheme comes on at the first touch: its modes join the controls' row.
  if (started_ && (mobile.get() && mobile->activeSelf()) != touchScheme_) layOut();
}

void CastleLayout::remember(Object& root) {
  for (const auto& component : root.components())
    if (auto* rect = dynamic_cast<UIRect*>(component.get()))
      built_.push_back({rect, ObjectRef(&root), rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition,
                        rect->sizeDelta});
  for (Object* child : root.children()) remember(*child);
}

void CastleLayout::restore() {
  for (const auto& [piece, text] : pages_)
    if (Object* o = piece.get()) o->get<UIText>()->text = text;
  for (const Place& p : built_) {
    if (!p.object.get()) continue;
    p.rect->anchorMin = p.anchorMin;
    p.rect->anchorMax = p.anchorMax;
    p.rect->pivot = p.pivot;
    p.rect->anchoredPosition = p.anchoredPosition;
    p.rect->sizeDelta = p.sizeDelta;
  }
}

void CastleLayout::layOut() {
  if (!started_) return;
  restore();
  Game& g = game();
  const glm::vec2 screen = interfacebuild::screenPoints(g);
  const float density = g.screen().dpiScale > 0.0f ? g.screen().dpiScale : 1.0f;
  const float touch = layoutRulesFor(g.screen()).leastTarget / density;  // 0 off a phone
  compact_ = screen.x < kWideScreen || touch > 0.0f;
  touchScheme_ = mobile.get() && mobile->activeSelf();
  const float finger = touch > 0.0f ? touch + 2.0f : 0.0f;  // a little over the least
  layOutSettingsMenu(settingsMenu.get(), screen, finger);
  layOutPauseMenu(pauseMenu.get(), screen, finger);
  if (!compact_) return;
  Frame f;
  f.W = screen.x;
  f.H = screen.y;
  f.inner = f.W - 2.0f * kMargin;
  f.finger = finger;
  layOutPanels(f, startPanel.get(), mission.get(), tutorial.get());
  Object* play = gamePanel.get();
  if (!play) return;
  Object* buttons = childNamed(mobile.get(), "Buttons");
  layOutTop(f, play);
  const float aboveCards = layOutCards(f, play);
  layOutSticks(f, buttons, layOutControls(f, play, buttons, touchScheme_, aboveCards));
}

}  // namespace outposts
