// The unit viewer: a developer's scene that shows one castle-battle unit model at a time,
// large, on a patch of ground, with the animation controller of its weapon set, so that
// every animation of the model can be played by hand from the controller's buttons.
//
// All models are built at once; UnitViewer keeps exactly one of them active (the others'
// objects inactive), since every controller draws its column of buttons at the same
// screen places. A retained button at the top centre (on a narrow phone, the bottom left)
// cycles to the next model, a text beside it names the model and its controller, and
// "Back" (or Escape, a phone's back key) leads to the main menu.
#pragma once

#include <string>
#include <vector>

#include "game/SceneNames.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Animator;
class Game;
class UIText;

// The name of the scene in the catalogue.
inline constexpr const char* kUnitViewerScene = "Unit viewer";

void buildUnitViewerScene(Game& game);

class UnitViewer : public Component {
 public:
  struct Shown {
    ObjectRef model;         // the unit's object: its Renderer, Animator and controller
    std::string caption;     // what the text says while it is shown
  };

  std::vector<Shown> models;
  UIText* caption = nullptr;  // the text naming the shown model; owned by its object
  ObjectRef nextButton, backButton;
  std::string backTo = scene::kMenu;

  void start() override { layOut(); }
  void onScreenChange() override { layOut(); }
  // Places the buttons and the text for the screen: the next button at the top centre, or,
  // where the controllers' columns (grown to touch targets on a phone) leave no room
  // between them, at the bottom left beside Back with the text above it.
  void layOut();
  void update() override;
  void lateUpdate() override;

  // Shows the model at `index` (wrapping), making every other one inactive.
  void show(size_t index);
  void showNext() { show(shown_ + 1); }
  size_t shown() const { return shown_; }

 private:
  size_t shown_ = 0;
};

// The viewer's state machine on a model: one looping or one-shot state per trigger in
// `triggers`, entered from any state on its trigger; one-shot moves go back to "Idle" when
// their clip has played, "Die" holds its last frame. It starts in "Idle".
void addViewerStates(Animator& animator, const std::vector<std::string>& triggers);

}  // namespace outposts
