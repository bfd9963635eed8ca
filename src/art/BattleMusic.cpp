// The battle's music: A minor at 120 beats a minute, 32 bars (64 seconds) in four
// sections: A an ostinato under horn calls, B the brass tune, C a bell counter-line over
// taiko drums, D the tune higher with cymbals; the last bar's snare roll and swell land on
// the first.
//
// Two layers of one score: "music/battle" and "music/battle-tense", as long as each other
// and beat for beat the same, so that the device cross-fades between them as the battle's
// tension rises and falls. The tense layer keeps every part of the calm one and adds
// driving sixteenth strings, doubled kicks, sixteenth hats, brass stabs and rolls.
#include "art/BattleMusic.h"

#include <string_view>

#include "art/Harmony.h"

namespace outposts {

namespace {

constexpr std::string_view kChords =
    "Am | Am | F | G | Am | Am | F | E |"
    "Am | F | C | G | Dm | Am | F | E |"
    "F | G | Em | Am | F | G | Am | E |"
    "Am | F | C | G | Dm | F | E | E";

constexpr std::string_view kHornCalls = "C5:8 | B4:4 D5:4";
constexpr std::string_view kHornAnswer = "C5:4 F5:4 | E5:6 B4:2";
constexpr std::string_view kTune =
    "A4:2 C5:2 E5:3 D5:1 | C5:1 D5:1 C5:2 A4:4 | G4:2 C5:2 E5:2 G5:2 | F5:3 E5:1 D5:4 |"
    "D5:2 F5:2 A5:3 G5:1 | E5:4 C5:2 A4:2 | F5:2 E5:2 D5:2 C5:2 | B4:4 G#4:2 E4:2";
constexpr std::string_view kTuneHigh =
    "A5:3 G5:1 E5:2 C5:2 | F5:3 E5:1 C5:2 A4:2 | E5:2 G5:2 C6:3 B5:1 | B5:2 G5:2 D5:2 B4:2 |"
    "A5:3 F5:1 D5:2 F5:2 | C6:3 A5:1 F5:2 A5:2 | G#5:4 E5:2 B4:2 | E5:8";

int sectionOf(int bar) { return bar / 8; }
int barOf(double beat) { return static_cast<int>(beat) / 4; }

void addStrings(Score& s, const std::vector<ChordSpan>& chords) {
  std::vector<int> voicing;
  for (const ChordSpan& span : chords) {
    voicing = voiceLead(span.chord, voicing, 55);
    const float velocity = sectionOf(barOf(span.beat)) == 2 ? 0.65f : 0.5f;
    for (int key : voicing) s.add(Voice::strings, span.beat, span.beats, key, velocity);
  }
}

// Eighths of root, fifth and octave on the plucked string, all the way through.
void addOstinato(Score& s, const std::vector<ChordSpan>& chords) {
  static constexpr int kSteps[] = {0, 0, 7, 0, 12, 0, 7, 3};
  for (const ChordSpan& span : chords) {
    const int root = bassKey(span.chord, 57);
    const int third = chordKeys(span.chord, root + 1, root + 5).front() - root;
    for (int e = 0; e < static_cast<int>(span.beats * 2.0); ++e) {
      const int step = kSteps[e % 8] == 3 ? third : kSteps[e % 8];
      s.add(Voice::pluck, span.beat + e * 0.5, 0.5, root + step, e % 2 == 0 ? 0.6f : 0.45f);
    }
  }
}

// Chord tones climbing in eighths over two octaves, on the bell.
void addCounterLine(Score& s, const std::vector<ChordSpan>& chords) {
  for (const ChordSpan& span : chords) {
    const int bar = barOf(span.beat);
    if (sectionOf(bar) != 2) continue;
    const std::vector<int> keys = chordKeys(span.chord, 76, 91);
    static constexpr int kUp[] = {0, 1, 0, 1, 2, 1, 2, 3};
    static constexpr int kDown[] = {3, 2, 1, 2, 1, 0, 1, 2};
    const int* shape = bar % 2 == 0 ? kUp : kDown;
    for (int e = 0; e < 8; ++e)
      s.add(Voice::bell, span.beat + e * 0.5, 0.5, keys[static_cast<size_t>(shape[e]) % keys.size()], 0.5f);
  }
}

void addBass(Score& s, const std::vector<ChordSpan>& chords, bool tense) {
  for (const ChordSpan& span : chords) {
    const int root = bassKey(span.chord, 33);
    const int section = sectionOf(barOf(span.beat));
    for (int e = 0; e < static_cast<int>(span.beats * 2.0); ++e) {
      const double at = span.beat + e * 0.5;
      if (section == 2 && !tense) {
        if (e % 4 == 0) s.add(Voice::synthBass, at, 1.8, root, 0.7f);
        continue;
      }
      const bool octave = tense ? e % 2 == 1 : (section == 3 && e % 4 == 3);
      s.add(Voice::synthBass, at, 0.45, octave ? root + 12 : root, e % 2 == 0 ? 0.75f : 0.6f);
    }
  }
}

void addDrums(Score& s) {
  for (int bar = 0; bar < s.bars; ++bar) {
    const int section = sectionOf(bar);
    if (section == 2) {
      s.pattern(Voice::taiko, bar, "x... .... x... ....", 0.7f);
      s.pattern(Voice::tom, bar, ".... x..x .... x.x.", 0.55f, 45);
      s.pattern(Voice::shaker, bar, "xoxo xoxo xoxo xoxo", 0.45f);
      continue;
    }
    s.pattern(Voice::kick, bar, section == 0 ? "x... .... x... ...." : "x... ..x. x... ..x.", 0.8f);
    if (section > 0 || bar % 8 >= 4) s.pattern(Voice::snare, bar, ".... x... .... x...", 0.7f);
    s.pattern(Voice::closedHat, bar, "x.o. x.o. x.o. x.o.", 0.5f);
    if (bar % 2 == 1) s.pattern(Voice::openHat, bar, ".... .... .... ..x.", 0.45f);
  }
  s.add(Voice::taiko, s.barStart(0), 1.0, 60, 0.8f);
  for (int bar : {0, 8, 24, 28}) s.add(Voice::crash, s.barStart(bar), 1.0, 60, 0.65f);
  const int last = s.bars - 1;
  s.pattern(Voice::snare, last, ".... .... x.x. xxxx", 0.6f);
  s.add(Voice::riser, s.barStart(last), 4.0, 60, 0.45f);
}

// What the tense layer adds: sixteenth strings, more kick, sixteenth hats, brass stabs,
// rolls at the ends of phrases.
void addTension(Score& s, const std::vector<ChordSpan>& chords) {
  for (const ChordSpan& span : chords) {
    const int root = bassKey(span.chord, 57);
    const std::vector<int> keys = chordKeys(span.chord, root, root + 12);
    for (int q = 0; q < static_cast<int>(span.beats * 4.0); ++q) {
      const int key = q % 4 == 2 ? keys[1 % keys.size()] : (q % 8 == 6 ? keys.back() : root);
      s.add(Voice::staccato, span.beat + q * 0.25, 0.25, key + 12, q % 4 == 0 ? 0.7f : 0.45f);
    }
  }
  for (int bar = 0; bar < s.bars; ++bar) {
    const int section = sectionOf(bar);
    s.pattern(Voice::kick, bar, section == 2 ? "x..x ..x. x..x ..x." : "x.x. x.x. x.x. x.x.", 0.75f);
    s.pattern(Voice::closedHat, bar, "oxox oxox oxox oxox", 0.4f);
    if (section == 2) s.pattern(Voice::snare, bar, ".... x... .... x..o", 0.65f);
    if (bar % 4 == 3) s.pattern(Voice::tom, bar, ".... .... x.x. x.x.", 0.6f, 40);
    if (section == 0 || section == 2) {
      const Chord& c = chordAt(chords, s.barStart(bar));
      for (int key : voiceLead(c, {}, 64)) s.pattern(Voice::brass, bar, "..x. ..x. ...x ..x.", 0.55f, key);
    }
  }
  s.line(Voice::brass, 0, kHornCalls, 0.6f, -12);
  s.line(Voice::brass, 4, kHornAnswer, 0.6f, -12);
  for (int bar : {7, 15, 23}) s.add(Voice::riser, s.barStart(bar), 4.0, 60, 0.35f);
}

}  // namespace

Score battleScore(bool tense) {
  Score s;
  s.bpm = 120.0;
  s.bars = 32;
  s.room = 1.0f;
  s.loudness = tense ? 0.135f : 0.12f;
  const std::vector<ChordSpan> chords = progression(kChords, s.beatsPerBar);
  // The parts both layers share come first, in the same order, so that each of their notes
  // is played alike in both (a note's small unevenness follows its place in the score).
  addStrings(s, chords);
  addOstinato(s, chords);
  addCounterLine(s, chords);
  s.line(Voice::brass, 2, kHornCalls, 0.5f);
  s.line(Voice::brass, 6, kHornAnswer, 0.5f);
  s.line(Voice::brass, 8, kTune, 0.75f);
  s.line(Voice::brass, 24, kTuneHigh, 0.85f);
  addDrums(s);
  addBass(s, chords, tense);
  if (tense) addTension(s, chords);
  return s;
}

}  // namespace outposts
