/*
 * Chooses a look each frame from the shared gesture and repaints the face only when that look
 * changes. Every look is derived from the colour and scale saved in start, so changes never
 * accumulate.
 */
#include "frontend/MenuButton.h"

#include "frontend/MenuGesture.h"
#include "platform/Game.h"

namespace outposts {

void MenuButton::start() {
  if (Object* f = face.get()) {
    if (auto* renderer = f->get<Renderer>()) restColor = renderer->material.color;
    restScale = f->localScale();
  }
}

void MenuButton::update() {
  MenuGesture& gesture = game().shared<MenuGesture>();
  gesture.observe(game());
  Look next = Look::Rest;
  // A press that began elsewhere and slides onto this button shows Hover, not Press.
  if (gesture.hovered() == &object()) next = gesture.pressedOn() == &object() ? Look::Press : Look::Hover;
  if (next != look_) show(next);
}

void MenuButton::show(Look look) {
  // Recorded before the face is checked, so a button without one does not retry every frame.
  look_ = look;
  Object* f = face.get();
  if (!f) return;
  auto* renderer = f->get<Renderer>();
  if (!renderer) return;
  // Both targets carry the resting alpha, so blending leaves transparency alone.
  const Color white{1.0f, 1.0f, 1.0f, restColor.a}, black{0.0f, 0.0f, 0.0f, restColor.a};
  switch (look) {
    case Look::Rest:
      renderer->material.color = restColor;
      f->setLocalScale(restScale);
      break;
    case Look::Hover:
      renderer->material.color = lerp(restColor, white, kHoverLighten);
      f->setLocalScale(restScale);
      break;
    case Look::Press:
      renderer->material.color = lerp(restColor, black, kPressDarken);
      f->setLocalScale({restScale.x * kPressShrink, restScale.y, restScale.z * kPressShrink});
      break;
  }
}

}  // namespace outposts
