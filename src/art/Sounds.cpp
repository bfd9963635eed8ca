#include "art/Sounds.h"

#include <cmath>

#include "art/BattleMusic.h"
#include "art/MenuMusic.h"
#include "art/SoundEffects.h"
#include "art/Synth.h"

namespace outposts {

namespace {

enum class Kind { effect, loop, music };

struct Maker {
  std::string_view name;
  Kind kind;
  std::vector<float> (*effect)(int rate);  // mono effects and loops
  Score (*score)();                        // music
  // An effect's or loop's samples at kLengthRate, so its length is known without making it
  // (a battle asks for every clip's length); the tests hold each to what the maker makes.
  // A track's length is its score's.
  size_t samplesAtLengthRate;
};
constexpr int kLengthRate = 44100;

constexpr Maker kMakers[] = {
    {"tap", Kind::effect, tapSound, nullptr, 2646},
    {"tank", Kind::loop, [](int r) { return engineSound(r, 48.0f, 6.0f); }, nullptr, 44100},
    {"plane", Kind::loop, [](int r) { return engineSound(r, 150.0f, 13.0f); }, nullptr, 44100},
    {"cry", Kind::effect, crySound, nullptr, 39690},
    {"siren", Kind::effect, sirenSound, nullptr, 88200},
    {"burst", Kind::effect, burstSound, nullptr, 22050},
    {"boom", Kind::effect, boomSound, nullptr, 35280},
    {"capture", Kind::effect, [](int r) { return arpeggio(r, {72, 76, 79, 84}, 0.12f); }, nullptr, 34397},
    {"retreat", Kind::effect, [](int r) { return arpeggio(r, {67, 64, 60, 55}, 0.15f); }, nullptr, 39690},
    {"alarm", Kind::effect, alarmSound, nullptr, 14994},
    {"lost", Kind::effect, lostSound, nullptr, 41895},
    {"locked", Kind::effect, [](int r) { return arpeggio(r, {52, 47}, 0.09f); }, nullptr, 21168},
    {"music/menu", Kind::music, nullptr, menuScore, 0},
    {"music/battle", Kind::music, nullptr, [] { return battleScore(false); }, 0},
    {"music/battle-tense", Kind::music, nullptr, [] { return battleScore(true); }, 0},
};

constexpr std::string_view kTenseSuffix = "-tense";

// How long an effect takes to rise from silence and to fall back to it: too short to hear
// as a fade, long enough that the first and last samples do not jump.
constexpr float kRiseSeconds = 0.002f;
constexpr float kFallSeconds = 0.008f;

const Maker* makerFor(std::string_view clip) {
  const std::string_view name = soundKey(clip);
  for (const Maker& m : kMakers)
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace

std::string_view soundKey(std::string_view clip) {
  constexpr std::string_view kFolder = "sfx/";
  return clip.substr(0, kFolder.size()) == kFolder ? clip.substr(kFolder.size()) : clip;
}

std::vector<std::string> soundNames() {
  std::vector<std::string> out;
  for (const Maker& m : kMakers) out.emplace_back(m.name);
  return out;
}

bool soundExists(std::string_view clip) { return makerFor(clip) != nullptr; }

bool isMusic(std::string_view clip) {
  const Maker* m = makerFor(clip);
  return m && m->kind == Kind::music;
}

bool isLoop(std::string_view clip) {
  const Maker* m = makerFor(clip);
  return m && m->kind != Kind::effect;
}

std::string tenseLayerOf(std::string_view clip) {
  if (!isMusic(clip)) return "";
  const std::string layer = std::string(soundKey(clip)) + std::string(kTenseSuffix);
  return isMusic(layer) ? layer : "";
}

Sound makeSound(std::string_view clip, int rate, std::stop_token stop) {
  const Maker* m = makerFor(clip);
  if (!m || rate <= 0) return Sound{};
  if (m->kind == Kind::music) return renderScore(m->score(), rate, stop);
  Sound sound{rate, 1, m->effect(rate)};
  if (m->kind == Kind::effect) fadeEnds(sound.samples, rate, kRiseSeconds, kFallSeconds);
  return sound;
}

std::vector<int16_t> makeTrackPcm(std::string_view clip, int rate, std::stop_token stop) {
  const Maker* m = makerFor(clip);
  if (!m || m->kind != Kind::music || rate <= 0) return {};
  return renderScorePcm(m->score(), rate, stop);
}

std::shared_ptr<const TrackPlan> makeTrackPlan(std::string_view clip, int rate, std::stop_token stop) {
  const Maker* m = makerFor(clip);
  if (!m || m->kind != Kind::music || rate <= 0) return nullptr;
  return TrackPlan::make(m->score(), rate, stop);
}

double soundSeconds(std::string_view clip) {
  const Maker* m = makerFor(clip);
  if (!m) return 0.0;
  // As Sound::seconds() gives it for the clip made at kLengthRate, to the bit: a track has
  // as many frames as renderScore gives its score.
  const double frames = m->kind == Kind::music ? static_cast<double>(std::llround(m->score().seconds() * kLengthRate))
                                               : static_cast<double>(m->samplesAtLengthRate);
  return frames / kLengthRate;
}

}  // namespace outposts
