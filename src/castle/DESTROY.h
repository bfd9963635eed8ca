// DESTROY: the castle battle's tutorial, six pictures paged through with their "next"
// buttons while the game stands still. At its start the first picture shows and the time
// scale is 0; DestroyObject to DestroyObject5 each hide one picture and show the next,
// DestroyObject6 hides the last, lets time run again and switches the tutorial off for good
// (the pictures stay, hidden; later presses do nothing). Until then it also holds the time
// scale at 0 after every frame's updates, so that nothing pressed or run behind a picture
// (a Start button, a closed menu) sets the battle going.
//
// Back (previous()) turns back a page; Skip (skip()) hides the pictures and leaves the
// player at the start panel, the game still. With a `seenKey`, finishing or skipping stores
// 1 under it, and a tutorial whose key is stored already does not show at its start;
// restart() ("How to play") shows it again from its first picture.
//
// Timestop: keeps the game still (time scale 0) in every frame while its object is active:
// in the frame's updates and again after them, so that nothing that runs in the same frame
// (a key that closes another menu, a button's handler) sets the battle going behind it.
// Once its object is switched off, whatever closed it resumes the battle.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class DESTROY : public Component {
 public:
  ObjectRef image, image2, image3, image4, image5, image6;
  std::string seenKey;  // the preference that says the player has seen it; "": shown every time

  void start() override;
  void lateUpdate() override;
  void DestroyObject();
  void DestroyObject2();
  void DestroyObject3();
  void DestroyObject4();
  void DestroyObject5();
  void DestroyObject6();
  void previous();
  void skip();
  void restart();
  // The 0-based picture showing; -1 when none does.
  int page();

  bool finished() const { return finished_; }

 private:
  std::array<ObjectRef*, 6> pictures() { return {&image, &image2, &image3, &image4, &image5, &image6}; }
  void next(size_t shown);  // hides picture `shown` (0-based), shows the one after it
  void finish();            // the pictures stay, hidden; the key is stored
  bool finished_ = false;
};

class Timestop : public Component {
 public:
  void update() override;
  void lateUpdate() override;
};

}  // namespace outposts
