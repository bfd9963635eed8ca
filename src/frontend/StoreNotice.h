// StoreNotice: tells the player, once a run, that progress will not be saved and why (a
// save file or folder the game cannot write, a file another program holds), so that a
// career played on a copy in memory is never a surprise.
//
// showStoreNotice() adds it at the start of a run when the store says it keeps nothing on
// disk (PrefStore::notSavedReason). It lives on one object kept across scenes; its first
// start() writes the notice to the engine log, and each frame's update() shows it as a strip
// at the bottom of the screen, over whatever scene is up, for kShowSeconds of real time (the
// splash and the first seconds of the main menu, or of a scene started with --scene); then
// it fades out and removes itself. The strip lets taps through to what is under it.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Game;

class StoreNotice : public Component {
 public:
  static constexpr float kShowSeconds = 8.0f;  // real time, whatever the time scale
  static constexpr float kFadeSeconds = 1.0f;  // the last part of it
  static constexpr const char* kObjectName = "Store notice";

  std::string reason;  // "the save file is read-only"

  // The notice's line in the log: "Progress will not be saved: " and the reason.
  std::string logLine() const;

  void start() override;
  void update() override;

 private:
  // The strip belongs to the scene it was made in, so that it is drawn over that scene's
  // interface (elements stack in creation order); a scene change takes it and it is made
  // again.
  void makeStrip();
  void placeStrip(float alpha);

  ObjectRef strip_;
  float shown_ = 0.0f;
};

// Adds the notice when the game's store keeps nothing on disk; does nothing otherwise.
void showStoreNotice(Game& game);

}  // namespace outposts
