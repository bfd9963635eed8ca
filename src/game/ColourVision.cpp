/*
 * Converts the colour-vision setting between its stored number, its enum value and the texts built
 * from it. The texts come from one table through namesOf(), while storedColourVision() is where a
 * number from the store is checked before it becomes an enum value.
 */
#include "game/ColourVision.h"

#include "platform/PrefStore.h"

namespace outposts {

namespace {

struct VisionNames {
  std::string_view word, kind;
};
// Indexed by the enum's number, so the rows must keep the order of ColourVision and a new value
// needs a row here and a larger kColourVisions.
constexpr VisionNames kNames[kColourVisions] = {
    {"normal", ""}, {"deuteranopia", "red-green"}, {"protanopia", "red-green"}, {"tritanopia", "blue-yellow"}};

const VisionNames& namesOf(ColourVision vision) { return kNames[static_cast<int>(vision)]; }

}  // namespace

ColourVision storedColourVision(PrefStore& prefs) {
  const int stored = prefs.getInt(kColourVisionKey);
  // The range check protects the unchecked table lookup in namesOf().
  return stored >= 0 && stored < kColourVisions ? static_cast<ColourVision>(stored) : ColourVision::normal;
}

void storeColourVision(PrefStore& prefs, ColourVision vision) {
  prefs.setInt(kColourVisionKey, static_cast<int>(vision));
}

ColourVision nextColourVision(ColourVision vision) {
  // Tritanopia wraps round: (3 + 1) % 4 is 0.
  return static_cast<ColourVision>((static_cast<int>(vision) + 1) % kColourVisions);
}

std::string_view colourVisionWord(ColourVision vision) { return namesOf(vision).word; }

std::string pictureVisionSuffix(ColourVision vision) {
  return vision == ColourVision::normal ? std::string() : "/" + std::string(colourVisionWord(vision));
}

std::string colourVisionCaption(ColourVision vision) {
  const VisionNames& n = namesOf(vision);
  std::string caption = "Colours: " + std::string(n.word);
  // Normal has an empty kind and so stays on one line.
  if (!n.kind.empty()) caption += "\n(" + std::string(n.kind) + ")";
  return caption;
}

}  // namespace outposts
