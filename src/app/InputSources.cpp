/*
 * Gives each kind of player the same shape: one fill a frame, whose status tells the session to
 * play on, end or fail. The device, script and bot sources forward to a pump, player or bot, while
 * PlayOn and InputList hold other sources and reinterpret or combine their statuses.
 */
#include "app/InputSources.h"

#include "battle/BattleBot.h"
#include "castle/CastleBot.h"
#include "device/EventPump.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {

// The hooks capture the game by reference, so it must outlive the ScriptPlayer they are given to.
ScriptPlayer::Hooks scriptHooksFor(Game& game) {
  ScriptPlayer::Hooks hooks;
  hooks.screenPointOf = [&game](const std::string& name) -> std::optional<glm::vec2> {
    Object* object = game.find(name);
    if (!object) return std::nullopt;
    // A collider wins over a rectangle: an object with both is aimed at through
    // worldToScreenPoint.
    if (auto* collider = object->getInChildren<Collider>())
      return game.physics().worldToScreenPoint(collider->worldCenter());
    // An interface element without a collider (a unit button, say): its rectangle's centre.
    if (const auto* rect = object->get<UIRect>()) return rect->screenRect().center();
    return std::nullopt;
  };
  hooks.activeSceneName = [&game] { return game.activeSceneName(); };
  return hooks;
}

InputSource::Status DeviceInput::fill(Game&, double) { return pump_.pump() ? Status::Playing : Status::Ended; }

ScriptInput::ScriptInput(Game& game, std::vector<ScriptCommand> commands, std::string name)
    : player_(std::move(commands), scriptHooksFor(game)), name_(std::move(name)) {}

InputSource::Status ScriptInput::fill(Game& game, double frameSeconds) {
  switch (player_.step(game.input(), static_cast<float>(frameSeconds))) {
    case ScriptPlayer::Status::Running: return Status::Playing;
    case ScriptPlayer::Status::Failed: return Status::Failed;
    case ScriptPlayer::Status::Finished:
    case ScriptPlayer::Status::Quit: break;
  }
  return Status::Ended;
}

std::string ScriptInput::error() const { return name_ + ": " + player_.error(); }

InputSource::Status BattleBotInput::fill(Game& game, double) {
  bot_.beforeFrame(game);
  return Status::Playing;
}

InputSource::Status CastleBotInput::fill(Game& game, double) {
  bot_.beforeFrame(game);
  return Status::Playing;
}

InputSource::Status PlayOn::fill(Game& game, double frameSeconds) {
  // Ended becomes Playing and the source is asked again next frame, so it must bear calls after
  // its end.
  return source_.fill(game, frameSeconds) == Status::Failed ? Status::Failed : Status::Playing;
}

InputSource::Status InputList::fill(Game& game, double frameSeconds) {
  for (InputSource* source : sources_) {
    const Status status = source->fill(game, frameSeconds);
    // Remembered because the status alone does not tell whose error() to give. Sources later in
    // the list are not asked this frame.
    if (status == Status::Failed) failed_ = source;
    if (status != Status::Playing) return status;
  }
  return Status::Playing;
}

std::string InputList::error() const { return failed_ ? failed_->error() : std::string(); }

}  // namespace outposts
