#include "art/Music.h"

#include "art/Synth.h"

namespace outposts {

namespace {

// A melody over a bass line, one beat a note of `tune`; notes end inside the loop so that
// it joins itself without a click. Keys of 0 are rests.
std::vector<float> melody(int rate, float beat, const std::vector<int>& tune, const std::vector<int>& bass,
                          float square) {
  const float seconds = beat * static_cast<float>(tune.size());
  Synth s(rate, seconds);
  for (size_t i = 0; i < tune.size(); ++i)
    if (tune[i] > 0) s.note(beat * static_cast<float>(i), beat * 0.95f, midi(tune[i]), 0.22f, square);
  const float bassBeat = seconds / static_cast<float>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > 0) s.note(bassBeat * static_cast<float>(i), bassBeat * 0.95f, midi(bass[i]), 0.25f, 0.1f);
  return s.out;
}

}  // namespace

// Two bars of quarter notes at 120 beats a minute, twice over.
std::vector<float> menuMusic(int rate) {
  return melody(rate, 0.25f, {72, 74, 76, 79, 76, 74, 72, 0, 69, 72, 74, 76, 74, 72, 67, 0}, {48, 53, 45, 43}, 0.15f);
}

// Eighth notes at 150 beats a minute.
std::vector<float> battleMusic(int rate) {
  return melody(rate, 0.2f, {69, 72, 76, 72, 69, 72, 76, 79, 77, 76, 74, 72, 71, 72, 74, 76, 69, 72, 76, 81},
                {45, 45, 41, 43, 40}, 0.45f);
}

}  // namespace outposts
