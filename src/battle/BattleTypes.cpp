/*
 * Turns sides and kinds into the words of names, and converts between the owner of a base and the
 * owner of a column. The switches name every enumerator, so the return after each one serves only
 * a value outside the enum.
 */
#include "battle/BattleTypes.h"

namespace outposts {

const char* sideWord(baseSide side) {
  switch (side) {
    case baseSide::neutral: return "Neutral";
    case baseSide::captured: return "Player";
    case baseSide::enemy: return "Enemy";
    case baseSide::outlander: return "Outlander";
  }
  return "Neutral";
}

const char* sideWord(troopSide side) {
  switch (side) {
    case troopSide::player: return "Player";
    case troopSide::enemy: return "Enemy";
    case troopSide::outlander: return "Outlander";
  }
  return "Player";
}

const char* kindWord(baseType kind) { return kind == baseType::aerial ? "Aerial" : "Ground"; }
const char* kindWord(troopType kind) { return kind == troopType::aerial ? "Aerial" : "Ground"; }

baseSide baseSideOf(troopSide side) {
  switch (side) {
    case troopSide::player: return baseSide::captured;
    case troopSide::enemy: return baseSide::enemy;
    case troopSide::outlander: return baseSide::outlander;
  }
  return baseSide::captured;
}

// A column has no neutral side, so neutral becomes player and does not survive a round trip:
// baseSideOf gives captured for it. The other three sides come back unchanged.
troopSide troopSideOf(baseSide side) {
  switch (side) {
    case baseSide::enemy: return troopSide::enemy;
    case baseSide::outlander: return troopSide::outlander;
    case baseSide::neutral:
    case baseSide::captured: return troopSide::player;
  }
  return troopSide::player;
}

// For example "Player", "Ground" and 3 give "__PlayerGroundBase_3"; the number is not padded.
std::string baseName(const std::string& sideWord, const std::string& kindWord, int32_t number) {
  return "__" + sideWord + kindWord + "Base_" + std::to_string(number);
}

}  // namespace outposts
