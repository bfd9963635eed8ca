// The words the music is written in: note names, chord symbols, progressions, voicings,
// and the score's lines and drum patterns, with the typing errors each refuses.
#include "art/Harmony.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "art/Score.h"

namespace outposts {
namespace {

// Pins down the small text notations by parsing short examples and comparing the numbers that come
// out. Note names become MIDI keys, chord symbols become a root, intervals and a bass, and
// progressions become spans counted in beats. Voicings and score lines are then built on those
// results. Malformed text must throw std::invalid_argument rather than yield a guess.
TEST(Harmony, NoteNamesAreMidiKeys) {
  struct Row {
    const char* name;
    int key;
  };
  // A key is 12 * (octave + 1) plus the semitone above C, so A4 is 60 + 9. Accidentals may cross
  // the octave: B#3 is 59 + 1, the same key as C4.
  for (const Row& r : {Row{"A4", 69}, Row{"C4", 60}, Row{"F#5", 78}, Row{"Bb3", 58}, Row{"B#3", 60}, Row{"Cb4", 59},
                       Row{"C0", 12}, Row{"G9", 127}})
    EXPECT_EQ(keyOf(r.name), r.key) << r.name;
  for (const char* bad : {"", "H4", "A", "A#", "A10", "a4", "A-1", "#4"})
    EXPECT_THROW(keyOf(bad), std::invalid_argument) << '"' << bad << '"';
}

TEST(Harmony, ChordSymbolsGiveTheirTonesAndBass) {
  struct Row {
    const char* symbol;
    int root;
    std::vector<int> intervals;
    int bass;
  };
  // Root and bass are semitones above C without an octave, and intervals count from the root. D/F#
  // keeps root 2 and changes only the bass, to 6.
  for (const Row& r : {Row{"D", 2, {0, 4, 7}, 2}, Row{"Bm", 11, {0, 3, 7}, 11}, Row{"A7", 9, {0, 4, 7, 10}, 9},
                       Row{"F#m", 6, {0, 3, 7}, 6}, Row{"Asus4", 9, {0, 5, 7}, 9}, Row{"D/F#", 2, {0, 4, 7}, 6},
                       Row{"Bbmaj7", 10, {0, 4, 7, 11}, 10}, Row{"Bdim", 11, {0, 3, 6}, 11}}) {
    const Chord c = chordOf(r.symbol);
    EXPECT_EQ(c.root, r.root) << r.symbol;
    EXPECT_EQ(c.intervals, r.intervals) << r.symbol;
    EXPECT_EQ(c.bass, r.bass) << r.symbol;
  }
  for (const char* bad : {"", "X", "Dmaj", "D/", "D/H", "m"}) EXPECT_THROW(chordOf(bad), std::invalid_argument) << bad;
}

TEST(Harmony, AProgressionSharesABarEvenlyAndRefusesAnEmptyOne) {
  // With four beats a bar, G and A get two each: D starts at 0, G at 4, A at 6 and Bm at 8.
  const std::vector<ChordSpan> spans = progression("D | G A | Bm", 4);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[1].beat, 4.0);
  EXPECT_EQ(spans[1].beats, 2.0);
  EXPECT_EQ(spans[2].beat, 6.0);
  EXPECT_EQ(spans[3].beat, 8.0);
  EXPECT_EQ(chordAt(spans, 6.5).root, 9);
  EXPECT_EQ(chordAt(spans, 100.0).root, 11) << "past the end: the last chord";
  EXPECT_THROW(progression("D | | G", 4), std::invalid_argument);
}

TEST(Harmony, VoicingsMoveLittleAndStayOnTheChord) {
  // With no previous chord, 57 is the floor for the lowest voice.
  const std::vector<int> d = voiceLead(chordOf("D"), {}, 57);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_GE(d.front(), 57);
  const std::vector<int> g = voiceLead(chordOf("G"), d, 57);
  int moved = 0;
  for (size_t i = 0; i < 3; ++i) moved += std::abs(g[i] - d[i]);
  EXPECT_LE(moved, 4) << "D to G moves by a step or two in each voice";
  // G, B and D in whatever octave.
  for (int key : g) EXPECT_TRUE(key % 12 == 7 || key % 12 == 11 || key % 12 == 2) << key;
  EXPECT_EQ(bassKey(chordOf("D/F#"), 38), 42);
  EXPECT_EQ(chordKeys(chordOf("Am"), 57, 69), (std::vector<int>{57, 60, 64, 69}));
  EXPECT_EQ(chordToneBelow(chordOf("D"), 78, 3), 74) << "under F#5, D5";
}

TEST(Harmony, ScoreLinesAndPatternsLandOnTheGrid) {
  Score s;
  s.bars = 2;
  // Lengths count half beats: from bar 1 at beat 4, A4 lasts one beat, the rest another, and C5
  // fills 6 to 8. The last argument transposes, so 69 becomes 81.
  EXPECT_EQ(s.line(Voice::flute, 1, "A4:2 -:2 | C5:4", 0.5f, 12), 8.0);
  ASSERT_EQ(s.notes.size(), 2u);
  EXPECT_EQ(s.notes[0].beat, 4.0);
  EXPECT_EQ(s.notes[0].key, 81);
  EXPECT_EQ(s.notes[1].beat, 6.0);
  EXPECT_EQ(s.notes[1].beats, 2.0);
  // Each step is a quarter beat, so the softer "o", two steps in, lands on 0.5.
  s.pattern(Voice::kick, 0, "x.o. ....", 1.0f);
  ASSERT_EQ(s.notes.size(), 4u);
  EXPECT_EQ(s.notes[3].beat, 0.5);
  EXPECT_FLOAT_EQ(s.notes[3].velocity, 0.55f);
  // A note without a length is refused.
  EXPECT_THROW(s.line(Voice::flute, 0, "A4", 0.5f), std::invalid_argument);
  EXPECT_THROW(s.pattern(Voice::kick, 0, "x-x", 0.5f), std::invalid_argument);
}

}  // namespace
}  // namespace outposts
