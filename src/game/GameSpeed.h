// GameSpeed: the speed the player chose for a battle — 1x, 2x or 4x — and how it composes
// with everything else that sets the game's time scale.
//
// Process-wide (game.shared<GameSpeed>()); every battle starts at 1x (the conquest HUD and
// the castle manager reset it when the battle starts). While a battle runs, its time scale
// is the chosen speed. The pauses of the rules keep their own time scales — the HUD's pause
// 0.001, the castle's start panel, settings menu, tutorial and end panels 0 — and leave the
// choice alone; whatever resumes a battle (UnPauseGame, Start, closing the settings menu,
// the tutorial's last page) resumes it at runningTimeScale(), the chosen speed. A speed
// chosen while paused waits for the resumption.
//
// The player chooses with the keys of GameSpeedKeys ("1" 1x, "2" 2x, "3" 4x: none of them
// is a key of the castle's w/a/s/d/x/p or of the conquest's Escape and W) and with the
// HUD's button, which calls chooseGameSpeed() or nextGameSpeed(). Keys are input, so the
// choice is in a battle's recorded stream; a network match sends it as a seat's command.
// All on the game's thread, in frame steps.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Game;

struct GameSpeed {
  int times = 1;  // 1, 2 or 4
};

inline constexpr int kGameSpeeds[] = {1, 2, 4};

// True for 1, 2 and 4.
bool isGameSpeed(int times);
// Chooses `times` (a speed that isGameSpeed() refuses is ignored): a running battle changes
// speed at once, a paused one keeps its pause and takes the speed when it resumes.
void chooseGameSpeed(Game& game, int times);
// The next speed after the chosen one, 1x after 4x, chosen (the HUD's one button).
void nextGameSpeed(Game& game);
// The speed chosen, N times.
int chosenGameSpeed(Game& game);
// The time scale of a running battle: the chosen speed.
float runningTimeScale(Game& game);
// Back to 1x without touching the time scale: a battle starts at the normal speed.
void resetGameSpeed(Game& game);

// How a speed button shows `times`: "1×", "2×", "4×".
std::string gameSpeedText(int times);

// The speed keys of a battle: each frame, "1", "2" or "3" going down chooses 1x, 2x or 4x.
class GameSpeedKeys : public Component {
 public:
  void update() override;
};

// Keeps a speed button's caption on the speed chosen: each late update (after the frame's
// keys and taps have chosen) it writes gameSpeedText() into `caption`'s TextMesh (the
// conquest HUD) or UIText (the castle battle), whichever it has, when that changed.
class GameSpeedCaption : public Component {
 public:
  ObjectRef caption;
  std::string prefix;  // written before the speed ("Speed " on the castle's wider button)

  void lateUpdate() override;

 private:
  int shown_ = 0;
};

}  // namespace outposts
