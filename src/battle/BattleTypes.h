// The shared vocabulary of the conquest battle: sides and kinds of bases and columns, and
// the words that make up base and column names.
#pragma once

#include <cstdint>
#include <string>

namespace outposts {

// Owner of a base. `captured` is the player.
enum class baseSide : int32_t { neutral = 0, captured = 1, enemy = 2, outlander = 3 };
// Kind of a base.
enum class baseType : int32_t { ground = 0, aerial = 1 };
// Owner of a troop column.
enum class troopSide : int32_t { player = 0, enemy = 1, outlander = 2 };
// Kind of a troop column.
enum class troopType : int32_t { ground = 0, aerial = 1 };

// "Neutral", "Player", "Enemy", "Outlander": the side word of base names.
const char* sideWord(baseSide side);
// "Player", "Enemy", "Outlander": the side word of a column.
const char* sideWord(troopSide side);
// "Ground", "Aerial".
const char* kindWord(baseType kind);
const char* kindWord(troopType kind);

// The base side a column's side captures for.
baseSide baseSideOf(troopSide side);
// The column side that a base's owner launches (neutral bases never launch: player).
troopSide troopSideOf(baseSide side);

// "__" + side word + kind word + "Base_" + number: a base's name.
std::string baseName(const std::string& sideWord, const std::string& kindWord, int32_t number);

}  // namespace outposts
