// sirenPlaneManager: the plane that announces a wave. It plays its siren once, flashes its
// material's alpha with the game time, and is removed 7.5 s after it started.
//
// A component of the siren plane template.
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class sirenPlaneManager : public Component {
 public:
  std::string sirenSfx;  // setting: the siren clip

  static constexpr float kLifetime = 7.5f;    // seconds
  static constexpr float kFlashDivisor = 1.3f;
  static constexpr float kFlashPeak = 0.4f;   // the highest alpha

  void start() override;
  void update() override;
  // Plays the clip once on the plane's own audio source.
  void playSfx(const std::string& _sfx);
};

// h − |(v mod 2h) − h|: runs from 0 up to h and back once every 2h.
float pingPong(float v, float h);
// The plane's alpha at game time t: 0 at whole multiples of 1.04 s, 0.4 halfway between.
float sirenAlpha(float t);

}  // namespace outposts
