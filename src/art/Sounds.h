// Sounds: the game's sounds, made by code from their names (no sound files ship with the
// game). The clips:
//   "tap"           a short click of the interface
//   "tank", "plane" engine hums, made to loop without a seam
//   "cry"           a battle cry; "siren" a rising and falling wail; "burst" a burst of fire
//   "boom"          one blast: a deep falling thump under a rumble, under a second long
//   "capture"       a rising fanfare; "retreat" a falling one
//   "locked"        two low falling notes: a locked level was tapped
//   "music/menu", "music/battle", "music/battle-tense"
//                   tracks of a minute and more, stereo, made to loop (MenuMusic.h,
//                   BattleMusic.h)
// "sfx/NAME" is NAME: game settings name effects with or without their folder.
//
// Every effect but the loops rises from silence at its start and falls back to it at its
// end, so that none clicks. A track NAME may have a layer NAME + "-tense" of the same
// length, which the device plays in step with it and fades into as the battle's tension
// rises (Game::setMusicTension).
//
// Plain functions with no state and no device: tests ask which names exist without opening
// any sound device. The same name and rate give the same samples on every machine. Effects
// take a few milliseconds to make; a track takes a good fraction of a second, which is why
// the device makes them away from the game's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "art/ScoreStream.h"
#include "art/Sound.h"

namespace outposts {

// The name a clip is made under: `clip` without a leading "sfx/".
std::string_view soundKey(std::string_view clip);
// Every clip made, by its key, in the order of the list above.
std::vector<std::string> soundNames();
// True when a clip of that name (or of that name without "sfx/") is made.
bool soundExists(std::string_view clip);
// True for the music tracks ("music/..."), false for effects and for unknown names.
bool isMusic(std::string_view clip);
// True for the clips made to loop: the engine hums and the music.
bool isLoop(std::string_view clip);
// The tense layer of a track ("music/battle-tense" for "music/battle"); "" when it has none.
std::string tenseLayerOf(std::string_view clip);
// The clip at `rate` samples a second (usually the mixer's 44100); no samples for a name
// that soundExists() refuses or a rate of 0 or less, or when `stop` is asked for while a
// track is being made.
Sound makeSound(std::string_view clip, int rate, std::stop_token stop = {});
// A track as the device plays it: makeSound's stereo frames as 16-bit samples, left then
// right (renderScorePcm), made without the float copy. Empty for a name that is not a
// track, and when `stop` is asked for before it is done.
std::vector<int16_t> makeTrackPcm(std::string_view clip, int rate, std::stop_token stop = {});
// A track's plan, from which the device streams it piece by piece (ScoreStream.h) rather
// than holding it whole. Null for a name that is not a track, a rate of 0 or less, and
// when `stop` is asked for before it is done.
std::shared_ptr<const TrackPlan> makeTrackPlan(std::string_view clip, int rate, std::stop_token stop = {});
// The clip's length in seconds as it is made at 44100 samples a second (known without
// making it); 0 for a name that soundExists() refuses. The game's own answer to whether a sound
// still plays counts with it (platform/SoundTimeline.h), on every device alike.
double soundSeconds(std::string_view clip);

}  // namespace outposts
