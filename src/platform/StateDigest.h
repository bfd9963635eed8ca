// StateDigest: a 64-bit digest of what a battle's state is, read from the engine alone, and
// the word-by-word digest it is built with.
//
// A replay holds the state digest of every 60th frame and of the last; playing it back
// compares them, and the peers of a network match compare theirs every second, so a battle
// that goes another way is caught within a second of where it parts. What goes in, in
// this order:
//   the active scene's name, the count of the objects that are not one screen's
//   (Object::perScreen: the HUD, the results panel, what each peer draws its own way), and
//   then each of those in creation order:
//     name, tag, active (its own and in the hierarchy),
//     world position, rotation and scale (float bits),
//     for each Renderer: enabled, visible, material colour; for each TextMesh: its text;
//   the random source's state, the clock's frame count, time, time since the level
//   loaded, and the time scale.
// Components' own fields are not reached; a battle that parts shows in these within
// frames (a base's count is its text, a column is an object that moves). Nothing depends on
// addresses or on the iteration order of unordered containers, so the digest of one state
// is the same in every run and every build (debug and release alike).
//
// Called between frames (after Game::tick) on the game's thread; it changes nothing. Its
// cost is a walk of every object and its components: see bench/StateDigestBench.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace outposts {

class Game;

// Folds words into 64 bits. Not a cryptographic hash: it tells states apart, it does not
// stand against someone who makes two states collide on purpose. Two sequences of the same
// length that differ in one word always give different values.
class DigestBuilder {
 public:
  void addWord(uint64_t word);
  void addText(std::string_view text);  // its length too, so "ab", "c" differs from "a", "bc"
  void addFloat(float value);           // the bits: -0 and 0 differ, as they may in play
  void addDouble(double value);
  void addVec3(glm::vec3 v);
  void addQuat(glm::quat q);
  uint64_t value() const;

 private:
  uint64_t state_ = 0x6f7574706f737473ull;  // "outposts"
  uint64_t words_ = 0;
};

// The digest of the game's state now, as described above.
uint64_t stateDigest(const Game& game);

// The digest of a file's bytes (a map or level file, so a replay knows its map changed).
uint64_t bytesDigest(std::string_view bytes);

}  // namespace outposts
