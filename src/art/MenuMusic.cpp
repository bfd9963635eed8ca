// The front end's music: a calm, hopeful tune in D major at 96 beats a minute, 32 bars
// (80 seconds) in four sections: A states the tune over soft percussion, A' takes it higher
// with bell arpeggios and brushes, B turns to the relative minor with the bell singing and
// half-time drums, A'' brings the tune back in full with a second voice under it. The last
// bar's dominant seventh, its tom fill and a swell lead back into the first.
#include "art/MenuMusic.h"

#include <string_view>

#include "art/Harmony.h"

namespace outposts {

namespace {

constexpr std::string_view kChords =
    "D | Bm | G | A | D | Bm | Em | A |"
    "D | Bm | G | A | F#m | Bm | G A | D |"
    "G | A | F#m | Bm | Em | A | D/F# G | Asus4 A |"
    "D | Bm | G | A | D | Bm | Em | A7";

// The tune, two bars a line.
constexpr std::string_view kTuneA =
    "A4:1 D5:1 E5:1 F#5:5 | E5:1 D5:1 C#5:1 D5:3 B4:2 |"
    "B4:1 D5:1 G5:2 F#5:2 E5:2 | E5:4 C#5:2 A4:2 |"
    "A4:1 D5:1 E5:1 F#5:3 A5:2 | B5:3 A5:1 F#5:2 D5:2 |"
    "G5:2 F#5:2 E5:2 D5:1 E5:1 | E5:6 -:2";
constexpr std::string_view kTuneHigher =
    "F#5:1 A5:1 D6:3 C#6:1 B5:1 A5:1 | B5:2 F#5:2 D5:2 F#5:2 |"
    "G5:3 A5:1 B5:2 G5:2 | A5:4 E5:2 C#5:2 |"
    "C#5:2 F#5:2 A5:2 C#6:2 | B5:3 A5:1 F#5:2 D5:2 |"
    "D5:2 G5:2 E5:2 C#5:2 | D5:6 A4:2";
constexpr std::string_view kBridgeBell =
    "B4:4 D5:2 G5:2 | E5:3 F#5:1 E5:2 C#5:2 | C#5:4 A4:2 C#5:2 | D5:3 C#5:1 B4:4";
constexpr std::string_view kBridgeFlute =
    "G5:4 F#5:2 E5:2 | E5:2 C#5:2 A4:2 C#5:2 | D5:2 F#5:2 G5:2 B5:2 | A5:4 B5:1 A5:1 G5:1 E5:1";
constexpr std::string_view kTuneReturn =
    "A4:1 D5:1 E5:1 F#5:3 E5:1 F#5:1 | E5:1 D5:1 C#5:1 D5:3 B4:2 |"
    "B4:1 D5:1 G5:2 A5:2 B5:2 | C#6:4 B5:2 A5:2 |"
    "A5:1 F#5:1 E5:1 F#5:3 A5:2 | B5:3 A5:1 F#5:2 D5:2 |"
    "G5:2 F#5:2 E5:2 D5:1 E5:1 | E5:3 C#5:1 E5:2 G5:1 E5:1";

int sectionOf(int bar) { return bar / 8; }

void addPads(Score& s, const std::vector<ChordSpan>& chords) {
  std::vector<int> voicing;
  for (const ChordSpan& span : chords) {
    voicing = voiceLead(span.chord, voicing, 57);
    const float velocity = sectionOf(static_cast<int>(span.beat) / 4) == 2 ? 0.62f : 0.52f;
    for (int key : voicing) s.add(Voice::pad, span.beat, span.beats, key, velocity);
  }
}

void addBass(Score& s, const std::vector<ChordSpan>& chords) {
  for (size_t c = 0; c < chords.size(); ++c) {
    const ChordSpan& span = chords[c];
    const int root = bassKey(span.chord, 38);
    const int fifth = root + 7;
    const double b = span.beat;
    const int section = sectionOf(static_cast<int>(b) / 4);
    if (span.beats < 4.0) {  // a chord of half a bar: its root
      s.add(Voice::bass, b, span.beats * 0.9, root, 0.75f);
      continue;
    }
    switch (section) {
      case 0:
        s.add(Voice::bass, b, 1.9, root, 0.75f);
        s.add(Voice::bass, b + 2.0, 1.9, fifth, 0.65f);
        break;
      case 2: {  // walking: root, third or fifth, fifth, a step towards the next chord's root
        const int next = bassKey(chords[(c + 1) % chords.size()].chord, 38);
        const int third = chordKeys(span.chord, root + 1, root + 11).front();
        s.add(Voice::bass, b, 0.9, root, 0.75f);
        s.add(Voice::bass, b + 1.0, 0.9, third, 0.6f);
        s.add(Voice::bass, b + 2.0, 0.9, fifth, 0.65f);
        s.add(Voice::bass, b + 3.0, 0.9, next + (next > root ? -1 : 1), 0.6f);
        break;
      }
      default:
        s.add(Voice::bass, b, 1.4, root, 0.8f);
        s.add(Voice::bass, b + 1.5, 0.45, root, 0.55f);
        s.add(Voice::bass, b + 2.0, 0.9, fifth, 0.7f);
        s.add(Voice::bass, b + 3.0, 0.9, section == 3 ? root + 12 : fifth, 0.65f);
        break;
    }
  }
}

// Broken chords: plucked halves in A, bell eighths in A' and A'', plucked eighths in B.
void addArpeggios(Score& s, const std::vector<ChordSpan>& chords) {
  static constexpr int kUpDown[] = {0, 1, 2, 3, 2, 1, 2, 3};
  static constexpr int kCross[] = {0, 2, 1, 3, 0, 2, 1, 3};
  for (const ChordSpan& span : chords) {
    const std::vector<int> keys = chordKeys(span.chord, 62, 84);
    const int section = sectionOf(static_cast<int>(span.beat) / 4);
    const int eighths = static_cast<int>(span.beats * 2.0);
    for (int e = 0; e < eighths; ++e) {
      const double at = span.beat + e * 0.5;
      if (section == 0) {
        if (e % 4 == 0) s.add(Voice::pluck, at, 2.0, keys[static_cast<size_t>(e / 4 + 1) % keys.size()], 0.5f);
      } else if (section == 2) {
        s.add(Voice::pluck, at, 0.5, keys[static_cast<size_t>(kCross[e % 8]) % keys.size()], 0.5f);
      } else {
        s.add(Voice::bell, at, 0.5, keys[static_cast<size_t>(kUpDown[e % 8]) % keys.size()], 0.42f);
      }
    }
  }
}

// A second voice a third or more under the returning tune, on the bell.
void addSecondVoice(Score& s, const std::vector<ChordSpan>& chords, size_t firstTuneNote, size_t tuneEnd) {
  for (size_t i = firstTuneNote; i < tuneEnd; ++i) {
    const Note n = s.notes[i];
    s.add(Voice::bell, n.beat, n.beats, chordToneBelow(chordAt(chords, n.beat), n.key, 3), 0.4f);
  }
}

void addDrums(Score& s) {
  for (int bar = 0; bar < s.bars; ++bar) {
    switch (sectionOf(bar)) {
      case 0:
        s.pattern(Voice::kick, bar, "x... .... x... ....", 0.55f);
        s.pattern(Voice::shaker, bar, "x.o. x.o. x.o. x.o.", 0.5f);
        break;
      case 1:
        s.pattern(Voice::kick, bar, "x... .... x... ..o.", 0.65f);
        s.pattern(Voice::brush, bar, ".... x... .... x...", 0.6f);
        s.pattern(Voice::shaker, bar, "x.oo x.oo x.oo x.oo", 0.5f);
        break;
      case 2:
        s.pattern(Voice::kick, bar, "x... .... .... ....", 0.6f);
        s.pattern(Voice::brush, bar, ".... .... x... ....", 0.65f);
        s.pattern(Voice::shaker, bar, "x.o. x.o. x.o. x.o.", 0.45f);
        if (bar % 4 == 3) s.pattern(Voice::tom, bar, ".... .... .... x.x.", 0.5f, 45);
        break;
      default:
        s.pattern(Voice::kick, bar, "x... .... x.o. ....", 0.7f);
        s.pattern(Voice::brush, bar, ".... x... .... x..o", 0.65f);
        s.pattern(Voice::shaker, bar, "x.oo x.oo x.oo x.oo", 0.55f);
        break;
    }
  }
  s.pattern(Voice::openHat, 15, ".... .... .... ..x.", 0.5f);
  // Cymbals mark the sections; the first one sounds again each time the loop comes round.
  for (int bar : {0, 8, 16, 24}) s.add(Voice::crash, s.barStart(bar), 1.0, 60, bar == 0 ? 0.45f : 0.6f);
  // The last bar fills and swells into the first.
  const int last = s.bars - 1;
  s.pattern(Voice::tom, last, ".... .... x.x. x.xx", 0.6f, 50);
  s.pattern(Voice::tom, last, ".... .... .x.x .x..", 0.55f, 43);
  s.add(Voice::riser, s.barStart(last) + 2.0, 2.0, 60, 0.4f);
}

}  // namespace

Score menuScore() {
  Score s;
  s.bpm = 96.0;
  s.bars = 32;
  s.room = 1.3f;
  s.loudness = 0.11f;
  const std::vector<ChordSpan> chords = progression(kChords, s.beatsPerBar);
  addPads(s, chords);
  addBass(s, chords);
  addArpeggios(s, chords);
  s.line(Voice::flute, 0, kTuneA, 0.7f);
  s.line(Voice::flute, 8, kTuneHigher, 0.75f);
  s.line(Voice::bell, 16, kBridgeBell, 0.7f);
  s.line(Voice::flute, 20, kBridgeFlute, 0.7f);
  const size_t tune = s.notes.size();
  s.line(Voice::flute, 24, kTuneReturn, 0.8f);
  addSecondVoice(s, chords, tune, s.notes.size());
  addDrums(s);
  return s;
}

}  // namespace outposts
