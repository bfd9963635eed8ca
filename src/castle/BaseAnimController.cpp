/*
 * Each GUI pass reaches the subclass's panel through the virtual BaseButtons; every button then
 * goes through triggerButton, which scales it, draws it and fires its trigger on the Animator
 * found in awake.
 */
#include "castle/BaseAnimController.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/LayoutCheck.h"

namespace outposts {

void BaseAnimController::awake() { _anim = object().getInChildren<Animator>(); }

void BaseAnimController::onGUI() { BaseButtons(); }

// A least target of 59 gives 60 / 50 = 1.2; 49 or less leaves 1.
float BaseAnimController::buttonScale(const Screen& screen) {
  return std::max(1.0f, (layoutRulesFor(screen).leastTarget + 1.0f) / kButtonHeight);
}

void BaseAnimController::triggerButton(float x, float y, const char* label, const std::string& trigger) {
  const float s = buttonScale(game().screen());
  // The button is drawn before _anim is tested, so a model without an Animator still shows its
  // panel.
  if (game().gui().button(GuiRect{x * s, y * s, kButtonWidth * s, kButtonHeight * s}, label) && _anim)
    _anim->setTrigger(trigger);
}

void BaseAnimController::BaseButtons() {
  // In the places' own pixels, before buttonScale: the Idle button's right edge at the screen's.
  const auto w = static_cast<float>(game().screen().width) / buttonScale(game().screen());
  triggerButton(10, 10, "Run", _runTr);
  triggerButton(10, 80, "Atack_0", _atack_0_Tr);
  triggerButton(10, 380, "GetDamage", _gd_Tr);
  triggerButton(10, 500, "Die", _dieTr);
  // On a 1200-pixel screen at scale 1.2, w is 1000 and the button spans 890 to 990.
  triggerButton(w - 110, 10, "Idle", "Idle");
}

void Axe::BaseButtons() {
  BaseAnimController::BaseButtons();
  triggerButton(10, 130, "Atack_1", _atack_1);
}

void Spear::BaseButtons() {
  BaseAnimController::BaseButtons();
  triggerButton(10, 260, "Threaten", _threaten);
}

void Spear_Shield::BaseButtons() {
  BaseAnimController::BaseButtons();
  triggerButton(10, 140, "Threaten", _threaten);
}

// Its rows fill the gaps between the shared ones: three between 130 and 380, one from 430 to 480.
void Sword_Shield::BaseButtons() {
  BaseAnimController::BaseButtons();
  triggerButton(10, 130, "Atack_1", _atack_1);
  triggerButton(10, 180, "Atack_2", _atack_2);
  triggerButton(10, 250, "Threaten", _threaten);
  triggerButton(10, 430, "GetDamage_1", _gd_1);
}

void Weaponless::BaseButtons() {
  BaseAnimController::BaseButtons();
  triggerButton(10, 140, "LookInStumik", _lookInStumik);
  triggerButton(10, 200, "Walk", _walk);
}

}  // namespace outposts
