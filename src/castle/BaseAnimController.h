// BaseAnimController and its weapon sets: small panels on a unit model that draw, on every
// immediate-mode GUI pass, a column of 100 x 50 pixel buttons, one per animation (on a
// phone every place and size grows by buttonScale(), so each is a touch target); a press
// fires the matching trigger on the model's Animator, so that each animation can be played
// by hand. The labels are fixed; the triggers are the names held in the fields (set in the
// scene), so a label and its trigger may differ. Each subclass draws the five shared
// buttons first (BaseButtons of the base), then its own.
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class Animator;
struct GuiRect;
struct Screen;

class BaseAnimController : public Component {
 public:
  static constexpr float kButtonWidth = 100.0f;
  static constexpr float kButtonHeight = 50.0f;
  // How much larger the buttons are drawn on `screen`: 1, or on a phone (LayoutCheck's
  // rules) enough for a 50-pixel button to be a touch target.
  static float buttonScale(const Screen& screen);

  std::string _runTr = "Run";
  std::string _atack_0_Tr = "Atack_0";
  std::string _dieTr = "Die";
  std::string _gd_Tr = "GetDamage";

  void awake() override;
  void onGUI() override;

  virtual void BaseButtons();

  Animator* anim() const { return _anim; }

 protected:
  // A button at (x, y), GUI pixels from the top-left; fires `trigger` when pressed.
  void triggerButton(float x, float y, const char* label, const std::string& trigger);

 private:
  Animator* _anim = nullptr;
};

class Axe : public BaseAnimController {
 public:
  std::string _atack_1 = "Atack_1";
  void BaseButtons() override;
};

class Spear : public BaseAnimController {
 public:
  std::string _threaten = "Threaten";
  void BaseButtons() override;
};

class Spear_Shield : public BaseAnimController {
 public:
  std::string _threaten = "Threaten";
  void BaseButtons() override;
};

class Sword_Shield : public BaseAnimController {
 public:
  std::string _atack_1 = "Atack_1";
  std::string _atack_2 = "Atack_2";
  std::string _threaten = "Threaten";
  std::string _gd_1 = "GetDamage_1";
  void BaseButtons() override;
};

class Weaponless : public BaseAnimController {
 public:
  std::string _lookInStumik = "LookInStumik";
  std::string _walk = "Walk";
  void BaseButtons() override;
};

}  // namespace outposts
