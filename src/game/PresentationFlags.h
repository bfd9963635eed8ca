// Process-wide flags that the battle's presentation raises for other parts of the game:
// the music player's mirror of the battle sound switch and the loading plane's request to
// fade before a scene change. Both live in Game (game.shared<...>()) and survive scenes.
#pragma once

namespace outposts {

// The music player's `globalSoundPlayFlag`: true at every music player's creation, set by
// the battle HUD to its sound switch. Nothing reads it to decide what sounds.
struct MusicSoundFlag {
  bool globalSoundPlayFlag = true;
};

// The loading plane's `canFade`: a loader about to change scene raises it, and the loading
// plane of the current scene fades in; the next scene's plane lowers it at its start.
struct LoadingFadeRequest {
  bool canFade = false;
};

}  // namespace outposts
