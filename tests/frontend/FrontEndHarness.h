// A game with the real scene list for front-end tests, driven by script lines or by hand,
// with the recording services that tell what a player would have been shown.
//
// Castle levels that are not built yet ("scene1" … "scene10" and any other numbered level
// missing from the list) are stood in for by empty scenes at the end of the list, so that a
// test sees where a level button leads.
#pragma once

#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Services.h"

#include "../ShippedData.h"

namespace outposts::frontend_test {

constexpr double kFrame = 1.0 / 60.0;

class Harness {
 public:
  // The game's scenes from `data`: the shipped ones of the source tree by default.
  explicit Harness(const DataFolder& data = shippedData());

  Game game;
  std::vector<std::string> visited;  // every scene change, in order

  // Loads `scene` and plays its first frame.
  void start(const std::string& scene);
  // Plays a script (see platform/Script.h) to its end; "" when it ran, else its fault.
  std::string play(const std::string& script);
  void frames(int count);
  // Holds a key down for `count` frames, then releases it (in the frame after).
  void holdKey(Key key, int count);

  RecordingAdverts& adverts() { return dynamic_cast<RecordingAdverts&>(game.adverts()); }
  RecordingAddressOpener& opener() { return dynamic_cast<RecordingAddressOpener&>(game.addressOpener()); }
  RecordingAudio& audio() { return dynamic_cast<RecordingAudio&>(game.audio()); }
  // The loading plane's height and alpha now.
  float planeHeight();
  float planeAlpha();
};

}  // namespace outposts::frontend_test
