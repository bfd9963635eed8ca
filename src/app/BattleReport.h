// BattleReport: the result lines of a conquest battle — the result word, the finish time
// and its clock, the five statistics and the frames played — as `sim` prints them and as a
// network match prints them at its end, field by field in the order they are printed.
#pragma once

#include <cstdint>
#include <iosfwd>

#include <nlohmann/json.hpp>

namespace outposts {

class Game;

using Report = nlohmann::ordered_json;

// The referee's result of the battle on `game` ("UNFINISHED" while it runs), after `frames`.
Report conquestReport(Game& game, uint64_t frames);
// One JSON object, or one `name: value` a line (a number with a fraction to three places).
void writeReport(const Report& report, bool json, std::ostream& out);
// "%.3f"
std::string fixed3(double value);

}  // namespace outposts
