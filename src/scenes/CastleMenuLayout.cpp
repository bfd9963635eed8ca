#include "scenes/CastleMenuLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Object.h"
#include "platform/UI.h"

namespace outposts {

namespace {

constexpr float kMargin = 12.0f;  // points kept free at the screen's edges

// The settings menu as built (CastleSettingsMenu.cpp), points.
constexpr float kTabsTop = 64.0f, kTabHeight = 44.0f, kTabsToRows = 16.0f;
constexpr float kRowHeight = 50.0f, kControlHeight = 34.0f;
constexpr float kCloseHeight = 46.0f, kCloseBelow = 13.0f, kCloseToRows = 17.0f;
// The pause menu as built (CastleLevelMenu.cpp), points.
constexpr float kPauseTop = 96.0f, kPauseButton = 52.0f, kPauseGap = 14.0f, kPauseBottom = 24.0f;

// Every rectangle of `o` (a button's own and its picture's).
template <class F>
void eachRect(Object* o, F&& f) {
  if (!o) return;
  for (const auto& component : o->components())
    if (auto* rect = dynamic_cast<UIRect*>(component.get())) f(*rect);
}

// A row element (placed by its top edge, CastleSettingsMenu's and CastleLevelMenu's rows)
// moved to `top` points below its parent's top and made `height` tall; a caption at its
// centre (a button() caption) no taller than it.
void toRow(Object* o, float top, float height) {
  eachRect(o, [&](UIRect& r) {
    r.anchoredPosition.y = r.pivot.y == 1.0f ? -top : -(top + 0.5f * height);
    r.sizeDelta.y = height;
  });
  for (Object* child : o->children())
    if (UIRect* r = child->get<UIRect>(); r && r->anchorMin == r->anchorMax)
      r->sizeDelta.y = std::min(r->sizeDelta.y, height);
}

// The panel `o` (centred on the screen) at `size`, no larger than the screen less its margins.
void fitPanel(Object* o, glm::vec2 size, glm::vec2 screen) {
  const glm::vec2 room = glm::max(screen - glm::vec2(2.0f * kMargin), glm::vec2(0.0f));
  eachRect(o, [&](UIRect& r) { r.sizeDelta = glm::min(size, room); });
}

// Which row of a panel built `pitch` points apart from `first` an element at `top` is.
int rowOf(float top, float first, float pitch) { return static_cast<int>(std::floor((top - first) / pitch + 0.01f)); }

}  // namespace

void layOutSettingsMenu(Object* content, glm::vec2 screen, float finger) {
  const UIRect* panel = content ? content->get<UIRect>() : nullptr;
  if (!panel) return;
  const float tab = std::max(kTabHeight, finger);
  const float control = std::max(kControlHeight, finger);
  const float pitch = std::max(kRowHeight, control + kRowHeight - kControlHeight);
  const float close = std::max(kCloseHeight, finger);
  const float rowsTop = kTabsTop + tab + kTabsToRows;
  const float rowsBottom = kCloseBelow + close + kCloseToRows;
  int rows = 0;
  for (Object* child : content->children()) {
    const std::string& name = child->name();
    if (name.ends_with(" tab")) toRow(child, kTabsTop, tab);
    if (name == "Settings close button") {
      toRow(child, 0.0f, close);  // its height; it stands on the panel's bottom edge
      eachRect(child, [&](UIRect& r) { r.anchoredPosition.y = kCloseBelow + 0.5f * close; });
    }
    if (!name.ends_with(" panel")) continue;
    eachRect(child, [&](UIRect& r) {
      r.anchoredPosition.y = 0.5f * (rowsBottom - rowsTop);
      r.sizeDelta.y = -(rowsBottom + rowsTop);
    });
    for (Object* piece : child->children()) {
      const UIRect* r = piece->get<UIRect>();
      if (!r) continue;
      const int row = rowOf(-r->anchoredPosition.y, 0.5f * (kRowHeight - kControlHeight), kRowHeight);
      rows = std::max(rows, row + 1);
      toRow(piece, static_cast<float>(row) * pitch + 0.5f * (pitch - control), control);
    }
  }
  const glm::vec2 built = panel->sizeDelta;
  fitPanel(content, {built.x, std::max(built.y, rowsTop + static_cast<float>(rows) * pitch + rowsBottom)}, screen);
}

void layOutPauseMenu(Object* pause, glm::vec2 screen, float finger) {
  const UIRect* panel = pause ? pause->get<UIRect>() : nullptr;
  if (!panel) return;
  const float height = std::max(kPauseButton, finger);
  const float step = height + kPauseGap;
  int rows = 0;
  for (Object* child : pause->children()) {
    if (!child->get<UIButton>()) continue;
    const UIRect* r = child->get<UIRect>();
    const int row = rowOf(-r->anchoredPosition.y, kPauseTop, kPauseButton + kPauseGap);
    rows = std::max(rows, row + 1);
    toRow(child, kPauseTop + static_cast<float>(row) * step, height);
  }
  fitPanel(pause, {panel->sizeDelta.x, kPauseTop + static_cast<float>(rows) * step + kPauseBottom}, screen);
}

}  // namespace outposts
