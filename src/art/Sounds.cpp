#include "art/Sounds.h"

#include "art/Music.h"
#include "art/SoundEffects.h"

namespace outposts {

namespace {

struct Maker {
  std::string_view name;
  std::vector<float> (*make)(int rate);
  // Its samples at kLengthRate, so its length is known without making it (a battle asks for
  // every clip's length, and making the music costs more than a whole headless battle);
  // the tests hold each to what the maker makes.
  size_t samplesAtLengthRate;
};
constexpr int kLengthRate = 44100;
constexpr Maker kMakers[] = {
    {"tap", tapSound, 2646},
    {"tank", [](int r) { return engineSound(r, 48.0f, 6.0f); }, 44100},
    {"plane", [](int r) { return engineSound(r, 150.0f, 13.0f); }, 44100},
    {"cry", crySound, 39690},
    {"siren", sirenSound, 88200},
    {"burst", burstSound, 22050},
    {"boom", boomSound, 35280},
    {"capture", [](int r) { return arpeggio(r, {72, 76, 79, 84}, 0.12f); }, 34397},
    {"retreat", [](int r) { return arpeggio(r, {67, 64, 60, 55}, 0.15f); }, 39690},
    {"music/menu", menuMusic, 176400},
    {"music/battle", battleMusic, 176400},
};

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

Sound makeSound(std::string_view clip, int rate) {
  const Maker* m = makerFor(clip);
  if (!m || rate <= 0) return Sound{};
  return Sound{rate, m->make(rate)};
}

double soundSeconds(std::string_view clip) {
  const Maker* m = makerFor(clip);
  // As Sound::seconds() gives it for the clip made at kLengthRate, to the bit.
  return m ? static_cast<double>(m->samplesAtLengthRate) / kLengthRate : 0.0;
}

}  // namespace outposts
