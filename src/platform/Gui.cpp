/*
 * Records each box, button and label as a command for later drawing, while a button also tests its
 * rectangle at once against this frame's input.
 */
#include "platform/Gui.h"

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {

glm::vec2 Gui::toGuiPoint(glm::vec2 screenPoint) const {
  // On a screen 720 pixels high, y = 700 becomes 20.
  return {screenPoint.x, static_cast<float>(game_.screen().height) - screenPoint.y};
}

void Gui::box(GuiRect rect, std::string text, const GuiStyle& style) {
  commands_.push_back({Command::Kind::Box, rect, std::move(text), style});
}

bool Gui::button(GuiRect rect, std::string text, const GuiStyle& style) {
  commands_.push_back({Command::Kind::Button, rect, std::move(text), style});
  const Input& input = game_.input();
  // A mouse release settles the answer even when it misses, so touches are not consulted then.
  if (input.mouseUp(MouseButton::Primary)) return rect.contains(toGuiPoint(input.mousePosition()));
  // Canceled touches are passed over, so an interrupted press does not click.
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Ended) return rect.contains(toGuiPoint(touch.position));
  return false;
}

void Gui::label(GuiRect rect, std::string text, const GuiStyle& style) {
  commands_.push_back({Command::Kind::Label, rect, std::move(text), style});
}

TextAnchor alignmentOf(const Gui::Command& command) {
  if (command.style.alignment) return *command.style.alignment;
  switch (command.kind) {
    case Gui::Command::Kind::Box: return TextAnchor::UpperCenter;
    case Gui::Command::Kind::Button: return TextAnchor::MiddleCenter;
    case Gui::Command::Kind::Label: return TextAnchor::UpperLeft;
  }
  // Reached only when kind holds a value outside the enum.
  return TextAnchor::UpperLeft;
}

}  // namespace outposts
