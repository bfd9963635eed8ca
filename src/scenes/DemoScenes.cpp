/*
 * Two small scenes, a splash and a menu, made of flat buttons seen from above. Each button polls
 * the input itself, casts a ray from the tapped point and, when hit, starts a delayed step that
 * loads its target scene or quits.
 */
#include "scenes/DemoScenes.h"

#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

// A lifted first finger wins over the mouse; the mouse counts on press, not on release. Other
// fingers are ignored.
std::optional<glm::vec2> tapPoint(Input& input) {
  if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Ended) return input.touch(0).position;
  if (input.mouseDown(MouseButton::Primary)) return input.mousePosition();
  return std::nullopt;
}

// An empty `targetScene` makes a button that quits.
Object& addButton(Game& game, const std::string& name, const std::string& label, glm::vec3 position,
                  const std::string& targetScene) {
  Object& button = game.createObject(name);
  button.setPosition(position);
  button.setLocalScale({3.0f, 0.2f, 1.0f});
  // The ray in demoButton::update needs this collider. Its unit size takes the object's scale,
  // giving 3 by 0.2 by 1.
  auto& collider = button.add<BoxCollider>();
  collider.size = {1.0f, 1.0f, 1.0f};
  auto& look = button.add<Renderer>();
  look.mesh = "quad";
  look.material.color = Color{0.2f, 0.5f, 0.8f, 1.0f};
  button.add<demoButton>().targetScene = targetScene;
  Object& text = game.createObject(name + " label", &button);
  text.setPosition(position + glm::vec3(0.0f, 0.1f, 0.0f));
  text.setEulerAngles({90.0f, 0.0f, 0.0f});  // lying flat, read from above
  auto& mesh = text.add<TextMesh>();
  mesh.text = label;
  mesh.anchor = TextAnchor::MiddleCenter;
  mesh.characterSize = 0.3f;
  return button;
}

void addTitle(Game& game, const std::string& title) {
  Object& text = game.createObject("Title");
  text.setPosition({0.0f, 0.0f, 3.0f});
  text.setEulerAngles({90.0f, 0.0f, 0.0f});  // lying flat, read from above
  auto& mesh = text.add<TextMesh>();
  mesh.text = title;
  mesh.anchor = TextAnchor::MiddleCenter;
  mesh.characterSize = 0.6f;
}

void buildSplash(Game& game) {
  addTopDownCamera(game);
  addTitle(game, "OUTPOSTS");
  addButton(game, "PlayButton", "Play", {0.0f, 0.0f, 0.0f}, "menu");
}

void buildMenu(Game& game) {
  addTopDownCamera(game);
  addTitle(game, "Menu");
  addButton(game, "BackButton", "Back", {0.0f, 0.0f, 0.5f}, "splash");
  addButton(game, "QuitButton", "Quit", {0.0f, 0.0f, -1.5f}, "");
}

}  // namespace

// Every button sees the same tap, so each compares the hit object with its own. pressed_ stays
// set, which stops a second tap from starting act() again during the delay.
void demoButton::update() {
  if (pressed_) return;
  auto point = tapPoint(game().input());
  if (!point) return;
  auto hit = game().physics().raycastFromScreen(*point);
  if (!hit || hit->object != &object()) return;
  pressed_ = true;
  game().log("Tapped " + object().name());
  startStep(act());
}

Step demoButton::act() {
  co_await wait(delay);
  if (targetScene.empty())
    game().quit();
  else
    game().loadScene(targetScene);
}

// These names must match the targets given to addButton, "menu" and "splash".
void registerDemoScenes(SceneCatalogue& catalogue) {
  catalogue.add("splash", buildSplash);
  catalogue.add("menu", buildMenu);
}

}  // namespace outposts
