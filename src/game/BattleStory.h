// BattleStory: the story of a battle in numbers, one sample for each second of battle and
// one more at its end: for a conquest battle the units and the bases of each side, for a
// castle battle both sides' castle strength and units. The results panels draw it as a
// graph; `outposts sim --json` prints it as its "series".
//
// Process-wide (game.shared<BattleStory>()): begun afresh when a battle starts and kept
// after it ends, for the results panel and the command line to read. Written by the
// battle's sampler (battle/ConquestStory.h, castle/CastleStory.h) in its late update, after
// the frame's steps, so a sample sees the state the frame ends with. The time of a sample
// is the battle's own clock: the referee's time since the map loaded, the castle manager's
// battle time (which starts with Start). Plain data; valid until the next battle starts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace outposts {

struct BattleStory {
  enum class Kind { None, Conquest, Castle };

  static constexpr float kEvery = 1.0f;  // seconds of battle between two samples

  // By base side, as baseSide numbers them: neutral, the player, the enemy, the outlanders.
  struct ConquestSample {
    float time = 0.0f;
    std::array<int32_t, 4> units{};  // in bases and in columns on the move
    std::array<int32_t, 4> bases{};
  };
  struct CastleSample {
    float time = 0.0f;
    float playerStrength = 0.0f;  // the sum of the lives of each side's castle parts
    float enemyStrength = 0.0f;
    int32_t playerUnits = 0;  // units tagged "Knight"
    int32_t enemyUnits = 0;   // units tagged "Enemy"
  };

  Kind kind = Kind::None;
  bool ended = false;  // the last sample, at the battle's end, is in
  std::vector<ConquestSample> conquest;
  std::vector<CastleSample> castle;

  // Starts the story of a new battle of `of`.
  void begin(Kind of) {
    kind = of;
    ended = false;
    conquest.clear();
    castle.clear();
  }
};

}  // namespace outposts
