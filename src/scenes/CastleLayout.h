// CastleLayout: how a castle battle's interface sits on a screen of any shape. On a wide
// screen (1 200 points across or more, played with a mouse) every element keeps the place
// the level's builders gave it. On a narrower one, or on a phone (held upright, or dense:
// LayoutCheck's rules), the interface is laid out afresh from the screen's size in points:
//
//   top edge      the two strength bars side by side, the unit count under them, then the
//                 small buttons (Mission, Surrender, Pause, Settings, 90, 180, Reset) flowed
//                 into as many rows as the width needs (frontend/GridFlow.h), then gold;
//   bottom edge   the unit cards in one row, shrunk to fit the width (never under a
//                 fingertip; a second row when even that does not fit), and above them
//                 Select, Bomb with its loading bar, the two show/hide toggles and, while
//                 the touch scheme shows, its Deploy and Move, flowed the same way (the
//                 shown ones only, so the row has no gaps);
//   between       the joystick at the left and the pan buttons at the right;
//   centred       the start panel's texts, the mission panel and the tutorial's pages no
//                 wider than the screen (a page's text broken into lines for its width,
//                 not for the wide screen's), the tutorial's Back and Skip under its Next;
//                 on every screen, the settings and pause menus inside it, open or not
//                 (CastleMenuLayout.h).
//
// On a phone every button is at least a touch target (9 mm) each way. What it moves it
// moves whole: a button's picture and caption with it.
//
// Owned by an object the level builds after the Manager (so that the roster's unit cards
// exist when it starts); lays out at start and again in the frame that sees a new screen
// size or density (onScreenChange), from the places as built, so that turning back to a
// wide screen gives the built layout exactly; and again in the frame after the touch scheme
// comes on (at the first touch) or goes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class UIRect;

class CastleLayout final : public Component {
 public:
  ObjectRef startPanel, gamePanel, mission, mobile, tutorial;
  ObjectRef settingsMenu, pauseMenu;  // fitted to every screen, wide ones too (CastleMenuLayout.h)

  void start() override;
  void update() override;  // lays out again when the touch scheme comes on or goes
  void onScreenChange() override { layOut(); }
  void layOut();
  bool compact() const { return compact_; }  // laid out for a narrow screen or a phone

 private:
  struct Place {
    UIRect* rect = nullptr;
    ObjectRef object;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  void remember(Object& root);
  void restore();

  std::vector<Place> built_;
  std::vector<std::pair<ObjectRef, std::string>> pages_;  // the tutorial's texts as built
  bool compact_ = false;
  bool touchScheme_ = false;  // the touch scheme showed at the last layout
  bool started_ = false;
};

}  // namespace outposts
