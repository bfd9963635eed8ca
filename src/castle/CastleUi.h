// Small helpers of the castle battle's interface code: panels shown and hidden by their
// active flag, texts and pictures reached on an object or under it, the main camera's
// object. Every helper does nothing (or answers false) when the object is missing.
#pragma once

#include <string>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace outposts::castleUi {

// Showing: the object is there and switched on itself (its parents aside).
inline bool showing(const ObjectRef& panel) { return panel && panel->activeSelf(); }
inline void show(const ObjectRef& panel, bool on) {
  if (Object* o = panel.get()) o->setActive(on);
}

// The first T on the object, else on its children, depth first.
template <class T>
T* element(const ObjectRef& holder) {
  Object* o = holder.get();
  return o ? o->getInChildren<T>() : nullptr;
}

// The first T under the object, not on the object itself.
template <class T>
T* childElement(const ObjectRef& holder) {
  Object* o = holder.get();
  if (!o) return nullptr;
  for (Object* c : o->children())
    if (T* t = c->getInChildren<T>()) return t;
  return nullptr;
}

inline void setText(UIText* text, std::string value) {
  if (text) text->text = std::move(value);
}

inline Object* mainCameraObject(Game& game) {
  Camera* camera = Camera::main(game);
  return camera ? &camera->object() : nullptr;
}

}  // namespace outposts::castleUi
