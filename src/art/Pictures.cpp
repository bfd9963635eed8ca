/*
 * Turns a texture name into pixels and flags by trying name forms from the most exact to the
 * loosest: the table of whole names, then names split at their slashes, then bare prefixes, and at
 * last a white texel. The existence test goes through the same helpers without painting, but also
 * checks the side, kind, level and vision that the painting path passes on unchecked. A new form
 * of name therefore has to be taught to both functions.
 */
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
#include "art/SidePalettes.h"
#include "art/UnitButtons.h"
#include "art/UnitSheets.h"

namespace outposts {

namespace {

using Painter = std::vector<uint8_t> (*)(int width, int height);

// A painter of one side, for a square picture.
template <std::vector<uint8_t> (*Paint)(int)>
std::vector<uint8_t> square(int size, int) {
  // The height is dropped, so a table row using this must have equal width and height; otherwise
  // the bytes would not fill the size the picture claims.
  return Paint(size);
}

// The pictures known by their whole name, with their sizes in texels.
struct Named {
  const char* name;
  int width, height;
  bool seeThrough, repeat, round;
  Painter paint;
};
// The lambdas capture nothing, so they convert to plain function pointers and the table can stay
// constexpr. They adapt painters that take an extra flag or, like the gold badge, the width alone;
// that row's height of 128 has to match what its painter makes from 64.
constexpr Named kNamed[] = {
    {"fx/selection", 128, 128, true, false, false, square<selectionRing>},
    {"fx/capture", 128, 128, true, false, false, square<captureBurst>},
    {"fx/cloud", 128, 128, true, false, false, square<cloudPuffs>},
    {"fx/siren", 64, 64, true, false, false, square<sirenVeil>},
    {"fx/scanline", 16, 16, true, true, false, square<scanlines>},
    {"fx/route", 32, 32, true, true, true, square<routeDash>},
    {"fx/route_arrow", 32, 32, true, true, false, square<routeChevron>},
    {"fx/road", 32, 32, true, true, false, square<roadBand>},
    {"fx/burst", 128, 128, true, false, true, square<explosionBurst>},
    {"fx/wavecircle", 128, 128, true, false, true, square<waveCircle>},
    {"fx/shadow", 64, 64, true, false, true, square<shadowBlob>},
    {"fx/target", 128, 128, true, false, true, square<moveTarget>},
    {"fx/zone", 128, 128, true, false, false, square<placementZone>},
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

// substr cuts the count to what is there, so a name shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// "rank/0" .. "rank/5".
bool isRankName(std::string_view name) {
  // The length test comes first because it is what makes reading name[5] valid, and it also turns
  // away longer names such as "rank/12".
  return name.size() == 6 && startsWith(name, "rank/") && name[5] >= '0' && name[5] - '0' <= kHighestRank;
}

// The parts of a name between its slashes.
std::vector<std::string> partsOf(std::string_view name) {
  // There is one part more than there are slashes, empty ones included: "troop/tank/" gives
  // "troop", "tank" and "". Even an empty name gives one empty part, so callers may use front()
  // without a test.
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', from)) {
    parts.emplace_back(name.substr(from, slash - from));
    from = slash + 1;
  }
  parts.emplace_back(name.substr(from));
  return parts;
}

// "base/SIDE/KIND/LEVEL" or "base/SIDE/KIND/LEVEL/VISION"; false unless it has three or
// four slashes.
struct BaseName {
  std::string side, kind, level, vision = "normal";
};
bool splitBaseName(std::string_view name, BaseName& out) {
  const std::vector<std::string> parts = partsOf(name);
  // The count is checked before parts[1] to parts[3] are read. On false `out` is left as it was.
  if (parts.front() != "base" || parts.size() < 4 || parts.size() > 5) return false;
  // Vision is left out of the list, so it goes back to its default "normal" whatever `out` held
  // before.
  out = {parts[1], parts[2], parts[3]};
  if (parts.size() == 5) out.vision = parts[4];
  return true;
}

// "troop/tank/SIDE", "troop/plane/SIDE", each with an optional "/VISION"; false for the
// plain sheets and anything else.
struct SideSheetName {
  bool plane = false;
  std::string side, vision = "normal";
};
bool splitSideSheetName(std::string_view name, SideSheetName& out) {
  const std::vector<std::string> parts = partsOf(name);
  if (parts.front() != "troop" || parts.size() < 3 || parts.size() > 4) return false;
  // The plain "troop/tank" has only two parts and has already been refused; this refuses longer
  // names of another kind, such as "troop/sheet/x".
  if (parts[1] != "tank" && parts[1] != "plane") return false;
  out = {parts[1] == "plane", parts[2]};
  if (parts.size() == 4) out.vision = parts[3];
  return true;
}

Picture picture(int width, int height, std::vector<uint8_t> rgba, bool seeThrough, bool repeat, bool round,
                bool keepsHue = false) {
  return Picture{width, height, std::move(rgba), seeThrough, repeat, round, keepsHue};
}

}  // namespace

Picture makePicture(const std::string& name) {
  // Whole names go first, or "fx/selection" would be caught by the "fx/" prefix below and come out
  // as a puff.
  if (const Named* n = named(name))
    return picture(n->width, n->height, n->paint(n->width, n->height), n->seeThrough, n->repeat, n->round);
  // Only the form of the name is tested here. This has to stand before the "troop/" prefix, which
  // would otherwise take every side sheet and draw it plain.
  if (SideSheetName sheet; splitSideSheetName(name, sheet))
    return picture(kUnitSheetSide, kUnitSheetSide, sideSheetPixels(sheet.plane, sheet.side, sheet.vision), true, true,
                   false, true);
  // Only the exact name gives the plane: "troop/plane/a/b/c" has too many parts for a side sheet
  // and gets the other sheet.
  if (startsWith(name, "troop/"))  // "troop/tank", "troop/sheet", "troop/plane"
    return picture(kUnitSheetSide, kUnitSheetSide, unitSheetPixels(name == "troop/plane"), true, true, false);
  // atoi gives 0 for a level that does not start with a number, so baseLook can be handed levels
  // that pictureExists() refuses.
  if (BaseName base; splitBaseName(name, base))
    return picture(kBaseSize, kBaseSize, baseLook(base.side, base.kind, std::atoi(base.level.c_str()), kBaseSize, base.vision),
                   true,
                   false, true);
  if (isRankName(name)) return picture(kRankSize, kRankSize, rankBadge(name[5] - '0', kRankSize), true, false, false);
  if (startsWith(name, "button/"))
    return picture(kButtonSize, kButtonSize, unitButton(name.substr(7), kButtonSize), true, false, false);
  if (startsWith(name, "ground/"))
    return picture(kGroundSize, kGroundSize, groundMottle(kGroundSize), false, true, false);
  if (startsWith(name, "fx/")) return picture(kPuffSize, kPuffSize, softPuff(kPuffSize), true, false, true);
  // The empty name ends here too, as does a rank out of range such as "rank/9".
  return picture(1, 1, {255, 255, 255, 255}, false, true, false);
}

bool pictureExists(std::string_view name) {
  if (name.empty() || named(name) || isRankName(name) || startsWith(name, "fx/") || startsWith(name, "ground/"))
    return true;
  if (name == "troop/tank" || name == "troop/sheet" || name == "troop/plane") return true;
  // Once a name has the form of a side sheet this answer is final; an unknown side or vision is
  // false although makePicture() still paints something.
  if (SideSheetName sheet; splitSideSheetName(name, sheet)) return isColumnSide(sheet.side) && isColourVision(sheet.vision);
  if (startsWith(name, "button/")) return isUnitButtonKind(name.substr(7));
  BaseName base;
  // Other "troop/..." names and unknown prefixes reach this point and fail here, since their first
  // part is not "base".
  if (!splitBaseName(name, base)) return false;
  // Exactly one digit is accepted, so "03" is false here even though makePicture() would read it
  // as level 3.
  const bool level = base.level.size() == 1 && base.level[0] >= '1' && base.level[0] - '0' <= kBaseLookLevels;
  return isBaseSide(base.side) && isBaseKind(base.kind) && level && isColourVision(base.vision);
}

}  // namespace outposts
