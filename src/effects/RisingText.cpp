/*
 * Derives height, facing and alpha from the age alone; start calls place() too, so the text is
 * already placed at age 0, before its first update.
 */
#include "effects/RisingText.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

void RisingText::start() {
  from_ = object().position();
  if (const TextMesh* text = object().get<TextMesh>()) startAlpha_ = text->color.a;
  game().remove(object(), lifetime);
  place();
}

void RisingText::update() {
  age_ += game().clock().deltaTime();
  place();
}

void RisingText::place() {
  Object& self = object();
  self.setPosition(from_ + glm::vec3(0.0f, riseSpeed * age_, 0.0f));
  // Read by the camera: its face turned the way the camera looks.
  if (Camera* camera = Camera::main(game())) self.setRotation(camera->object().rotation());
  if (TextMesh* text = self.get<TextMesh>()) {
    // The floor keeps the division valid when fadeAfter reaches lifetime. With the defaults, age
    // 0.7 gives 1 - 0.3 / 0.6, half strength.
    const float fading = std::max(lifetime - fadeAfter, 1e-3f);
    text->color.a = startAlpha_ * std::clamp(1.0f - (age_ - fadeAfter) / fading, 0.0f, 1.0f);
  }
}

}  // namespace outposts
