/*
 * Maps the stored experience total to the bar's position and length and the arrow's position;
 * update recomputes all three from xp, so a later read shows without further calls.
 */
#include "results/xpBarScaler.h"

#include "battle/gameManager.h"
#include "platform/Game.h"

namespace outposts {

namespace {

constexpr const char* kExperienceKey = "userExperience";

}  // namespace

void xpBarScaler::start() { xp = static_cast<float>(game().prefs().getInt(kExperienceKey)); }

void xpBarScaler::update() {
  Game& g = game();
  if (!fetchPrefs && g.shared<gameManager::Shared>().GameIsFinished && g.find("___SceneGraph"))
    startStep(delayedFetch());

  Object& bar = object();
  glm::vec3 position = bar.localPosition();
  // The bar's centre moves as its length grows: 9300 experience gives z = -2.3 and length 4.65.
  position.z = xp / 4650.0f - 4.3f;
  bar.setLocalPosition(position);
  glm::vec3 scale = bar.localScale();
  scale.z = xp / 2000.0f;
  bar.setLocalScale(scale);
  Object* arrow = arrowObject.get();
  if (arrow) {
    glm::vec3 arrowPosition = arrow->localPosition();
    arrowPosition.z = xp / 2450.0f - 4.3f;
    arrow->setLocalPosition(arrowPosition);
  }

  // These caps take over near 20000 experience, where length reaches 10; the arrow's follows at
  // 20090.
  if (bar.localPosition().z > 0.0f) bar.setLocalPosition({bar.localPosition().x, bar.localPosition().y, 0.0f});
  if (bar.localScale().z > 10.0f) bar.setLocalScale({bar.localScale().x, bar.localScale().y, 10.0f});
  if (arrow && arrow->localPosition().z > 3.9f)
    arrow->setLocalPosition({arrow->localPosition().x, arrow->localPosition().y, 3.9f});
}

Step xpBarScaler::delayedFetch() {
  co_await wait(0.5f);
  // Once set, update starts no further reads.
  fetchPrefs = true;
  xp = static_cast<float>(game().prefs().getInt(kExperienceKey));
}

}  // namespace outposts
