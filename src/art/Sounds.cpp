#include "art/Sounds.h"

#include "art/Music.h"
#include "art/SoundEffects.h"

namespace outposts {

namespace {

struct Maker {
  std::string_view name;
  std::vector<float> (*make)(int rate);
};
constexpr Maker kMakers[] = {
    {"tap", tapSound},
    {"tank", [](int r) { return engineSound(r, 48.0f, 6.0f); }},
    {"plane", [](int r) { return engineSound(r, 150.0f, 13.0f); }},
    {"cry", crySound},
    {"siren", sirenSound},
    {"burst", burstSound},
    {"boom", boomSound},
    {"capture", [](int r) { return arpeggio(r, {72, 76, 79, 84}, 0.12f); }},
    {"retreat", [](int r) { return arpeggio(r, {67, 64, 60, 55}, 0.15f); }},
    {"locked", [](int r) { return arpeggio(r, {52, 47}, 0.09f); }},
    {"music/menu", menuMusic},
    {"music/battle", battleMusic},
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

}  // namespace outposts
