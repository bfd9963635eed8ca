#include "castle/CamController.h"

#include "platform/Game.h"

namespace outposts {

void CamController::update() {
  Game& g = game();
  const Shared& s = g.shared<Shared>();
  if (g.find("Mobile")) {
    // The touch hook: one or two touches are looked at while the touch camera is enabled,
    // but the camera moves only through the pan buttons.
    if (g.shared<MobileState>().camEnabled) touchesSeen = g.input().touchCount();
    return;
  }
  Object& camera = object();
  const Input& input = g.input();
  const float step = s.movespeed * g.clock().deltaTime();
  if (input.keyHeld(Key::A)) camera.translate(camera.right() * -step);
  if (input.keyHeld(Key::D)) camera.translate(camera.right() * step);
  if (input.keyHeld(Key::W)) camera.translate(camera.up() * step);
  if (input.keyHeld(Key::S)) camera.translate(camera.up() * -step);
  camera.translate(camera.forward() * (input.wheelDelta() * g.clock().deltaTime() * s.zoomSpeed));
}

}  // namespace outposts
