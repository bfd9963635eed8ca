/*
 * Keeps the chosen battle speed in shared state and applies it to the clock only while a battle
 * runs. Keys and the cycling button both go through chooseGameSpeed(), and GameSpeedCaption later
 * compares the choice with what it last wrote.
 */
#include "game/GameSpeed.h"

#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

bool isGameSpeed(int times) {
  for (int speed : kGameSpeeds)
    if (speed == times) return true;
  return false;
}

void chooseGameSpeed(Game& game, int times) {
  if (!isGameSpeed(times)) return;
  GameSpeed& speed = game.shared<GameSpeed>();
  // A battle runs exactly when its time scale is the chosen speed: every pause of the game
  // is 0 or 0.001, which no speed is.
  const bool running = game.clock().timeScale() == static_cast<float>(speed.times);
  // Overwritten only after the running test, which needs the old choice: going from 2 to 4, a
  // scale of 2 matches the old speed, but would look like a pause against the new one.
  speed.times = times;
  if (running) game.clock().setTimeScale(static_cast<float>(times));
}

void nextGameSpeed(Game& game) {
  const int now = chosenGameSpeed(game);
  constexpr int count = static_cast<int>(std::size(kGameSpeeds));
  for (int i = 0; i < count; ++i)
    if (kGameSpeeds[i] == now) return chooseGameSpeed(game, kGameSpeeds[(i + 1) % count]);
  // Reached only if the stored speed is not in the table; the cycle then restarts at the first.
  chooseGameSpeed(game, kGameSpeeds[0]);
}

int chosenGameSpeed(Game& game) { return game.shared<GameSpeed>().times; }

float runningTimeScale(Game& game) { return static_cast<float>(chosenGameSpeed(game)); }

void resetGameSpeed(Game& game) { game.shared<GameSpeed>().times = 1; }

std::string gameSpeedText(int times) { return std::to_string(times) + "\u00d7"; }

void GameSpeedCaption::lateUpdate() {
  const int times = chosenGameSpeed(game());
  Object* o = caption.get();
  // shown_ begins at 0, which is no speed, so the first pass with a caption object writes the
  // text.
  if (!o || times == shown_) return;
  shown_ = times;
  const std::string text = prefix + gameSpeedText(times);
  if (auto* mesh = o->get<TextMesh>()) mesh->text = text;
  if (auto* ui = o->get<UIText>()) ui->text = text;
}

void GameSpeedKeys::update() {
  const Input& input = game().input();
  // Separate tests, so if several keys go down in one frame the highest speed wins.
  if (input.keyPressed(Key::Num1)) chooseGameSpeed(game(), 1);
  if (input.keyPressed(Key::Num2)) chooseGameSpeed(game(), 2);
  if (input.keyPressed(Key::Num3)) chooseGameSpeed(game(), 4);
}

}  // namespace outposts
