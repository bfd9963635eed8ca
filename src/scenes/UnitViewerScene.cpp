#include "scenes/UnitViewerScene.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "castle/BaseAnimController.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/LayoutCheck.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/InterfaceBuild.h"

namespace outposts {

namespace {

// The retained buttons and the model's name, points.
const glm::vec2 kNextSize{220.0f, 50.0f};
const glm::vec2 kBackSize{120.0f, 50.0f};
const glm::vec2 kCaptionSize{420.0f, 36.0f};

using interfacebuild::element;
using interfacebuild::kDarkText;
using interfacebuild::label;

enum class Ending { Loop, BackToIdle, Hold };

struct Move {
  const char* trigger;
  float seconds;
  Ending ending;
};

// Every move a controller can ask for, as the viewer plays it. Names not listed here (a
// controller field renamed in the scene) get a one-second move that goes back to Idle.
constexpr Move kMoves[] = {
    {"Idle", 2.0f, Ending::Loop},          {"Run", 0.8f, Ending::Loop},
    {"Walk", 1.2f, Ending::Loop},          {"Threaten", 1.0f, Ending::Loop},
    {"Atack_0", 1.0f, Ending::BackToIdle}, {"Atack_1", 0.8f, Ending::BackToIdle},
    {"Atack_2", 1.1f, Ending::BackToIdle}, {"GetDamage", 0.5f, Ending::BackToIdle},
    {"GetDamage_1", 0.6f, Ending::BackToIdle}, {"LookInStumik", 2.0f, Ending::BackToIdle},
    {"Die", 1.2f, Ending::Hold},
};

Move moveFor(const std::string& trigger) {
  for (const Move& m : kMoves)
    if (trigger == m.trigger) return m;
  return {nullptr, 1.0f, Ending::BackToIdle};
}

std::vector<std::string> baseTriggers(const BaseAnimController& c) {
  return {c._runTr, c._atack_0_Tr, c._gd_Tr, c._dieTr, "Idle"};
}

// Adds a weapon set's controller to `o` and answers the triggers its buttons fire.
using AddController = std::function<std::vector<std::string>(Object&)>;

struct Unit {
  const char* name;
  const char* mesh;
  const char* controller;
  AddController add;
};

template <class Controller>
AddController controller(std::function<std::vector<std::string>(const Controller&)> own) {
  return [own](Object& o) {
    const Controller& c = o.add<Controller>();
    std::vector<std::string> triggers = baseTriggers(c);
    for (std::string& t : own(c)) triggers.push_back(std::move(t));
    return triggers;
  };
}

std::vector<Unit> units() {
  return {
      {"Knight", "model/knight", "Sword_Shield",
       controller<Sword_Shield>([](const Sword_Shield& c) -> std::vector<std::string> {
         return {c._atack_1, c._atack_2, c._threaten, c._gd_1};
       })},
      {"Axeman", "model/axeman", "Axe",
       controller<Axe>([](const Axe& c) -> std::vector<std::string> { return {c._atack_1}; })},
      {"Spearman", "model/spearman", "Spear",
       controller<Spear>([](const Spear& c) -> std::vector<std::string> { return {c._threaten}; })},
      {"Enemy spearman", "model/enemy_spearman", "Spear_Shield",
       controller<Spear_Shield>([](const Spear_Shield& c) -> std::vector<std::string> { return {c._threaten}; })},
      {"Archer", "model/archer", "Weaponless",
       controller<Weaponless>([](const Weaponless& c) -> std::vector<std::string> {
         return {c._lookInStumik, c._walk};
       })},
  };
}

// A light button with a dark caption; `onClick` runs on every click.
Object& button(Game& g, const std::string& name, std::string caption, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
               std::function<void()> onClick) {
  UIButton& b = element<UIButton>(g, name, nullptr, anchor, at, size);
  b.addListener(std::move(onClick));
  UIImage& image = interfacebuild::placed(b.object().add<UIImage>(), anchor, at, size);
  image.color = interfacebuild::kButtonColor;
  label(g, name + " caption", &b.object(), std::move(caption), {0.5f, 0.5f}, {0.0f, 0.0f}, size, 18, kDarkText);
  return b.object();
}

// The camera stands in front of the model and a little to its right, so that arms and legs
// swinging forward and back read from the side as well.
void addStage(Game& g) {
  Object& cam = g.createObject("Main Camera");
  cam.setTag("MainCamera");
  // Units are drawn three times as large as they are (about 5.4 tall, the art layer's
  // kUnitDrawScale): the camera frames that.
  cam.setPosition({6.0f, 5.0f, 10.0f});
  cam.lookAt({0.0f, 2.6f, 0.0f});
  Camera& camera = cam.add<Camera>();
  camera.fieldOfView = 45.0f;
  camera.farClip = 100.0f;
  camera.background = Color::fromBytes(40, 52, 70);

  Object& sun = g.createObject("Directional Light");
  sun.setEulerAngles({50.0f, -150.0f, 0.0f});  // from behind the camera, onto the face
  sun.add<Light>().intensity = 1.0f;

  Object& ground = g.createObject("Ground");
  ground.setLocalScale({10.0f, 1.0f, 10.0f});
  Renderer& look = ground.add<Renderer>();
  look.mesh = "quad";
  look.material.mainTexture = "castle/ground";
  look.material.color = Color::fromBytes(96, 128, 64);
  look.sortingOrder = -10;
}

}  // namespace

void addViewerStates(Animator& animator, const std::vector<std::string>& triggers) {
  for (const std::string& trigger : triggers) {
    const Move move = moveFor(trigger);
    animator.addClip({trigger, move.seconds, move.ending == Ending::Loop});
    animator.addTransition(std::string(AnimatorTransition::kAnyState), trigger, trigger, 0.15f);
  }
  // The returns come after every trigger's transition, so that a press during a one-shot
  // move is taken before the move's own way back.
  for (const std::string& trigger : triggers)
    if (moveFor(trigger).ending == Ending::BackToIdle) animator.addTransition(trigger, "", "Idle", 0.2f).exitTime = 1.0f;
  animator.play("Idle");
}

namespace {

// Every rectangle of `o` (the button's own, its picture's and its caption's) anchored at
// `anchor` of the screen, `at` and `size` points.
void setPlace(Object* o, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  if (!o) return;
  for (Object* part : {o, o->child(0)})
    if (part)
      for (const auto& component : part->components())
        if (auto* rect = dynamic_cast<UIRect*>(component.get())) {
          if (part == o) {
            rect->anchorMin = rect->anchorMax = anchor;
            rect->anchoredPosition = at;
          }
          rect->sizeDelta = size;
        }
}

}  // namespace

void UnitViewer::layOut() {
  const Screen& screen = game().screen();
  const float density = screen.dpiScale > 0.0f ? screen.dpiScale : 1.0f;
  const float touch = layoutRulesFor(screen).leastTarget / density + 1.0f;  // points
  const float height = std::max(kNextSize.y, touch);
  const float width = static_cast<float>(screen.width) / density;
  // The controllers' columns reach this far in from either edge, points.
  const float scale = BaseAnimController::buttonScale(screen) / density;
  const float columns = (10.0f + BaseAnimController::kButtonWidth) * scale + 8.0f;
  const glm::vec2 back{kBackSize.x, std::max(kBackSize.y, touch)};
  setPlace(backButton.get(), {1.0f, 0.0f}, {-80.0f, 45.0f}, back);
  Object* captionObject = caption ? &caption->object() : nullptr;
  if (0.5f * width - 0.5f * kNextSize.x >= columns) {
    setPlace(nextButton.get(), {0.5f, 1.0f}, {0.0f, -40.0f}, {kNextSize.x, height});
    setPlace(captionObject, {0.5f, 1.0f}, {0.0f, -(40.0f + 0.5f * height + 30.0f)}, kCaptionSize);
    return;
  }
  const float next = std::min(kNextSize.x, width - 16.0f - back.x - 8.0f - 20.0f);
  setPlace(nextButton.get(), {0.0f, 0.0f}, {8.0f + 0.5f * next, 45.0f}, {next, height});
  setPlace(captionObject, {0.5f, 0.0f}, {0.0f, 45.0f + 0.5f * height + 8.0f + 0.5f * kCaptionSize.y},
           {width - 16.0f, kCaptionSize.y});
}

void UnitViewer::update() {
  if (game().input().keyPressed(Key::Escape)) game().loadScene(backTo);
}

// A state is never entered from itself, so a press of the button of the move already
// playing would wait and cut the next move short the moment it began: it is dropped.
void UnitViewer::lateUpdate() {
  Object* model = models.empty() ? nullptr : models[shown_].model.get();
  Animator* animator = model ? model->get<Animator>() : nullptr;
  if (animator) animator->resetTrigger(animator->state());
}

void UnitViewer::show(size_t index) {
  if (models.empty()) return;
  shown_ = index % models.size();
  for (size_t i = 0; i < models.size(); ++i)
    if (Object* o = models[i].model.get()) o->setActive(i == shown_);
  if (caption) caption->text = models[shown_].caption;
}

void buildUnitViewerScene(Game& g) {
  addStage(g);
  UnitViewer& viewer = g.createObject("Unit viewer").add<UnitViewer>();
  for (const Unit& unit : units()) {
    Object& model = g.createObject(unit.name);
    model.setEulerAngles({0.0f, 10.0f, 0.0f});
    model.add<Renderer>().mesh = unit.mesh;
    Animator& animator = model.add<Animator>();
    addViewerStates(animator, unit.add(model));
    viewer.models.push_back({&model, std::string(unit.name) + " (" + unit.controller + ")"});
  }
  // At the top centre, clear of the controllers' columns at both edges.
  viewer.nextButton = ObjectRef(&button(g, "Next model button", "Next model", {0.5f, 1.0f}, {0.0f, -40.0f},
                                        kNextSize, [&viewer] { viewer.showNext(); }));
  viewer.caption = &label(g, "Model name", nullptr, "", {0.5f, 1.0f}, {0.0f, -95.0f}, kCaptionSize, 22);
  viewer.backButton = ObjectRef(&button(g, "Back button", "Back", {1.0f, 0.0f}, {-80.0f, 45.0f}, kBackSize,
                                        [&g, &viewer] { g.loadScene(viewer.backTo); }));
  viewer.show(0);
}

}  // namespace outposts
