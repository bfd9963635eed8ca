// Harmony: the words the game's music is written in — note names, chord symbols, chord
// progressions, and the voicings and arpeggios made from them — so that a composition
// (MenuMusic.cpp, BattleMusic.cpp) reads like a lead sheet.
//
// Note names are a letter, an optional sharp (#) or flat (b) and an octave: "A4" is MIDI
// key 69, "C4" key 60. Chord symbols are a root and a kind: "D", "Bm", "A7", "Em7",
// "Asus4", "Bdim", with "/F#" for another bass note. Pitch classes count semitones from C.
// A malformed name or symbol is our own typing error: it throws std::invalid_argument
// naming it, and the tests make every track, so none ships.
#pragma once

#include <string_view>
#include <vector>

namespace outposts {

struct Chord {
  int root = 0;                 // pitch class 0..11
  std::vector<int> intervals;   // semitones above the root, the root's 0 first
  int bass = 0;                 // pitch class of the lowest note
};

// A chord for `beats` beats from `beat` (counting from the start of the piece).
struct ChordSpan {
  double beat = 0.0;
  double beats = 0.0;
  Chord chord;
};

int keyOf(std::string_view note);
Chord chordOf(std::string_view symbol);
// Bars separated by "|", each holding one chord or several that share the bar evenly:
// "D | Bm | G A | D".
std::vector<ChordSpan> progression(std::string_view bars, int beatsPerBar);
// The chord that sounds at `beat` (the last one for a beat past the end).
const Chord& chordAt(const std::vector<ChordSpan>& spans, double beat);
// The chord's tones as keys from `low` to `high`, lowest first.
std::vector<int> chordKeys(const Chord& chord, int low, int high);
// The chord's bass note: the lowest key of its bass pitch class at or above `low`.
int bassKey(const Chord& chord, int low);
// A close voicing of the chord with its lowest note from `low` up, moving as little as it
// can from `previous` (empty: the voicing nearest the middle of the range).
std::vector<int> voiceLead(const Chord& chord, const std::vector<int>& previous, int low);
// Of the chord's tones, the highest key at least `gap` semitones below `key`: the line a
// second voice sings under a melody.
int chordToneBelow(const Chord& chord, int key, int gap);

}  // namespace outposts
