// Builders for commander tests, on top of the battle fixture: a commander made in one piece
// (so that its settings are in place before it wakes), seeds whose draws fall where a test
// needs them, and a frame loop that keeps the game time of every log line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../battle/BattleFixture.h"
#include "platform/Game.h"
#include "platform/Random.h"

namespace outposts::commanderFixture {

using fixture::kFrame;

// A commander object carrying a C, configured before it wakes.
template <class C>
C& addCommander(Game& game, const std::function<void(C&)>& configure = {}, std::string name = "Commander") {
  C* made = nullptr;
  Prefab commander{std::move(name), [&](Object& root) {
                     made = &root.add<C>();
                     if (configure) configure(*made);
                   }};
  game.instantiate(commander, glm::vec3(0.0f));
  return *made;
}

// The first seed from 1 up whose draws satisfy `fits` (given a fresh Random of that seed).
inline uint64_t seedWhere(const std::function<bool(Random&)>& fits) {
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    Random random(seed);
    if (fits(random)) return seed;
  }
  return 0;
}

struct TimedLine {
  double time;
  std::string line;
};

// Frames of kFrame until `seconds` more of game time have passed; every line the log got
// is kept with the game time of its frame.
inline std::vector<TimedLine> runRecording(Game& game, double seconds, std::vector<TimedLine> lines = {}) {
  const double end = game.clock().preciseTime() + seconds - 1e-9;
  while (game.clock().preciseTime() < end) {
    const size_t before = game.log().count();
    game.tick(kFrame);
    const size_t added = game.log().count() - before;
    const auto& kept = game.log().lines();
    for (size_t i = kept.size() - added; i < kept.size(); ++i) lines.push_back({game.clock().preciseTime(), kept[i]});
  }
  return lines;
}

// The times of the lines that begin with `prefix`.
inline std::vector<double> timesOf(const std::vector<TimedLine>& lines, std::string_view prefix) {
  std::vector<double> times;
  for (const TimedLine& l : lines)
    if (l.line.starts_with(prefix)) times.push_back(l.time);
  return times;
}

// The lines that begin with `prefix`.
inline std::vector<std::string> linesOf(const std::vector<TimedLine>& lines, std::string_view prefix) {
  std::vector<std::string> found;
  for (const TimedLine& l : lines)
    if (l.line.starts_with(prefix)) found.push_back(l.line);
  return found;
}

// Objects tagged "Troop" whose name begins with `prefix`.
inline std::vector<Object*> columnsNamed(Game& game, std::string_view prefix) {
  std::vector<Object*> found;
  for (Object* column : game.findAllWithTag("Troop"))
    if (column->name().starts_with(prefix)) found.push_back(column);
  return found;
}

// The number at the end of a column's name ("EnemyAerialTroop_42" gives 42), -1 when the
// name is not the prefix followed by a decimal number.
inline int32_t nameNumber(const std::string& name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
  int32_t value = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    value = value * 10 + (name[i] - '0');
  }
  return value;
}

}  // namespace outposts::commanderFixture
