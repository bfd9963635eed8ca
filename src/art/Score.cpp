/*
 * Writes notes from text into a score and renders the score as a looping stereo track. Each note
 * gets its timing, strength and shares of left, right and room, is played on its own and added
 * round the loop; the room then answers the summed send, and one gain is taken from the finished
 * mix. Both renderings start from that same mixdown and differ only in the sample format they
 * write.
 */
#include "art/Score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art/Harmony.h"
#include "art/Room.h"
#include "art/Synth.h"

namespace outposts {

namespace {

// The words of a line, bar lines dropped.
std::vector<std::string_view> words(std::string_view text) {
  auto gap = [](char c) { return c == ' ' || c == '\n' || c == '|'; };
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && gap(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !gap(text[end])) ++end;
    // The words are views into the caller's text, so they last only as long as it does.
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// A number 0..1 from a note's place in the score: the small unevenness of a player.
float jitterOf(size_t index, uint32_t salt) {
  // Depends on nothing but the place and the salt, so every rendering gets the same unevenness.
  // The last shift leaves 24 bits, which a float holds exactly, so the result stays below 1.
  uint32_t h = static_cast<uint32_t>(index) * 2654435761u ^ salt * 2246822519u;
  h ^= h >> 13;
  h *= 3266489917u;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Drums that hold the groove land on the grid; everything else may be a few milliseconds
// early or late.
bool onTheGrid(Voice v) { return v == Voice::kick || v == Voice::taiko || v == Voice::crash || v == Voice::riser; }

// Adds `samples` from frame `start` into the looping buffers, wrapping past the end.
void addWrapped(const std::vector<float>& samples, const PlayedNote& n, std::vector<float>& l, std::vector<float>& r,
                std::vector<float>& send) {
  const long frames = static_cast<long>(l.size());
  // The remainder of a negative start is negative, hence the second step: in a loop of 1000
  // frames, -192 lands on 808. The loop must have at least one frame.
  long at = ((n.start % frames) + frames) % frames;
  for (float s : samples) {
    l[static_cast<size_t>(at)] += s * n.left;
    r[static_cast<size_t>(at)] += s * n.right;
    send[static_cast<size_t>(at)] += s * n.room;
    if (++at == frames) at = 0;
  }
}

// Peaks above 0.8 bend smoothly towards full scale instead of clipping.
float softLimit(float x) {
  // The curve leaves the knee at slope 1, so there is no corner to hear: 0.8 stays 0.8, 1.0
  // becomes about 0.95, and larger values approach 1.
  const float knee = 0.8f, a = std::abs(x);
  if (a <= knee) return x;
  return std::copysign(knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee)), x);
}

}  // namespace

void Score::add(Voice voice, double beat, double beatsHeld, int key, float velocity) {
  notes.push_back({voice, beat, beatsHeld, key, velocity});
}

double Score::line(Voice voice, int bar, std::string_view text, float velocity, int transpose) {
  double beat = barStart(bar);
  for (std::string_view word : words(text)) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("no length in \"" + std::string(word) + "\"");
    // Lengths count eighths and a beat is two of them, so "F#5:3" holds for 1.5 beats. A length
    // that is not a number makes stoi throw.
    const double beatsLong = std::stoi(std::string(word.substr(colon + 1))) / 2.0;
    const std::string_view name = word.substr(0, colon);
    // A rest adds no note but still moves the beat on below.
    if (name != "-") add(voice, beat, beatsLong, keyOf(name) + transpose, velocity);
    beat += beatsLong;
  }
  return beat;
}

void Score::pattern(Voice voice, int bar, std::string_view steps, float velocity, int key) {
  double beat = barStart(bar);
  for (char c : steps) {
    if (c == ' ') continue;
    if (c == 'x') add(voice, beat, 0.25, key, velocity);
    else if (c == 'o') add(voice, beat, 0.25, key, velocity * 0.55f);
    else if (c != '.') throw std::invalid_argument(std::string("no such step '") + c + "' in a drum pattern");
    beat += 0.25;
  }
}

PlayedNote playedNote(const Score& score, size_t i, int rate) {
  const Note& n = score.notes[i];
  // Up to 4 ms either way, and below it a strength of 0.94 to 1.06 times the written one. Both
  // hang on the note's index, so reordering the notes changes the performance.
  const float early = onTheGrid(n.voice) ? 0.0f : (jitterOf(i, 1) - 0.5f) * 0.008f;
  const float velocity = n.velocity * (0.94f + 0.12f * jitterOf(i, 2));
  const VoiceMix mix = mixOf(n.voice);
  // Pan -1, 0 and 1 become angles of 0, 45 and 90 degrees. The factor 1.414 below brings a centred
  // voice back to its full level on each side.
  const float angle = (std::clamp(mix.pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;  // constant power
  PlayedNote out;
  const double framesPerBeat = score.secondsPerBeat() * rate;
  // At 120 bpm and 48000 frames a second a beat is 24000 frames; a note on beat 0 played 4 ms
  // early starts at -192.
  out.start = std::lround(n.beat * framesPerBeat + early * static_cast<float>(rate));
  out.voice = n.voice;
  out.tone = Tone{n.key, static_cast<float>(n.beats * score.secondsPerBeat()), velocity, static_cast<uint32_t>(i + 1)};
  out.left = mix.level * std::cos(angle) * 1.414f;
  out.right = mix.level * std::sin(angle) * 1.414f;
  out.room = mix.level * mix.room;
  return out;
}

size_t trackFrames(const Score& score, int rate) {
  return rate > 0 ? static_cast<size_t>(std::llround(score.seconds() * rate)) : 0;
}

float loudnessGain(const Score& score, double power, size_t frames) {
  // Power covers both sides, hence twice the frames. A mix at RMS 0.06 with loudness 0.12 gets a
  // gain of 2; a silent one keeps 1 rather than dividing by zero.
  const double rms = frames > 0 ? std::sqrt(power / (2.0 * static_cast<double>(frames))) : 0.0;
  return rms > 0.0 ? static_cast<float>(score.loudness / rms) : 1.0f;
}

float limitPeak(float mixed, float gain) { return softLimit(mixed * gain); }

// Clamping first keeps the rounded value within 16 bits; -1 gives -32767.
int16_t pcmOf(float sample) { return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

namespace {

// A score mixed down: left and right, the room's answer in, and the gain that evens the
// track's loudness. Empty when the score is silent or the making was stopped.
struct Mixdown {
  std::vector<float> left, right;
  float gain = 1.0f;
  size_t frames() const { return left.size(); }
  float sample(const std::vector<float>& side, size_t i) const { return limitPeak(side[i], gain); }
};

Mixdown mixdown(const Score& score, int rate, std::stop_token stop) {
  const size_t frames = trackFrames(score, rate);
  if (frames == 0) return {};
  Mixdown m{std::vector<float>(frames), std::vector<float>(frames)};
  std::vector<float> send(frames);
  // Notes are added in index order, which ScoreStream repeats: float sums taken in another order
  // could differ in their last bits.
  for (size_t i = 0; i < score.notes.size(); ++i) {
    if (stop.stop_requested()) return {};
    const PlayedNote n = playedNote(score, i, rate);
    addWrapped(playNote(n.voice, n.tone, rate), n, m.left, m.right, send);
  }
  if (stop.stop_requested()) return {};
  // The room comes in before the power is measured, so the gain evens dry sound and reverb
  // together.
  addRoom(send, m.left, m.right, rate, score.room);
  std::vector<float>().swap(send);  // a track is tens of megabytes: the room's share goes before the output comes
  double power = 0.0;
  for (size_t i = 0; i < frames; ++i)
    power += static_cast<double>(m.left[i]) * m.left[i] + static_cast<double>(m.right[i]) * m.right[i];
  m.gain = loudnessGain(score, power, frames);
  return m;
}

}  // namespace

Sound renderScore(const Score& score, int rate, std::stop_token stop) {
  const Mixdown m = mixdown(score, rate, stop);
  if (m.frames() == 0) return {};
  Sound out{rate, 2, std::vector<float>(m.frames() * 2)};
  for (size_t i = 0; i < m.frames(); ++i) {
    out.samples[2 * i] = m.sample(m.left, i);
    out.samples[2 * i + 1] = m.sample(m.right, i);
  }
  return out;
}

std::vector<int16_t> renderScorePcm(const Score& score, int rate, std::stop_token stop) {
  const Mixdown m = mixdown(score, rate, stop);
  // A stopped or silent mixdown has no frames, so the result is simply empty.
  std::vector<int16_t> out(m.frames() * 2);
  for (size_t i = 0; i < m.frames(); ++i) {
    out[2 * i] = pcmOf(m.sample(m.left, i));
    out[2 * i + 1] = pcmOf(m.sample(m.right, i));
  }
  return out;
}

}  // namespace outposts
