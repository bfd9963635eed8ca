// Voices: the instruments of the game's music, each a recipe that plays one note as mono
// samples (Synth.h), and where each sits in the mix. A score (Score.h) names a voice for
// every note it holds.
//
// Pitched voices sound the MIDI key they are given; drums ignore it but for the toms,
// which tune to it. A note lasts its held time plus the voice's release, which is the
// part a score lets ring over the next note (and over the loop's seam).
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

enum class Voice {
  // Harmony: slow warm chords, and a bowed string section with vibrato.
  pad, strings,
  // Short bowed notes for driving figures.
  staccato,
  // Melody: a breathy flute, and a brass lead that opens as it sounds.
  flute, brass,
  // Struck and plucked: an electric-piano bell (frequency modulation) and a plucked string.
  bell, pluck,
  // Bass: a round plucked bass, and a filtered synthesiser bass.
  bass, synthBass,
  // Percussion.
  kick, snare, brush, closedHat, openHat, shaker, tom, taiko, crash,
  // A noise swell that rises into the next downbeat.
  riser,
};

// A note's recipe: key, held seconds, loudness 0..1 (velocity), and a seed that varies the
// noise and the oscillators' starting phases from note to note, the same on every machine.
struct Tone {
  int key = 60;
  float held = 0.5f;
  float velocity = 0.8f;
  uint32_t seed = 1;
};

// Where a voice sits: its level, its place from left (-1) to right (+1) and how much of it
// goes to the room (the reverb).
struct VoiceMix {
  float level;
  float pan;
  float room;
};

// The note played by `voice`: held time plus the voice's release, at `rate`.
std::vector<float> playNote(Voice voice, const Tone& note, int rate);
VoiceMix mixOf(Voice voice);

}  // namespace outposts
