// ColourVision: the colour-vision setting, which picks the palette the battles show their
// sides in (the pictures' palettes are art/SidePalettes.h).
//
// Kept in the store under kColourVisionKey as a whole number, 0 to 3 in the order of
// ColourVision; a missing key or any other value reads as normal. The front end's main menu
// chooses it ("Colours" button, frontend/ColourVisionButton.h); a battle reads it when its
// scene is built. It changes what is shown and nothing of the battle: only the names of
// pictures carry it, never a rule's colour.
#pragma once

#include <string>
#include <string_view>

namespace outposts {

class PrefStore;

enum class ColourVision { normal = 0, deuteranopia = 1, protanopia = 2, tritanopia = 3 };
inline constexpr int kColourVisions = 4;
inline constexpr const char* kColourVisionKey = "colourVision";

// The stored choice.
ColourVision storedColourVision(PrefStore& prefs);
void storeColourVision(PrefStore& prefs, ColourVision vision);
// The one after `vision`, normal after tritanopia.
ColourVision nextColourVision(ColourVision vision);
// "normal", "deuteranopia", "protanopia", "tritanopia": the palette's word in a picture name.
std::string_view colourVisionWord(ColourVision vision);
// What a picture name of the side looks ends with: "" for normal (the game's own
// pictures), else "/" and the word ("base/enemy/ground/1" + "/tritanopia").
std::string pictureVisionSuffix(ColourVision vision);
// The setting as the menu shows it: "Colours: normal", "Colours: deuteranopia\n(red-green)", ...
std::string colourVisionCaption(ColourVision vision);

}  // namespace outposts
