// LevelFile: a castle battle level as authored — one JSON file per scene under
// assets/levels/ (the format is described in assets/levels/README.md) — read into plain
// data and checked field by field: every type, every range, every unknown field.
//
// Reading never throws and never stops at the first fault: it returns what it could read
// together with every fault, each a line "FILE: ENTRY: what is wrong" (JSON syntax faults
// by line and column). A level with faults is never built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace outposts {

enum class CastlePartKind { wall, tower, gate };
enum class UnitKind { knight, spearman, archer, axeman };

struct LevelMissions {
  bool destroyCastle = false;
  int32_t killEnemies = 0;
  int32_t timeSeconds = 0;
  float fadespeed = 1.0f;
};

struct LevelCastlePart {
  std::string name;
  CastlePartKind kind = CastlePartKind::wall;
  glm::vec2 position{0.0f};  // (x, z) of its centre on the battlefield
  float yaw = 0.0f;          // degrees about the vertical axis
  float lives = 1000.0f;
  glm::vec3 size{2.0f};      // width (x), height (y), depth (z) before the turn
};

struct LevelSpawner {
  int32_t startEnemyCount = 1;
  float spawnWait = 1.0f;
  int32_t waveWait = 10;
  int32_t startWait = 5;
  int32_t extraEnemiesPerWave = 1;
  bool randomSpawnPositions = false;
};

// One unit template: a roster entry of the player's or one of the spawner's three enemies.
struct LevelUnit {
  UnitKind unit = UnitKind::knight;
  int32_t price = 0;  // roster only
  float damage = 10.0f;
  float lives = 100.0f;
  float speed = 3.5f;
  float stoppingDistance = 1.5f;
  float attackDistance = 10.0f;  // minAttackDistance
  float castleStoppingDistance = 2.0f;
  int32_t bounty = 0;  // addGold
};

struct LevelBomb {
  float loadingSpeed = 0.1f;
  float range = 20.0f;
};

// The ground where the player may place units: a rectangle on the battlefield, its sides
// along x and z.
struct LevelZone {
  glm::vec2 min{0.0f};  // (x, z) of its corner nearest -x, -z
  glm::vec2 max{0.0f};  // (x, z) of the opposite corner
};

struct LevelData {
  std::string scene;
  std::string title;  // what the menus call the level; "" when the file gives none
  LevelMissions missions;
  std::string missionText;
  glm::vec2 battlefield{80.0f, 80.0f};  // width (x) and depth (z), centred on the origin
  std::vector<LevelCastlePart> playerCastle;
  std::vector<LevelCastlePart> enemyCastle;
  std::vector<glm::vec2> spawnPoints;
  LevelSpawner spawner;
  std::vector<LevelUnit> roster;
  std::vector<LevelUnit> enemies;  // exactly three: the spawner's enemy, enemy2, enemy3
  LevelBomb bomb;
  bool touch = false;  // the touch scheme (an object named "Mobile")
  // Where units may be placed; without one, anywhere on the battle ground.
  std::optional<LevelZone> placementZone;
  // The tutorial's pages, shown one after another over the start panel while the game
  // stands still: none (no tutorial) or exactly kTutorialPages.
  std::vector<std::string> tutorial;
};

struct LevelReadResult {
  LevelData level;
  std::vector<std::string> faults;
  bool ok() const { return faults.empty(); }
};

inline constexpr size_t kLevelEnemyTemplates = 3;
inline constexpr size_t kMostRosterUnits = 8;
inline constexpr size_t kMostCastleParts = 32;
inline constexpr size_t kMostSpawnPoints = 16;
inline constexpr size_t kLongestMissionText = 300;
inline constexpr size_t kTutorialPages = 6;  // one a picture of the tutorial
inline constexpr size_t kLongestTutorialPage = 400;
inline constexpr float kNarrowestZone = 2.0f;  // metres, a placement zone's least width and depth

LevelReadResult parseLevel(std::string_view text, std::string_view fileName);
LevelReadResult readLevelFile(const std::string& path, std::string_view fileName);
const char* castlePartKindName(CastlePartKind kind);
const char* unitKindName(UnitKind kind);

}  // namespace outposts
