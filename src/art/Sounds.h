// Sounds: the game's sounds, made by code from their names (no sound files ship with the
// game). The clips:
//   "tap"           a short click of the interface
//   "tank", "plane" engine hums, made to loop without a seam
//   "cry"           a battle cry; "siren" a rising and falling wail; "burst" a burst of fire
//   "boom"          one blast: a deep falling thump under a rumble, under a second long
//   "capture"       a rising fanfare; "retreat" a falling one
//   "music/menu", "music/battle"   a few seconds of melody, made to loop (Music.h)
// "sfx/NAME" is NAME: game settings name effects with or without their folder.
//
// Plain functions with no state and no device: SdlAudio makes every clip once, when its
// mixer opens, and tests ask which names exist without opening any sound device. The same
// name and rate give the same samples on every machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/Sound.h"

namespace outposts {

// The name a clip is made under: `clip` without a leading "sfx/".
std::string_view soundKey(std::string_view clip);
// Every clip made, by its key, in the order of the list above.
std::vector<std::string> soundNames();
// True when a clip of that name (or of that name without "sfx/") is made.
bool soundExists(std::string_view clip);
// The clip at `rate` samples a second (usually the mixer's 44100); no samples for a name
// that soundExists() refuses or a rate of 0 or less.
Sound makeSound(std::string_view clip, int rate);
// The clip's length in seconds as it is made at 44100 samples a second (known without
// making it); 0 for a name that soundExists() refuses. The game's own answer to whether a sound
// still plays counts with it (platform/SoundTimeline.h), on every device alike.
double soundSeconds(std::string_view clip);

}  // namespace outposts
