// Component: the base of every behaviour that an object carries.
//
// Owned by its Object; lives until the object is removed. The engine calls the steps a
// component overrides, all on the main thread (see Game.h for the frame's stage order):
//   awake()        once, at creation (for a scene being built: after all its objects exist)
//   start()        once, before the component's first update, after every object created
//                  with it has run awake()
//   fixedUpdate()  every fixed step of 0.02 s of game time
//   update()       every frame
//   lateUpdate()   every frame, after update and the timed steps
//   onGUI()        every frame, in the immediate-mode GUI pass
//   onTriggerEnter(other)  when this object's trigger (or rigid body) starts touching `other`
//   onScreenChange()  in the first frame that sees the screen's new size or density (the
//                  window resized, full screen entered or left, a phone turned), before that
//                  frame's awake/start: what a component laid out from the screen in start()
//                  it lays out again here, so that the frame shows the new layout
// A switched-off component (setEnabled(false)) misses the per-frame steps; its timed steps
// go on. Only overridden steps cost anything: the engine lists a component for a step only
// when its class overrides it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/StepScheduler.h"

namespace outposts {

class Collider;
class Game;
class Object;

// A key of its own for every class, the same wherever in the program it is asked for.
template <class T>
const void* classKeyOf() {
  static const char key = 0;
  return &key;
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onScreenChange() {}

  // This component as a T when it was added as one, else null. T is a final class, so the
  // answer is a comparison of class keys, not a cast walking the class tree: the drawer
  // sorts every component of the scene this way every frame.
  template <class T>
  T* as() {
    static_assert(std::is_final_v<T>, "as<T>() tells final classes apart; use dynamic_cast for a base class");
    return classKey_ == classKeyOf<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    static_assert(std::is_final_v<T>, "as<T>() tells final classes apart; use dynamic_cast for a base class");
    return classKey_ == classKeyOf<T>() ? static_cast<const T*>(this) : nullptr;
  }

  Object& object() const { return *object_; }
  Game& game() const { return *game_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, started, not removed, and its object active with all its parents.
  bool isLive() const;

  // Runs `step` at once up to its first wait; it then belongs to this component's object.
  StepHandle startStep(Step step);
  void stopStep(StepHandle handle);
  void stopAllSteps();

 private:
  friend class Object;
  friend class Game;

  Object* object_ = nullptr;
  Game* game_ = nullptr;
  uint32_t hooks_ = 0;  // which steps the class overrides (Game::Hook bits)
  const void* classKey_ = nullptr;  // classKeyOf() the class it was added as
  uint64_t order_ = 0;  // registration order in the game: the order of the per-step lists
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace outposts
