// Music across scenes.
//
// musicPlayerAlwaysAlive: the first one created in the process copies the music player
// template, names the copy "musicPlayerStatic" and keeps it across scene changes; later
// ones do nothing, so the music runs on through scene loads.
// musicPlayer: on the kept copy; raises globalSoundPlayFlag (Game::shared<MusicSoundFlag>())
// at its creation and keeps its
// object's audio source switched on. The flag mirrors the battle HUD's sound switch, which
// sets it; what is heard follows the listener (volume and pause), not the flag.
// bgAudioManager: a scene's own music, a clip drawn at random and looped; a list of one
// clip plays it without a draw, so that a battle's music leaves its random numbers alone.
#pragma once

#include <string>
#include <vector>

#include "game/PresentationFlags.h"
#include "platform/Component.h"
#include "platform/Game.h"

namespace outposts {

class musicPlayer : public Component {
 public:
  void awake() override;
  void update() override;
};

class musicPlayerAlwaysAlive : public Component {
 public:
  struct Shared {
    bool initFirstInstance = false;
  };
  static constexpr const char* kPlayerName = "musicPlayerStatic";

  Prefab musicPlayerObject;

  // The copy is made when the component first starts, in the scene's first frame: a copy
  // made inside awake() would wake the scene's other components a second time.
  void start() override;
};

class bgAudioManager : public Component {
 public:
  std::vector<std::string> bgMusicArray;
  std::string currentMusic;

  void start() override;
  // currentMusic on the object's audio source, looping; played unless already playing.
  void playSfx();
};

// The template of the front end's music player: a looping source of "music/menu" that
// plays as it wakes, with musicPlayer.
Prefab makeMusicPlayerTemplate();

}  // namespace outposts
