/*
 * Turns written music into MIDI keys and beats. Note names and chord symbols both get their letter
 * and accidental from spellingOf; progression cuts a line into bars and hands each symbol to
 * chordOf, giving spans that follow one another from beat 0. The later functions pick keys for a
 * Chord by stepping through semitones until one lands on a wanted pitch class. Nothing is kept
 * between calls, so a caller of voiceLead passes the last voicing back in.
 */
#include "art/Harmony.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace outposts {

namespace {

// A note letter with its accidental at the front of `text`: the letter's pitch class, the
// sharp (+1) or flat (-1), and how many characters they took.
struct Spelling {
  int letter = 0;
  int accidental = 0;
  size_t used = 0;
  // Adding 12 keeps the sum from going negative: "Cb" gives (0 - 1 + 12) % 12 = 11.
  int pitchClass() const { return (letter + accidental + 12) % 12; }
};

Spelling spellingOf(std::string_view text) {
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G')
    throw std::invalid_argument("no note letter in \"" + std::string(text) + "\"");
  Spelling s{kLetters[text[0] - 'A'], 0, 1};
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    s.accidental = text[1] == '#' ? 1 : -1;
    s.used = 2;
  }
  return s;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The loop runs one step past the end so that the last part is pushed too. Neighbouring
// separators, or an empty text, give empty parts; the parts are views into `text`, not copies.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t at = 0; at <= text.size(); ++at)
    if (at == text.size() || text[at] == by) {
      parts.push_back(text.substr(from, at - from));
      from = at + 1;
    }
  return parts;
}

}  // namespace

int keyOf(std::string_view note) {
  const Spelling s = spellingOf(note);
  const std::string_view octave = note.substr(s.used);
  if (octave.size() != 1 || octave[0] < '0' || octave[0] > '9')
    throw std::invalid_argument("no octave in note \"" + std::string(note) + "\"");
  // The octave belongs to the letter: "B#3" is C4, "Cb4" is B3.
  return 12 * (octave[0] - '0' + 1) + s.letter + s.accidental;
}

Chord chordOf(std::string_view symbol) {
  Chord c;
  const size_t slash = symbol.find('/');
  const std::string_view body = symbol.substr(0, slash);
  const Spelling root = spellingOf(body);
  c.root = root.pitchClass();
  const std::string_view kind = body.substr(root.used);
  if (kind.empty()) c.intervals = {0, 4, 7};
  else if (kind == "m") c.intervals = {0, 3, 7};
  else if (kind == "7") c.intervals = {0, 4, 7, 10};
  else if (kind == "m7") c.intervals = {0, 3, 7, 10};
  else if (kind == "maj7") c.intervals = {0, 4, 7, 11};
  else if (kind == "sus4") c.intervals = {0, 5, 7};
  else if (kind == "dim") c.intervals = {0, 3, 6};
  else throw std::invalid_argument("unknown chord \"" + std::string(symbol) + "\"");
  c.bass = c.root;
  if (slash != std::string_view::npos) c.bass = spellingOf(symbol.substr(slash + 1)).pitchClass();
  return c;
}

std::vector<ChordSpan> progression(std::string_view bars, int beatsPerBar) {
  std::vector<ChordSpan> spans;
  double beat = 0.0;
  for (std::string_view bar : split(bars, '|')) {
    std::vector<std::string_view> symbols;
    for (std::string_view s : split(trimmed(bar), ' '))
      if (!s.empty()) symbols.push_back(s);
    // A "|" at the very end of the line leaves an empty bar as well, and so throws.
    if (symbols.empty()) throw std::invalid_argument("an empty bar in \"" + std::string(bars) + "\"");
    const double each = static_cast<double>(beatsPerBar) / static_cast<double>(symbols.size());
    for (std::string_view s : symbols) {
      spans.push_back({beat, each, chordOf(s)});
      beat += each;
    }
  }
  return spans;
}

// Needs at least one span, in order of time. A beat on a boundary belongs to the later chord, and
// the reference lives only as long as `spans`.
const Chord& chordAt(const std::vector<ChordSpan>& spans, double beat) {
  for (const ChordSpan& span : spans)
    if (beat < span.beat + span.beats) return span.chord;
  return spans.back().chord;
}

std::vector<int> chordKeys(const Chord& chord, int low, int high) {
  std::vector<int> keys;
  for (int key = low; key <= high; ++key)
    for (int i : chord.intervals)
      if ((key - chord.root - i) % 12 == 0) keys.push_back(key);
  return keys;
}

int bassKey(const Chord& chord, int low) {
  // The extra + 12 makes the remainder comparable with `bass` even for a negative key. For "D/F#"
  // from 38 this climbs to 42.
  int key = low;
  while ((key % 12 + 12) % 12 != chord.bass) ++key;
  return key;
}

std::vector<int> voiceLead(const Chord& chord, const std::vector<int>& previous, int low) {
  const size_t n = chord.intervals.size();
  std::vector<int> best;
  int bestCost = std::numeric_limits<int>::max();
  // Each inversion in close position, starting at the first fitting key from `low`.
  for (size_t inversion = 0; inversion < n; ++inversion) {
    std::vector<int> v;
    int key = low;
    while ((key - chord.root - chord.intervals[inversion]) % 12 != 0) ++key;
    v.push_back(key);
    for (size_t k = 1; k < n; ++k) {
      int next = v.back() + 1;
      while ((next - chord.root - chord.intervals[(inversion + k) % n]) % 12 != 0) ++next;
      v.push_back(next);
    }
    int cost = 0;
    if (previous.empty()) {
      // Twice the distance of the outer notes' midpoint from low + 7, which avoids halves. For D
      // from 57, the voicing 62 66 69 costs 3 and beats 66 69 74 (12) and 57 62 66 (5).
      cost = std::abs(v.front() + v.back() - 2 * (low + 7));
    } else {
      // Voices are paired by position; when the chord has more notes than the last one, the extra
      // ones are measured from its top note. From 62 66 69 to Bm, 62 66 71 wins at a cost of 2.
      for (size_t k = 0; k < v.size(); ++k) cost += std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
    }
    // On a tie the earlier inversion stays.
    if (cost < bestCost) {
      bestCost = cost;
      best = v;
    }
  }
  return best;
}

int chordToneBelow(const Chord& chord, int key, int gap) {
  // Twelve keys in a row cover each pitch class once, so the fallback below is reached only by a
  // chord without intervals.
  for (int k = key - gap; k > key - gap - 12; --k)
    for (int i : chord.intervals)
      if (((k - chord.root - i) % 12 + 12) % 12 == 0) return k;
  return key - 12;
}

}  // namespace outposts
