// Score: a piece of the game's music as notes on a grid of bars and beats, written by code
// (MenuMusic.cpp, BattleMusic.cpp), and the rendering that plays it into a stereo track
// that loops without a seam.
//
// A track is exactly its bars long. Notes that ring past the end (releases, cymbals, the
// room's echoes) wrap round into the first bars, where they sound when the track plays
// again; so the seam is like any other bar line, and the last bar leads into the first.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string_view>
#include <vector>

#include "art/Sound.h"
#include "art/Voices.h"

namespace outposts {

struct Note {
  Voice voice = Voice::pad;
  double beat = 0.0;   // from the start of the piece
  double beats = 1.0;  // how long it is held
  int key = 60;        // MIDI key
  float velocity = 0.8f;
};

struct Score {
  double bpm = 120.0;
  int beatsPerBar = 4;
  int bars = 0;
  float room = 1.0f;        // how loud the reverb answers
  float loudness = 0.12f;   // the track's RMS level after rendering
  std::vector<Note> notes;

  double secondsPerBeat() const { return 60.0 / bpm; }
  double seconds() const { return secondsPerBeat() * beatsPerBar * bars; }
  double barStart(int bar) const { return static_cast<double>(bar * beatsPerBar); }  // bar 0 first

  void add(Voice voice, double beat, double beats, int key, float velocity);
  // A line of notes from the start of `bar`: space-separated "NOTE:EIGHTHS" ("F#5:3"), "-:N"
  // a rest of N eighths, "|" a bar line (for the reader only). The beat it ends on.
  double line(Voice voice, int bar, std::string_view notes, float velocity, int transpose = 0);
  // A drum pattern from the start of `bar`, one character a sixteenth: "x" a hit, "o" a soft
  // one, "." nothing; spaces are for the reader. It may run over several bars.
  void pattern(Voice voice, int bar, std::string_view steps, float velocity, int key = 60);
};

// The score played at `rate` frames a second: stereo, `score.seconds()` long, its loudness
// evened to `score.loudness` and its peaks kept under full scale. Returns an empty sound if
// `stop` is asked for before it is done (the device stops a making it no longer needs).
Sound renderScore(const Score& score, int rate, std::stop_token stop = {});
// The same track as 16-bit stereo frames, left then right, each renderScore's sample
// clamped and rounded to full scale 32767: the form the device plays. Made straight from
// the mixdown, so a track never exists as floats and as 16-bit at once (a minute and more
// of float stereo is tens of megabytes).
std::vector<int16_t> renderScorePcm(const Score& score, int rate, std::stop_token stop = {});

// The pieces every rendering of a score shares (the whole track here, the track made piece by
// piece in ScoreStream.h), so that both give the same samples to the bit.
// Note `index` of the score as the track plays it at `rate`: its first frame (before 0 for
// a note played a little early at the start; wrap it round the loop), its tone, and its
// share of each side and of the room.
struct PlayedNote {
  long start = 0;
  Voice voice = Voice::pad;
  Tone tone;
  float left = 0.0f, right = 0.0f, room = 0.0f;
};
PlayedNote playedNote(const Score& score, size_t index, int rate);
// The frames of a track of `score` at `rate`.
size_t trackFrames(const Score& score, int rate);
// The gain that evens a track whose mix (before any gain) has `power`, the sum of its
// samples' squares over `frames` stereo frames, to the score's loudness.
float loudnessGain(const Score& score, double power, size_t frames);
// A mixed sample times the track's gain, its peaks bent under full scale.
float limitPeak(float mixed, float gain);
// A track's float sample as the device's 16-bit one.
int16_t pcmOf(float sample);

}  // namespace outposts
