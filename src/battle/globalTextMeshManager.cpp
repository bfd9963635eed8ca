/*
 * Plays the life of one floating text as overlapping steps. startUp() first fixes the text and the
 * starting point, which the other steps build on, and books the removal; growth and drift then
 * start together and the fade follows a second later. Each step changes a different property, so
 * they don't disturb one another.
 */
#include "battle/globalTextMeshManager.h"

#include <algorithm>

#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

void globalTextMeshManager::start() { startStep(startUp()); }

Step globalTextMeshManager::startUp() {
  init();
  game().remove(object(), lifetime);
  startStep(increaseScale());
  startStep(move());
  co_await wait(1.0f);
  startStep(fadeout());
}

void globalTextMeshManager::init() {
  startingPoint = object().position();
  if (TextMesh* text = object().get<TextMesh>()) {
    text->text = textOutput;
    text->characterSize = startingSize;
  }
}

Step globalTextMeshManager::increaseScale() {
  float t = 0.0f;
  while (t < 1.0f) {
    t += game().clock().deltaTime() * 1.4f;
    // Growth lasts about 1 / 1.4 = 0.71 s and adds about 1 / 24 = 0.042, taking the default size
    // from 0.035 to about 0.077.
    if (TextMesh* text = object().get<TextMesh>()) text->characterSize = startingSize + t / 24.0f;
    co_await nextFrame();
  }
}

Step globalTextMeshManager::move() {
  float t = 0.0f;
  while (t < 3.0f) {
    // The offset is measured from startingPoint, not added up, and the turn is read in each frame,
    // so the text follows a view that turns midway.
    t += game().clock().deltaTime();
    // Towards the screen's top: +z, or +x on a quarter-turned view.
    const glm::vec3 up = groundTurn(game()) * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 p = object().position();
    p.x = startingPoint.x + up.x * (t / 1.5f);
    p.z = startingPoint.z + up.z * (t / 1.5f);
    object().setPosition(p);
    co_await nextFrame();
  }
}

Step globalTextMeshManager::fadeout() {
  float t = 0.0f;
  while (t < 2.0f) {
    t += game().clock().deltaTime();
    // The last pass may take t past 2: the alpha stops at 0 rather than going negative.
    const float alpha = std::clamp(1.0f - t / 2.0f, 0.0f, 1.0f);
    if (Renderer* r = object().get<Renderer>()) r->material.color.a = alpha;
    if (TextMesh* text = object().get<TextMesh>()) text->color.a = alpha;
    co_await nextFrame();
  }
}

}  // namespace outposts
