#include "scenes/CastleOverlays.h"

#include <array>
#include <functional>
#include <utility>

#include "castle/DESTROY.h"
#include "castle/Joystick.h"
#include "castle/Manager.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "scenes/InterfaceBuild.h"
#include "scenes/LevelFile.h"
#include "scenes/TextWrap.h"

namespace outposts {

namespace {

using interfacebuild::element;
using interfacebuild::fullPanel;
using interfacebuild::kDarkText;
using interfacebuild::kLightText;
using interfacebuild::label;

constexpr Color kPanel{0.05f, 0.05f, 0.08f, 1.0f};  // opaque: the start panel's texts would show through
constexpr int kPageFontSize = 22;

// The page's button stands where the start panel's Start button does, so a player (or a
// bot) that taps on through the pages ends on Start's spot.
Object& pageButton(Game& g, const std::string& name, Object* parent, const std::string& text,
                   std::function<void()> onClick) {
  const glm::vec2 anchor{0.5f, 0.3f}, size{220.0f, 64.0f};
  UIButton& b = element<UIButton>(g, name, parent, anchor, {0.0f, 0.0f}, size);
  b.addListener(std::move(onClick));
  UIImage& look = interfacebuild::placed(b.object().add<UIImage>(), anchor, {0.0f, 0.0f}, size);
  look.color = interfacebuild::kButtonColor;
  label(g, name + " caption", &b.object(), text, {0.5f, 0.5f}, {0.0f, 0.0f}, size, 20, kDarkText);
  return b.object();
}

}  // namespace

void buildTutorial(Game& g, const std::vector<std::string>& pages) {
  if (pages.size() != kTutorialPages) return;
  Object& root = g.createObject("Tutorial");
  DESTROY& tutorial = root.add<DESTROY>();
  const std::array<ObjectRef*, kTutorialPages> pictures{&tutorial.image,  &tutorial.image2, &tutorial.image3,
                                                        &tutorial.image4, &tutorial.image5, &tutorial.image6};
  const std::array<void (DESTROY::*)(), kTutorialPages> next{
      &DESTROY::DestroyObject,  &DESTROY::DestroyObject2, &DESTROY::DestroyObject3,
      &DESTROY::DestroyObject4, &DESTROY::DestroyObject5, &DESTROY::DestroyObject6};
  for (size_t i = 0; i < kTutorialPages; ++i) {
    const std::string n = std::to_string(i + 1);
    const bool last = i + 1 == kTutorialPages;
    // Over the whole screen: the picture catches every click, so nothing behind it is pressed.
    Object& picture = fullPanel(g, "Tutorial picture " + n, &root, kPanel);
    *pictures[i] = ObjectRef(&picture);
    label(g, "Tutorial title " + n, &picture, "How to play  " + n + " / " + std::to_string(kTutorialPages),
          {0.5f, 0.8f}, {0.0f, 0.0f}, {700.0f, 60.0f}, 34, kLightText);
    label(g, "Tutorial text " + n, &picture, wrapText(pages[i], kTutorialLineLength), {0.5f, 0.56f}, {0.0f, 0.0f},
          {900.0f, 240.0f}, kPageFontSize, kLightText);
    auto page = next[i];
    pageButton(g, "Tutorial next button " + n, &picture, last ? "Play" : "Next", [&tutorial, page, last, &g] {
      (tutorial.*page)();
      // The last page is the mission: its button starts the battle at once, as Start would.
      if (last)
        if (Object* m = g.find("Manager"))
          if (Manager* manager = m->get<Manager>()) manager->startGame();
    });
  }
}

void buildJoystick(Game& g, Object& mobile, Object& buttons) {
  // Left of the battlefield, above the mode buttons (whose tops are at 240 px).
  UIImage& ring = element<UIImage>(g, "Joystick", &buttons, {0.0f, 0.0f}, {110.0f, 350.0f}, {150.0f, 150.0f});
  ring.sprite = "fx/wavecircle";
  ring.color = Color{1.0f, 1.0f, 1.0f, 0.55f};
  // The device's round pictures: a soft shade under the dashes, a glowing knob with a rim.
  UIImage& shade = element<UIImage>(g, "Joystick shade", &ring.object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
  shade.sprite = "fx/shade";
  shade.color = Color{0.0f, 0.0f, 0.0f, 0.45f};
  shade.raycastTarget = false;
  UIImage& knob = element<UIImage>(g, "Joystick knob", &ring.object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  knob.sprite = "fx/knob";
  knob.color = Color{1.0f, 0.85f, 0.45f, 1.0f};
  knob.raycastTarget = false;
  UIImage& rim = element<UIImage>(g, "Joystick knob rim", &knob.object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  rim.sprite = "fx/selection";
  rim.color = Color{1.0f, 0.95f, 0.8f, 1.0f};
  rim.raycastTarget = false;
  Joystick& stick = mobile.add<Joystick>();
  stick.ring = ObjectRef(&ring.object());
  stick.knob = ObjectRef(&knob.object());
}

}  // namespace outposts
