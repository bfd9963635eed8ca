// FxSoundPlayer: plays one sound when its effect object starts.
//
// When started it plays `sfx` once on the object's AudioSource as a one-shot, so it sounds
// over whatever else the source plays. Without a source or a sound it does nothing.
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class FxSoundPlayer : public Component {
 public:
  std::string sfx;  // clip name, e.g. "capture"

  void start() override;
};

}  // namespace outposts
