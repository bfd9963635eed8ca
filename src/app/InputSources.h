// The input sources of a Session (InputSource in SessionPolicies.h): who plays.
//
//   NoInput         nobody: the game runs on its own
//   DeviceInput     a person at the window: the device's events (EventPump)
//   ScriptInput     a script of taps, clicks and keys (Script.h)
//   BattleBotInput  the conquest battle's bot (BattleBot.h)
//   CastleBotInput  the castle battle's bot (CastleBot.h)
//   PlayOn          another source, asked every frame, whose end does not end the run
//   InputList       several sources, each frame in their order
//
// Each is owned by the command that runs the session; a source that another holds (in a
// PlayOn or an InputList) must outlive it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/SessionPolicies.h"
#include "platform/Script.h"

namespace outposts {

class BattleBot;
class CastleBot;
class EventPump;

class NoInput final : public InputSource {
 public:
  Status fill(Game&, double) override { return Status::Playing; }
};

// Ends when the player closes the window (or the system asks the game to quit).
class DeviceInput final : public InputSource {
 public:
  explicit DeviceInput(EventPump& pump) : pump_(pump) {}
  Status fill(Game& game, double frameSeconds) override;

 private:
  EventPump& pump_;
};

// Ends when the script runs out or reaches `quit`; fails at a line that does not hold (an
// expect-scene of another scene, a tap at an object that is not there).
class ScriptInput final : public InputSource {
 public:
  // `name` starts each error: the script's file, or "script" for a text.
  ScriptInput(Game& game, std::vector<ScriptCommand> commands, std::string name);
  Status fill(Game& game, double frameSeconds) override;
  std::string error() const override;  // "NAME: line N: what went wrong"

 private:
  ScriptPlayer player_;
  std::string name_;
};

class BattleBotInput final : public InputSource {
 public:
  explicit BattleBotInput(BattleBot& bot) : bot_(bot) {}
  Status fill(Game& game, double frameSeconds) override;

 private:
  BattleBot& bot_;
};

class CastleBotInput final : public InputSource {
 public:
  explicit CastleBotInput(CastleBot& bot) : bot_(bot) {}
  Status fill(Game& game, double frameSeconds) override;

 private:
  CastleBot& bot_;
};

// Asks `source` every frame and plays on when it has ended: for a run that the frame count
// ends, whatever its script or window does. A failure still ends the run.
class PlayOn final : public InputSource {
 public:
  explicit PlayOn(InputSource& source) : source_(source) {}
  Status fill(Game& game, double frameSeconds) override;
  std::string error() const override { return source_.error(); }

 private:
  InputSource& source_;
};

// Every source in its order each frame; the first that ends or fails ends the frame's input
// there, with its status (and its error).
class InputList final : public InputSource {
 public:
  InputList(std::initializer_list<InputSource*> sources) : sources_(sources) {}
  Status fill(Game& game, double frameSeconds) override;
  std::string error() const override;

 private:
  std::vector<InputSource*> sources_;
  InputSource* failed_ = nullptr;
};

// What a script needs of the game: taps at a named object aim at the centre of its
// collider seen through the main camera; expect-scene reads the active scene.
ScriptPlayer::Hooks scriptHooksFor(Game& game);

}  // namespace outposts
