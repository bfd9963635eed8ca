// Gui: the immediate-mode GUI — boxes, buttons and labels that components ask for from their
// onGUI() every frame, and that exist only for that frame.
//
// Owned by Game. In the frame's GUI stage Game calls beginPass(), which empties the list,
// then every component's onGUI(); each call adds one command to the list and a button
// answers at once whether it was clicked. The device draws the list (through Dear ImGui) in
// the drawing stage that follows; the list, and the strings in it, stay valid until the next
// frame's beginPass().
//
// Rectangles here are pixels from the TOP-left corner of the screen, y downwards, as
// immediate-mode GUIs lay them out, unlike the rest of the engine's screen points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Render.h"

namespace outposts {

class Game;

// x, y: the top-left corner, pixels from the screen's top-left.
struct GuiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // A point in the same top-left pixels; left and top edges in, right and bottom edges out.
  bool contains(glm::vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  bool operator==(const GuiRect&) const = default;
};

// How an element looks. Empty or zero fields leave the device's default look: name "" the
// default style of the element's kind, fontSize 0 the default size, texture "" the kind's
// own background. Colours tint (white leaves as is).
struct GuiStyle {
  std::string name;
  int fontSize = 0;
  Color textColor;
  Color background;
  std::string texture;
  std::optional<TextAnchor> alignment;  // none: the kind's usual, see alignmentOf()
};

class Gui {
 public:
  struct Command {
    enum class Kind { Box, Button, Label };
    Kind kind = Kind::Box;
    GuiRect rect;
    std::string text;
    GuiStyle style;
  };

  explicit Gui(Game& game) : game_(game) {}
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // A framed panel with a caption.
  void box(GuiRect rect, std::string text, const GuiStyle& style = {});
  // A button; true in the frame in which the player clicked it: the primary mouse button
  // went up over it this frame or, without that, the first touch that ended this frame
  // ended over it. Every button under the point answers true; layouts do not overlap them.
  bool button(GuiRect rect, std::string text, const GuiStyle& style = {});
  // Text alone.
  void label(GuiRect rect, std::string text, const GuiStyle& style = {});

  // This frame's commands in the order they were asked for, which is the drawing order.
  const std::vector<Command>& commands() const { return commands_; }
  // Empties the list; Game calls it before the components' onGUI().
  void beginPass() { commands_.clear(); }

  // A bottom-left screen point (as Input gives) in the top-left pixels of GuiRect.
  glm::vec2 toGuiPoint(glm::vec2 screenPoint) const;

 private:
  Game& game_;
  std::vector<Command> commands_;
};

// The alignment a command's text is drawn with: its style's, else its kind's usual one
// (a box's caption at the upper centre, a button's in the middle, a label's upper left).
TextAnchor alignmentOf(const Gui::Command& command);

}  // namespace outposts
