/*
 * Turns the state of a battle into ordered JSON and prints that as JSON or as plain lines. The
 * kind found by walking the scene's objects selects which shared state the other functions read,
 * so it is asked first. The series are built from the samples of a BattleStory alone and need no
 * game. Keys keep the order they are assigned in, so moving an assignment changes the printed
 * output.
 */
#include "app/BattleReport.h"

#include <cmath>
#include <cstdio>

#include "battle/gameManager.h"
#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "game/BattleStory.h"
#include "platform/Game.h"

namespace outposts {

namespace {

std::string fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

Manager* castleManager(Game& game) {
  for (const auto& object : game.objects())
    if (auto* manager = object->get<Manager>()) return manager;
  return nullptr;
}

Report conquestReport(Game& game) {
  const auto& state = game.shared<gameManager::Shared>();
  // The recorded finish time is used once the battle is decided; until then the level's running
  // clock stands in for it.
  const float finishTime = state.GameIsFinished ? state.gameFinishTime : game.clock().timeSinceLevelLoad();
  Report report;
  report["result"] = state.GameIsFinished ? state.winOrLose : "UNFINISHED";
  report["finishTime"] = static_cast<double>(finishTime);
  report["clock"] = clockText(finishTime);
  report["unitLost"] = state.unitLost;
  report["unitDestroyed"] = state.unitDestroyed;
  report["baseCaptured"] = state.baseCaptured;
  report["baseLost"] = state.baseLost;
  report["successfullRetreat"] = state.successfullRetreat;
  return report;
}

Report castleReport(Game& game, std::optional<int> unitsPlaced) {
  const auto& state = game.shared<ManagerState>();
  // The time lives in the Manager object, not in the shared state; a scene without one reports
  // time 0.
  const Manager* manager = castleManager(game);
  const float time = manager ? manager->time : 0.0f;
  Report report;
  // Victory is tested first, so a battle with both flags set is reported as "WIN".
  report["result"] = state.victory ? "WIN" : state.gameOver ? "LOSE" : "UNFINISHED";
  report["finishTime"] = static_cast<double>(time);
  report["clock"] = clockText(time);
  report["gold"] = game.shared<CharacterState>().gold;
  report["enemiesKilled"] = state.enemiesKilled;
  if (unitsPlaced) report["unitsPlaced"] = *unitsPlaced;
  return report;
}

// Rounds in double so that JSON shows no float tail: 0.1f widens to 0.10000000149, becomes 100
// after scaling and rounding, and comes out as 0.1. The castle series uses it for strengths too.
double toMilliseconds(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

const char* const kConquestSides[] = {"neutral", "player", "enemy", "outlander"};  // baseSide's order

Report conquestSeries(const BattleStory& story) {
  Report time = Report::array(), units, bases;
  // Every side gets its array before any sample is read, so a story without samples prints [] for
  // each side and not null.
  for (const char* side : kConquestSides) {
    units[side] = Report::array();
    bases[side] = Report::array();
  }
  for (const BattleStory::ConquestSample& s : story.conquest) {
    time.push_back(toMilliseconds(s.time));
    // The samples are indexed like kConquestSides, so index 2 goes to "enemy". Each sample adds
    // one entry to every array, which keeps them all as long as the time array.
    for (size_t side = 0; side < 4; ++side) {
      units[kConquestSides[side]].push_back(s.units[side]);
      bases[kConquestSides[side]].push_back(s.bases[side]);
    }
  }
  Report series;
  series["every"] = BattleStory::kEvery;
  series["time"] = std::move(time);
  series["units"] = std::move(units);
  series["bases"] = std::move(bases);
  return series;
}

Report castleSeries(const BattleStory& story) {
  Report time = Report::array(), strength, units;
  for (Report* each : {&strength, &units}) {
    (*each)["player"] = Report::array();
    (*each)["enemy"] = Report::array();
  }
  for (const BattleStory::CastleSample& s : story.castle) {
    time.push_back(toMilliseconds(s.time));
    strength["player"].push_back(toMilliseconds(s.playerStrength));
    strength["enemy"].push_back(toMilliseconds(s.enemyStrength));
    units["player"].push_back(s.playerUnits);
    units["enemy"].push_back(s.enemyUnits);
  }
  Report series;
  series["every"] = BattleStory::kEvery;
  series["time"] = std::move(time);
  series["strength"] = std::move(strength);
  series["units"] = std::move(units);
  return series;
}

}  // namespace

BattleKind battleKindOf(const Game& game) {
  // The first object that carries either component decides the kind.
  for (const auto& object : game.objects()) {
    if (object->get<gameManager>()) return BattleKind::Conquest;
    if (object->get<Manager>()) return BattleKind::Castle;
  }
  return BattleKind::None;
}

bool battleFinished(Game& game, BattleKind kind) {
  switch (kind) {
    case BattleKind::Conquest: return game.shared<gameManager::Shared>().GameIsFinished;
    case BattleKind::Castle: {
      const auto& state = game.shared<ManagerState>();
      return state.gameOver || state.victory;
    }
    case BattleKind::None: break;
  }
  return false;
}

Report battleReport(Game& game, BattleKind kind, uint64_t frames, std::optional<int> unitsPlaced) {
  Report report = kind == BattleKind::Castle ? castleReport(game, unitsPlaced) : conquestReport(game);
  // Added after the battle's own fields so that it is printed last for both kinds.
  report["frames"] = frames;
  return report;
}

Report storySeries(const BattleStory& story) {
  switch (story.kind) {
    case BattleStory::Kind::Conquest: return conquestSeries(story);
    case BattleStory::Kind::Castle: return castleSeries(story);
    case BattleStory::Kind::None: break;
  }
  return Report::object();
}

std::string reportText(const Report& report, bool json) {
  if (json) return report.dump() + '\n';
  std::string text;
  // Strings are written without their quotes and fractions with three places, so a finishTime of
  // 83.5 gives "finishTime: 83.500"; integers and nested values go through dump.
  for (const auto& [name, value] : report.items())
    text += name + ": " +
            (value.is_string()         ? value.get<std::string>()
             : value.is_number_float() ? fixed3(value.get<double>())
                                       : value.dump()) +
            '\n';
  return text;
}

}  // namespace outposts
