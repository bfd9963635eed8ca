// MapFile: the conquest battle map as authored — one JSON file per scene under
// assets/maps/ (the format is described in assets/maps/README.md) — read into plain data
// and checked against every rule of the map graph and every range of the base fields.
//
// Reading never throws and never stops at the first fault: it returns what it could read
// together with every fault it found, each a line "FILE: ENTRY: what is wrong". A map with
// faults is never built (MapLoader refuses it, and the scene catalogue refuses to load it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "battle/BattleTypes.h"

namespace outposts {

// The screen of the top-down camera on a 16:9 display: x from -8.88 to 8.88, z from -5 to 5.
inline constexpr float kMapHalfWidth = 8.88f;
inline constexpr float kMapHalfHeight = 5.0f;
// A route's last waypoint is where its columns arrive; it must lie on the target base.
inline constexpr float kArrivalMarkerReach = 1.0f;

struct MapBase {
  int32_t node = 0;
  baseSide side = baseSide::captured;
  baseType kind = baseType::ground;
  glm::vec2 position{0.0f};  // (x, z)
  int32_t capacity = 0;
  int32_t population = 0;
  float productionSpeed = 1.0f;
  int32_t fortification = 1;
  float scaleCorrection = 1.0f;
  float goodRetreatTimer = 2.0f;
  std::vector<int32_t> reach;
};

struct MapPath {
  int32_t from = 0;
  int32_t to = 0;
  std::vector<glm::vec2> waypoints;  // (x, z), in marching order; the last is the arrival
};

// The enemy commander (enemyMastermind): every map has one, with these defaults.
struct MapEnemyCommander {
  float period = 5.0f;                // checkPeriod, seconds between two cycles
  float wildSelectionChance = 0.1f;   // chanceForWildSelection
  bool useNewWave = false;
  int32_t waveStartDelay = 60;        // newWaveStartSleep, seconds
  int32_t waveCooldown = 20;          // waveSendCooldownDelay, seconds
  std::vector<int32_t> waves;         // wavesPower: units of each wave's backup troop
};

// The outlander commander (outlanderMastermind).
struct MapOutlanderCommander {
  // outlanderIsInTheScene; when the file says nothing, on exactly when the map has an
  // outlander base (see outlandersEnabled()).
  std::optional<bool> enabled;
  float period = 4.0f;
  float wildSelectionChance = 0.2f;
};

// The endless wave counter; present only on maps that give "endless".
struct MapEndless {
  int32_t numberOfWaves = 1;
};

// The computer playing the player's side (the battle bot of `outposts sim`), for maps that
// play themselves.
struct MapPlayerBot {
  float thinkPeriod = 1.5f;
};

struct MapCommanders {
  MapEnemyCommander enemy;
  MapOutlanderCommander outlanders;
  std::optional<MapEndless> endless;
  std::optional<MapPlayerBot> playerBot;
};

struct MapData {
  std::string scene;
  std::string title;  // what the menus call the map; "" when the file gives none
  float checkPeriod = 1.0f;
  std::vector<MapBase> bases;
  std::vector<MapPath> paths;
  MapCommanders commanders;

  // Whether the outlander commander runs: as the file says, else whether any base starts
  // on the outlanders' side.
  bool outlandersEnabled() const;
};

struct MapReadResult {
  MapData map;
  std::vector<std::string> faults;
  bool ok() const { return faults.empty(); }
};

// Reads map text. `fileName` starts every fault line.
MapReadResult parseMap(std::string_view text, std::string_view fileName);
// Reads a map file; a file that cannot be opened is one fault.
MapReadResult readMapFile(const std::string& path, std::string_view fileName);

// The words of the format: "player", "neutral", "enemy", "outlander"; "ground", "aerial".
const char* mapSideName(baseSide side);
const char* mapKindName(baseType kind);

}  // namespace outposts
