// BattleReport: a battle's result as `outposts sim` prints it — the result word, the finish
// time and clock, and the battle's own figures — read from the game alone, and the battle's
// story as the series of `sim --json`. The same lines close a battle's replay, and playing
// the replay back prints them again.
//
// Read between frames, on the game's thread; the report is a copy.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace outposts {

class Game;
struct BattleStory;

// A battle's result, field by field in the order they are printed.
using Report = nlohmann::ordered_json;

enum class BattleKind { None, Conquest, Castle };

// What the active scene is: a conquest battle (it has a referee), a castle battle (it has a
// battle manager), or neither. A walk of the scene's objects: ask it once a scene.
BattleKind battleKindOf(const Game& game);
// True once the battle of `kind` in the active scene is decided.
bool battleFinished(Game& game, BattleKind kind);

// The result of the battle of `kind` in the active scene as it stands after `frames` frames
// of the session: "result" ("WIN", "LOSE", or "UNFINISHED" while it is undecided),
// "finishTime", "clock", then a conquest battle's five statistics or a castle battle's
// "gold", "enemiesKilled" (and "unitsPlaced" when the player's count of them is known: the
// bot's), then "frames".
Report battleReport(Game& game, BattleKind kind, uint64_t frames, std::optional<int> unitsPlaced = std::nullopt);

// The battle's story (game/BattleStory.h) as `sim --json` gives it: {"every": 1, "time":
// [...], and for a conquest battle "units" and "bases", each {"neutral", "player", "enemy",
// "outlander"} of [...]; for a castle battle "strength" and "units", each {"player",
// "enemy"} of [...]}. Times to the millisecond.
Report storySeries(const BattleStory& story);

// One JSON object on a line, or one `name: value` a line (a number with a fraction to
// three places, a JSON value as JSON).
std::string reportText(const Report& report, bool json);

}  // namespace outposts
