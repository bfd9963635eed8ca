/*
 * Synthesises single notes and drum hits as vectors of float samples. playNote picks one function
 * per voice, which sizes a buffer, sets up its own oscillators, filters and decays, and then runs
 * one loop over the samples. Nothing is kept between calls: phases and noise start from the note's
 * seed, so the same note at the same rate repeats its samples. Inside a loop the oscillators,
 * filters and decays carry state from sample to sample, so they must be stepped in order and once
 * for each sample they shape. Pitched voices sound for the held time plus a release, the drums for
 * a fixed length, and mixOf returns mixing numbers that playNote does not apply.
 */
#include "art/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/Synth.h"

namespace outposts {

namespace {

// Attack, decay to a sustain level while held, then a release that eases to nothing.
struct Envelope {
  // Attack, decay and release are in seconds, sustain is a level relative to the peak of 1. An
  // attack or decay of zero is skipped by the comparisons in held before it could be a divisor.
  float attack, decay, sustain, release;

  float held(float t) const {
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
    return sustain;
  }
  // The release starts from whatever level the note had reached, so a note let go during its
  // attack does not jump. With the strings' attack of 0.16 and release of 0.6, a note held 0.08 s
  // is let go at 0.5; 0.3 s later left is 0.5 and the level 0.5 * 0.25 = 0.125.
  float at(float t, float heldFor) const {
    if (t < heldFor) return held(t);
    const float left = std::max(0.0f, 1.0f - (t - heldFor) / release);
    return held(heldFor) * left * left;
  }
};

// The samples a note fills: held time plus release, at least one.
size_t lengthOf(const Tone& n, float release, int rate) {
  // The release passed here must be the one the voice fades with: a shorter one would cut the tail
  // off, a longer one would add silence.
  return std::max<size_t>(1, static_cast<size_t>((n.held + release) * static_cast<float>(rate)));
}

// Time is worked out from the index rather than summed up, so rounding errors do not pile up over
// a long note.
float seconds(size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// A fraction 0..1 made from a seed: the starting phase of an oscillator.
float phaseOf(uint32_t seed, uint32_t which) {
  // The 1 added to which keeps oscillator 0 from dropping out of the mix. The products wrap
  // around, which unsigned arithmetic allows.
  uint32_t h = seed * 2654435761u ^ (which + 1u) * 2246822519u;
  h ^= h >> 15;
  h *= 2654435761u;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// The 7 gives seed 0 a starting state other than zero.
Noise noiseFor(uint32_t seed) { return Noise{seed * 2654435761u + 7u}; }

// 1200 cents double the pitch. Called with 1 for hertz it returns the bare ratio, which is how
// brass uses it.
float cents(float hertz, float c) { return hertz * std::pow(2.0f, c / 1200.0f); }

// Detuned saws through a low-pass filter: the pad (soft, slow) and the strings (brighter,
// with vibrato) differ only in their numbers.
struct Ensemble {
  std::array<float, 4> detune;  // cents; NAN leaves a saw out
  // How many entries of detune are used, from the front; the rest are ignored. It must be 1 to 4,
  // as it indexes arrays of four and divides the sum.
  int saws;
  Envelope shape;
  // Cutoff is in hertz; cutoffSwing and vibrato are fractions of the cutoff and of the pitch. The
  // pad's 2300 with a swing of 0.2 moves between 1840 and 2760 Hz, and the strings' 0.0025 is
  // about 4 cents each way.
  float cutoff, cutoffSwing, vibrato, level;
};

// Each saw gets its own starting phase from the seed, so the saws do not begin in step and notes
// with different seeds do not sound identical.
std::vector<float> ensemble(const Tone& n, int rate, const Ensemble& e) {
  std::vector<float> out(lengthOf(n, e.shape.release, rate));
  std::array<Oscillator, 4> saw;
  for (int s = 0; s < e.saws; ++s) saw[s].phase = phaseOf(n.seed, static_cast<uint32_t>(s));
  std::array<float, 4> hertz{};
  for (int s = 0; s < e.saws; ++s) hertz[s] = cents(midi(n.key), e.detune[s]);
  Filter filter;
  // Index 9 stays clear of the saws' 0 to 3, so the filter's swing does not share a phase with one
  // of them.
  const float lfoPhase = phaseOf(n.seed, 9u);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // Sample 0 is a multiple of 16, so the filter is set before its first step; after that the
    // slow swing needs no finer updates.
    if (i % 16 == 0) filter.set(e.cutoff * (1.0f + e.cutoffSwing * std::sin(kTau * (0.3f * t + lfoPhase))), 0.6f, rate);
    // The vibrato's depth grows over the first 0.4 s. It scales the frequency given to advance,
    // not the phase, so the wave stays continuous.
    const float wobble =
        e.vibrato > 0.0f ? 1.0f + e.vibrato * std::min(1.0f, t / 0.4f) * std::sin(kTau * 5.3f * t) : 1.0f;
    float sum = 0.0f;
    for (int s = 0; s < e.saws; ++s) sum += saw[s].saw(saw[s].advance(hertz[s] * wobble, rate));
    // Dividing by the number of saws keeps the loudness comparable between two, three and four of
    // them.
    out[i] = filter.step(sum / static_cast<float>(e.saws)).low * e.shape.at(t, n.held) * n.velocity * e.level;
  }
  return out;
}

// Three saws, so the fourth detune is a filler. With an attack of 0.7 s, a note held 0.35 s only
// reaches half its level.
std::vector<float> pad(const Tone& n, int rate) {
  return ensemble(n, rate, {{-9.0f, 0.0f, 9.0f, 0.0f}, 3, {0.7f, 0.5f, 0.85f, 1.4f}, 2300.0f, 0.2f, 0.0f, 0.8f});
}

std::vector<float> strings(const Tone& n, int rate) {
  return ensemble(n, rate,
                  {{-13.0f, -4.0f, 5.0f, 12.0f}, 4, {0.16f, 0.3f, 0.9f, 0.6f}, 3600.0f, 0.1f, 0.0025f, 0.9f});
}

// The low sustain makes the short decay carry the note. The two saws lie 12 cents apart, which at
// 440 Hz beats about three times a second.
std::vector<float> staccato(const Tone& n, int rate) {
  return ensemble(n, rate, {{-6.0f, 6.0f, 0.0f, 0.0f}, 2, {0.004f, 0.09f, 0.3f, 0.07f}, 4500.0f, 0.0f, 0.0f, 1.0f});
}

// A sine with a little of its second and third harmonics, vibrato that grows in, and breath.
std::vector<float> flute(const Tone& n, int rate) {
  const Envelope shape{0.06f, 0.12f, 0.85f, 0.2f};
  std::vector<float> out(lengthOf(n, shape.release, rate));
  Noise noise = noiseFor(n.seed);
  Filter breath;
  breath.set(3000.0f, 0.7f, rate);
  Oscillator osc;
  Decay chiff(0.05f, rate);
  const float hertz = midi(n.key);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // The depth starts from zero at 0.25 s, so the pitch does not jump when the vibrato sets in.
    const float vibrato =
        t > 0.25f ? 1.0f + 0.004f * std::min(1.0f, (t - 0.25f) / 0.4f) * std::sin(kTau * 5.2f * t) : 1.0f;
    osc.advance(hertz * vibrato, rate);
    // One sine and one cosine give all four harmonics through the multiple-angle formulas. At 30
    // degrees s1 is 0.5, so the third is 0.5 * (3 - 1) = 1, the sine of 90 degrees.
    const float p = kTau * osc.phase, s1 = std::sin(p), c1 = std::cos(p);
    const float s2 = 2.0f * s1 * c1, c2 = 1.0f - 2.0f * s1 * s1;
    const float tone = s1 + 0.35f * s2 + 0.16f * s1 * (3.0f - 4.0f * s1 * s1) + 0.06f * 2.0f * s2 * c2;  // 1st to 4th
    // The breath never fades out entirely: chiff adds noise at the start, and 0.06 remains under
    // the held note.
    const float air = breath.step(noise.next()).band * (0.06f + 0.2f * chiff.next());
    out[i] = (0.55f * tone + air) * shape.at(t, n.held) * n.velocity;
  }
  return out;
}

// Two saws through a filter that opens at the attack and settles, a scoop up into pitch
// and a late vibrato: a synthesised horn section.
std::vector<float> brass(const Tone& n, int rate) {
  const Envelope shape{0.035f, 0.2f, 0.8f, 0.16f};
  // Shapes the filter's cutoff, not the loudness. At full velocity the cutoff peaks at 3650 Hz
  // after 0.05 s and settles at 1890; at half velocity the peak is 2050, so softer notes are also
  // duller.
  const Envelope brightness{0.05f, 0.3f, 0.45f, 0.16f};
  std::vector<float> out(lengthOf(n, shape.release, rate));
  Oscillator a, b;
  b.phase = phaseOf(n.seed, 1u);
  const float kSevenCents = cents(1.0f, 7.0f);
  Filter filter;
  const float hertz = midi(n.key);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    if (i % 16 == 0) filter.set(450.0f + 3200.0f * brightness.at(t, n.held) * n.velocity, 0.8f, rate);
    // Starts 40 cents flat and reaches pitch at 0.05 s; halfway there it is 20 cents flat.
    const float scoop = t < 0.05f ? cents(1.0f, -40.0f * (1.0f - t / 0.05f)) : 1.0f;
    const float vibrato =
        t > 0.3f ? 1.0f + 0.003f * std::min(1.0f, (t - 0.3f) / 0.3f) * std::sin(kTau * 5.0f * t) : 1.0f;
    const float f = hertz * scoop * vibrato;
    const float sum = a.saw(a.advance(f, rate)) + 0.7f * b.saw(b.advance(f * kSevenCents, rate));
    out[i] = 0.55f * filter.step(sum).low * shape.at(t, n.held) * n.velocity;
  }
  return out;
}

// Frequency modulation with a falling index: a bright strike that mellows, like an
// electric piano's tine.
std::vector<float> bell(const Tone& n, int rate) {
  const float release = 0.35f;
  std::vector<float> out(lengthOf(n, release, rate));
  const float hertz = midi(n.key);
  Oscillator carrier, shimmer;
  Decay brightness(0.3f, rate), tineFade(0.08f, rate), ring(1.3f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    carrier.advance(hertz, rate);  // the modulator runs at the carrier's pitch: the same phase
    shimmer.advance(hertz * 3.5f, rate);
    // The added 0.5 keeps some modulation, and so some overtones, once the strike has decayed.
    const float index = 2.6f * brightness.next() + 0.5f;
    const float tine = 0.25f * tineFade.next() * shimmer.sine();
    const float tone = std::sin(kTau * carrier.phase + index * carrier.sine()) + tine;
    // ring already fades the note while it is held; this tail, squared below, brings it to zero by
    // the end of the buffer.
    const float tail = t < n.held ? 1.0f : std::max(0.0f, 1.0f - (t - n.held) / release);
    out[i] = 0.45f * tone * ring.next() * std::min(1.0f, t / 0.002f) * tail * tail * n.velocity;
  }
  return out;
}

// Karplus-Strong: a burst of noise circling a delay line one period long, softened a
// little each time round, as a plucked string rings and dulls.
std::vector<float> pluck(const Tone& n, int rate) {
  const float release = 0.2f;
  std::vector<float> out(lengthOf(n, release, rate));
  // At 44100 samples a second and 440 Hz this is 100.23 - 0.5 = 99.73 samples, and the line gets
  // 103 places. The spare places keep both interpolated reads clear of the one being written. The
  // pitch must be low enough for the period to stay positive.
  const float period = static_cast<float>(rate) / midi(n.key) - 0.5f;  // the averaging adds half a sample
  const size_t size = static_cast<size_t>(period) + 4;
  std::vector<float> line(size);
  Noise noise = noiseFor(n.seed);
  Filter soften;
  soften.set(1500.0f + 4000.0f * n.velocity, 0.7f, rate);
  // The line must be full of noise before the loop, which only recirculates what is there. A
  // harder note opens the filter further, up to 5500 Hz, and so starts brighter.
  for (float& s : line) s = soften.step(noise.next()).low;
  size_t write = 0;
  float previous = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    float read = static_cast<float>(write) - period;
    while (read < 0.0f) read += static_cast<float>(size);
    // The remainder also catches a read position that rounding has lifted to exactly size.
    const size_t r0 = static_cast<size_t>(read) % size, r1 = (r0 + 1) % size;
    const float frac = read - std::floor(read);
    const float y = line[r0] + (line[r1] - line[r0]) * frac;
    // Applied once per trip round the line, so high notes die sooner. At 440 Hz, 0.996 leaves
    // about 17 percent after a second, while 0.95 leaves about 10 percent after a tenth of one.
    const float damping = t < n.held ? 0.996f : 0.95f;
    line[write] = damping * 0.5f * (y + previous);
    previous = y;
    write = (write + 1) % size;
    const float tail = t < n.held ? 1.0f : std::max(0.0f, 1.0f - (t - n.held) / release);
    out[i] = 0.8f * y * std::min(1.0f, t / 0.001f) * tail * n.velocity;
  }
  return out;
}

// A sine thickened in two ways: tanh flattens its peaks, which adds odd harmonics, and a second
// sine sounds an octave up, read from the same phase so that the two stay locked.
std::vector<float> bass(const Tone& n, int rate) {
  const Envelope shape{0.006f, 0.35f, 0.55f, 0.12f};
  std::vector<float> out(lengthOf(n, shape.release, rate));
  Oscillator osc;
  const float hertz = midi(n.key);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    osc.advance(hertz, rate);
    const float s = osc.sine();
    const float tone = s + 0.3f * std::tanh(2.5f * s) + 0.18f * std::sin(2.0f * kTau * osc.phase);
    out[i] = 0.6f * tone * shape.at(t, n.held) * n.velocity;
  }
  return out;
}

// A saw and a square an octave down through a resonant filter that snaps shut: a bass
// that drives eighth notes.
std::vector<float> synthBass(const Tone& n, int rate) {
  const Envelope shape{0.003f, 0.15f, 0.7f, 0.06f};
  std::vector<float> out(lengthOf(n, shape.release, rate));
  Oscillator saw, sub;
  Filter filter;
  const float hertz = midi(n.key);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // At full velocity the cutoff falls from 1470 Hz to about 648 after 0.09 s, on its way to 170.
    if (i % 16 == 0) filter.set(170.0f + 1300.0f * std::exp(-t / 0.09f) * n.velocity, 1.1f, rate);
    const float x = saw.saw(saw.advance(hertz, rate)) + 0.5f * sub.square(sub.advance(hertz * 0.5f, rate));
    // The tanh comes before the envelope, so the amount of distortion does not change as the note
    // fades.
    out[i] = 0.6f * std::tanh(1.6f * filter.step(x).low) * shape.at(t, n.held) * n.velocity;
  }
  return out;
}

// --- Drums ---

// A drum's samples: `length` seconds, with a one-millisecond rise so it never clicks in.
std::vector<float> drumBuffer(float length, int rate) {
  return std::vector<float>(static_cast<size_t>(length * static_cast<float>(rate)));
}
float rise(float t) { return std::min(1.0f, t / 0.001f); }
// Full until 20 ms before the end, then straight down to zero. The decays alone would still be
// above zero where the buffer stops, and the cut would click.
float fall(float t, float length) { return std::clamp((length - t) / 0.02f, 0.0f, 1.0f); }

std::vector<float> kick(const Tone& n, int rate) {
  const float length = 0.45f;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter click;
  click.set(3000.0f, 0.7f, rate);
  Oscillator body;
  Decay drop(0.03f, rate), boom(0.25f, rate), snap(0.004f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // The pitch falls quickly towards 46 Hz, and this drop gives the kick its punch.
    body.advance(46.0f + 120.0f * drop.next(), rate);
    const float thump = body.sine() * boom.next();
    const float tick = 0.3f * click.step(noise.next()).low * snap.next();
    out[i] = 0.95f * (thump + tick) * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

std::vector<float> snare(const Tone& n, int rate) {
  const float length = 0.35f;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter body, sizzle;
  body.set(1900.0f, 0.7f, rate);
  sizzle.set(6000.0f, 0.7f, rate);
  Decay low(0.05f, rate), high(0.03f, rate), wires(0.11f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    const float tone = 0.5f * std::sin(kTau * 190.0f * t) * low.next() + 0.25f * std::sin(kTau * 330.0f * t) * high.next();
    // Drawn once and fed to both filters, so body and sizzle are two bands of the same noise.
    const float w = noise.next();
    const float rattle = (0.9f * body.step(w).band + 0.35f * sizzle.step(w).high) * wires.next();
    out[i] = 0.8f * (tone + rattle) * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

// Brushes on a snare: a soft swish that swells for a few milliseconds.
std::vector<float> brush(const Tone& n, int rate) {
  const float length = 0.25f;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter band;
  band.set(3200.0f, 0.6f, rate);
  Decay fade(0.07f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // This swell starts from zero itself, so the loop does without rise.
    const float swell = std::min(1.0f, t / 0.008f) * fade.next();
    out[i] = 0.6f * band.step(noise.next()).band * swell * fall(t, length) * n.velocity;
  }
  return out;
}

// Closed and open hats share this code; playNote gives the open one a longer decay and buffer.
std::vector<float> hat(const Tone& n, int rate, float decay, float length) {
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter high;
  high.set(7500.0f, 0.8f, rate);
  Decay fade(decay, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    out[i] = 0.5f * high.step(noise.next()).high * fade.next() * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

std::vector<float> shaker(const Tone& n, int rate) {
  const float length = 0.14f;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter high;
  high.set(6500.0f, 0.7f, rate);
  Decay fade(0.045f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // fade is only stepped once the 12 ms swell is over, so the decay starts there from its
    // beginning instead of having partly run down.
    const float swell = t < 0.012f ? t / 0.012f : fade.next();
    out[i] = 0.4f * high.step(noise.next()).high * swell * fall(t, length) * n.velocity;
  }
  return out;
}

// A drum whose pitch drops from above `hertz` onto it: the toms (tuned by the note's key)
// and the big taiko.
std::vector<float> tunedDrum(const Tone& n, int rate, float hertz, float length, float decay, float thud) {
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter low;
  low.set(500.0f, 0.7f, rate);
  Oscillator body;
  Decay drop(0.04f, rate), hit(0.06f, rate), ring(decay, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    // With drop at 1 the drum sounds at 1.6 times hertz: 92.8 for the taiko's 58.
    body.advance(hertz * (1.0f + 0.6f * drop.next()), rate);
    const float skin = thud * low.step(noise.next()).low * hit.next();
    out[i] = 0.85f * (body.sine() * ring.next() + skin) * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

// Noise and six clashing square waves, high-passed, ringing away: a cymbal.
std::vector<float> crash(const Tone& n, int rate) {
  const float length = 2.4f;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter air, metal;
  air.set(4000.0f, 0.7f, rate);
  metal.set(6500.0f, 0.7f, rate);
  // The frequencies are not multiples of one audible pitch, so the sum clangs rather than sounding
  // a note.
  constexpr std::array<float, 6> kPartials = {410.6f, 608.8f, 739.2f, 1045.4f, 1080.0f, 1600.0f};
  std::array<Oscillator, 6> squares;
  for (size_t p = 0; p < squares.size(); ++p) squares[p].phase = phaseOf(n.seed, static_cast<uint32_t>(p));
  Decay fade(0.9f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    float ring = 0.0f;
    for (size_t p = 0; p < squares.size(); ++p) ring += squares[p].square(squares[p].advance(kPartials[p], rate));
    const float wash = 0.5f * air.step(noise.next()).high + 0.08f * metal.step(ring).high;
    out[i] = 0.45f * wash * fade.next() * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

// Noise through a band that sweeps up while it swells, over the held time, then gone at
// once: it lands on the next downbeat.
std::vector<float> riser(const Tone& n, int rate) {
  // The only drum voice whose length follows the held time. A held time of zero gives an empty
  // buffer, so the division by length is not reached.
  const float length = n.held;
  std::vector<float> out = drumBuffer(length, rate);
  Noise noise = noiseFor(n.seed);
  Filter band;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i, rate);
    const float x = t / length;
    // An even sweep in pitch: 300 Hz at the start, about 1342 halfway, 6000 at the end.
    if (i % 16 == 0) band.set(300.0f * std::pow(20.0f, x), 1.2f, rate);
    out[i] = 0.5f * band.step(noise.next()).band * x * x * rise(t) * fall(t, length) * n.velocity;
  }
  return out;
}

}  // namespace

// The rate must be above zero, as the voices divide by it. A value outside the listed voices
// returns an empty vector, so callers must not count on a first sample.
std::vector<float> playNote(Voice voice, const Tone& note, int rate) {
  switch (voice) {
    case Voice::pad: return pad(note, rate);
    case Voice::strings: return strings(note, rate);
    case Voice::staccato: return staccato(note, rate);
    case Voice::flute: return flute(note, rate);
    case Voice::brass: return brass(note, rate);
    case Voice::bell: return bell(note, rate);
    case Voice::pluck: return pluck(note, rate);
    case Voice::bass: return bass(note, rate);
    case Voice::synthBass: return synthBass(note, rate);
    case Voice::kick: return kick(note, rate);
    case Voice::snare: return snare(note, rate);
    case Voice::brush: return brush(note, rate);
    case Voice::closedHat: return hat(note, rate, 0.03f, 0.12f);
    case Voice::openHat: return hat(note, rate, 0.22f, 0.6f);
    case Voice::shaker: return shaker(note, rate);
    // The tom takes its pitch from the note's key, while the taiko stays at 58 Hz whatever the
    // key.
    case Voice::tom: return tunedDrum(note, rate, midi(note.key), 0.5f, 0.3f, 0.3f);
    case Voice::taiko: return tunedDrum(note, rate, 58.0f, 1.1f, 0.6f, 0.8f);
    case Voice::crash: return crash(note, rate);
    case Voice::riser: return riser(note, rate);
  }
  return {};
}

// A new voice needs a case here as well as in playNote; without one it gets three zeros.
VoiceMix mixOf(Voice voice) {
  switch (voice) {
    case Voice::pad: return {0.32f, 0.0f, 0.5f};
    case Voice::strings: return {0.3f, -0.15f, 0.45f};
    case Voice::staccato: return {0.22f, 0.35f, 0.25f};
    case Voice::flute: return {0.42f, 0.1f, 0.4f};
    case Voice::brass: return {0.36f, -0.05f, 0.35f};
    case Voice::bell: return {0.26f, -0.35f, 0.45f};
    case Voice::pluck: return {0.3f, 0.4f, 0.35f};
    case Voice::bass: return {0.42f, 0.0f, 0.05f};
    case Voice::synthBass: return {0.3f, 0.0f, 0.05f};
    case Voice::kick: return {0.55f, 0.0f, 0.05f};
    case Voice::snare: return {0.36f, 0.05f, 0.3f};
    case Voice::brush: return {0.45f, 0.1f, 0.3f};
    case Voice::closedHat: return {0.4f, 0.3f, 0.1f};
    case Voice::openHat: return {0.32f, 0.3f, 0.15f};
    case Voice::shaker: return {0.55f, -0.4f, 0.2f};
    case Voice::tom: return {0.4f, -0.2f, 0.25f};
    case Voice::taiko: return {0.6f, 0.0f, 0.4f};
    case Voice::crash: return {0.4f, 0.25f, 0.3f};
    case Voice::riser: return {0.22f, 0.0f, 0.4f};
  }
  return {0.0f, 0.0f, 0.0f};
}

}  // namespace outposts
