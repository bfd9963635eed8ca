// JoinCode: the code that lets a person into a room — random, from the system's entropy
// (getrandom), never from the game's seeded random source, which any peer could replay.
//
// A code is eight symbols of an alphabet without look-alikes (no 0 or O, no 1 or I), shown as two
// groups of four ("K7QX-M2PD"): 40 bits, beyond guessing through a room that refuses a
// wrong code and disconnects its sender. People type it in any case, with or without the
// dash; normalJoinCode() makes the form compared. sameJoinCode() compares in constant
// time, so how long a refusal takes says nothing of how much of a guess was right.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace outposts {

inline constexpr size_t kJoinCodeSymbols = 8;

// A fresh code, or nullopt when the system gives no entropy (then no room is made).
std::optional<std::string> makeJoinCode();
// "k7qx m2pd", "K7QX-M2PD" → "K7QXM2PD"; "" for text that is no code of the alphabet.
std::string normalJoinCode(std::string_view typed);
// The code as shown: "K7QX-M2PD".
std::string shownJoinCode(std::string_view normal);
// Whether `typed` is the room's code (`normal`, as normalJoinCode gives it); the time
// taken depends on the length of `normal` only.
bool sameJoinCode(std::string_view normal, std::string_view typed);

}  // namespace outposts
