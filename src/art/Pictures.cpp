#include "art/Pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "art/BaseLooks.h"
#include "art/EffectPictures.h"
#include "art/InterfacePictures.h"
#include "art/RankBadges.h"
#include "art/ResultsPictures.h"
#include "art/UnitButtons.h"
#include "art/UnitSheets.h"

namespace outposts {

namespace {

using Painter = std::vector<uint8_t> (*)(int width, int height);

// A painter of one side, for a square picture.
template <std::vector<uint8_t> (*Paint)(int)>
std::vector<uint8_t> square(int size, int) {
  return Paint(size);
}

// The pictures known by their whole name, with their sizes in texels.
struct Named {
  const char* name;
  int width, height;
  bool seeThrough, repeat, round;
  Painter paint;
};
constexpr Named kNamed[] = {
    {"fx/selection", 128, 128, true, false, false, square<selectionRing>},
    {"fx/capture", 128, 128, true, false, false, square<captureBurst>},
    {"fx/cloud", 128, 128, true, false, false, square<cloudPuffs>},
    {"fx/siren", 64, 64, true, false, false, square<sirenVeil>},
    {"fx/scanline", 16, 16, true, true, false, square<scanlines>},
    {"fx/route", 32, 32, true, true, true, square<routeDash>},
    {"fx/burst", 128, 128, true, false, true, square<explosionBurst>},
    {"fx/wavecircle", 128, 128, true, false, true, square<waveCircle>},
    {"fx/shadow", 64, 64, true, false, true, square<shadowBlob>},
    {"fx/dust_sheet", 256, 256, true, false, false, square<dustSheet>},
    {"fx/glow_sheet", 256, 256, true, false, false, square<glowSheet>},
    {"ui/button", 128, 64, true, false, false, [](int w, int h) { return roundedBox(w, h, true); }},
    {"ui/panel", 128, 64, true, false, false, [](int w, int h) { return roundedBox(w, h, false); }},
    {"ui/pause", 128, 128, true, false, false, square<pauseButton>},
    {"ui/sound_on", 128, 128, true, false, false, [](int size, int) { return soundButton(size, true); }},
    {"ui/sound_off", 128, 128, true, false, false, [](int size, int) { return soundButton(size, false); }},
    {"ui/pause_overlay", 32, 32, true, false, false, square<pauseVeil>},
    {"ui/results_backdrop", 512, 296, false, false, false, resultsBackdrop},
    {"ui/gold_badge", 64, 128, true, false, false, [](int w, int) { return goldBadge(w); }},
    {"ui/xp_track", 32, 1024, true, false, false, xpTrack},
    {"ui/xp_bar", 32, 32, true, false, false, square<xpBar>},
    {"ui/arrow", 64, 64, true, false, false, square<rightArrow>},
    {"ui/lock", 128, 128, true, false, false, square<padlock>},
    {"ui/spinner", 128, 128, true, false, false, square<loadingRing>},
    {"ui/pointer", 64, 64, true, false, false, square<pointerArrow>},
    {"ui/crosshair", 64, 64, true, false, false, square<pointerCrosshair>},
    {"ui/knob", 64, 64, true, false, true, square<sliderKnob>},
};

constexpr int kBaseSize = 128, kRankSize = 128, kButtonSize = 128, kPuffSize = 64, kGroundSize = 256;

const Named* named(std::string_view name) {
  for (const Named& n : kNamed)
    if (name == n.name) return &n;
  return nullptr;
}

bool startsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// "rank/0" .. "rank/5".
bool isRankName(std::string_view name) {
  return name.size() == 6 && startsWith(name, "rank/") && name[5] >= '0' && name[5] - '0' <= kHighestRank;
}

// "base/SIDE/KIND/LEVEL" split at its slashes; false unless it has exactly three.
struct BaseName {
  std::string side, kind, level;
};
bool splitBaseName(const std::string& name, BaseName& out) {
  if (!startsWith(name, "base/") || std::count(name.begin(), name.end(), '/') != 3) return false;
  const size_t a = name.find('/', 5), b = name.find('/', a + 1);
  out = {name.substr(5, a - 5), name.substr(a + 1, b - a - 1), name.substr(b + 1)};
  return true;
}

Picture picture(int width, int height, std::vector<uint8_t> rgba, bool seeThrough, bool repeat, bool round) {
  return Picture{width, height, std::move(rgba), seeThrough, repeat, round};
}

}  // namespace

Picture makePicture(const std::string& name) {
  if (const Named* n = named(name))
    return picture(n->width, n->height, n->paint(n->width, n->height), n->seeThrough, n->repeat, n->round);
  if (startsWith(name, "troop/"))  // "troop/tank", "troop/sheet", "troop/plane"
    return picture(kUnitSheetSide, kUnitSheetSide, unitSheetPixels(name == "troop/plane"), true, true, false);
  if (BaseName base; splitBaseName(name, base))
    return picture(kBaseSize, kBaseSize, baseLook(base.side, base.kind, std::atoi(base.level.c_str()), kBaseSize), true,
                   false, true);
  if (isRankName(name)) return picture(kRankSize, kRankSize, rankBadge(name[5] - '0', kRankSize), true, false, false);
  if (startsWith(name, "button/"))
    return picture(kButtonSize, kButtonSize, unitButton(name.substr(7), kButtonSize), true, false, false);
  if (startsWith(name, "ground/"))
    return picture(kGroundSize, kGroundSize, groundMottle(kGroundSize), false, true, false);
  if (startsWith(name, "fx/")) return picture(kPuffSize, kPuffSize, softPuff(kPuffSize), true, false, true);
  return picture(1, 1, {255, 255, 255, 255}, false, true, false);
}

bool pictureExists(std::string_view name) {
  if (name.empty() || named(name) || isRankName(name) || startsWith(name, "fx/") || startsWith(name, "ground/"))
    return true;
  if (name == "troop/tank" || name == "troop/sheet" || name == "troop/plane") return true;
  if (startsWith(name, "button/")) return isUnitButtonKind(name.substr(7));
  BaseName base;
  if (!splitBaseName(std::string(name), base)) return false;
  const bool level = base.level.size() == 1 && base.level[0] >= '1' && base.level[0] - '0' <= kBaseLookLevels;
  return isBaseSide(base.side) && isBaseKind(base.kind) && level;
}

}  // namespace outposts
