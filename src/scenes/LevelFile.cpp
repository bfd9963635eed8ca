/*
 * Turns the JSON text of a level into LevelData plus a list of faults. readLevelFile loads the
 * text and hands it to parseLevel, which runs readLevel; that walks the root object and passes the
 * larger sections to readers of their own. The readers share one Checker: they report a fault to
 * it and mostly carry on, so the data may come back half filled and counts only when the fault
 * list is empty. The battlefield has to be read before the castle parts, spawn points and
 * placement zone, because their positions are checked against its size.
 */
#include "scenes/LevelFile.h"

#include <cmath>

#include <glm/common.hpp>
#include <set>

#include "scenes/BuiltInScenes.h"
#include "scenes/JsonFaults.h"

namespace outposts {

namespace {

using namespace jsonfaults;

// Used in both directions: check.choice maps the file's word to the kind, and castlePartKindName
// maps the kind back. A new kind needs a row here, or no file can name it and its name comes out
// as "?".
constexpr std::pair<const char*, CastlePartKind> kPartKinds[] = {
    {"wall", CastlePartKind::wall}, {"tower", CastlePartKind::tower}, {"gate", CastlePartKind::gate}};
// These words are more than file syntax: the scene loader joins unitKindName's result into mesh
// and button picture names such as "model/knight" and "button/knight". Changing a word here
// therefore changes which assets are asked for.
constexpr std::pair<const char*, UnitKind> kUnitKinds[] = {{"knight", UnitKind::knight},
                                                           {"spearman", UnitKind::spearman},
                                                           {"archer", UnitKind::archer},
                                                           {"axeman", UnitKind::axeman}};

constexpr double kLargestField = 400.0;  // metres along either side of the battlefield

// [x, z] on the battlefield of width w and depth d centred on the origin.
bool fieldPoint(Checker& check, const json& v, const std::string& label, const std::string& entry,
                glm::vec2 field, glm::vec2& out) {
  // The shape is settled before any element is converted, so the two get calls below only ever see
  // numbers. On each failing path out keeps the value the caller gave it.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    check.fault(entry, label + " must be [x, z], two numbers, not " +
                           (v.is_array() ? "a list of " + std::to_string(v.size()) : std::string(typeName(v))));
    return false;
  }
  double x = v[0].get<double>(), z = v[1].get<double>();
  // The limits are half the field's size, edges included: on an 80 by 80 field x = 40 passes and x
  // = 40.5 is a fault. The finite test is needed because a NaN compares false with everything and
  // would slip through the range tests.
  if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > field.x / 2 || std::abs(z) > field.y / 2) {
    check.fault(entry, label + " " + v.dump() + " is off the battlefield (x from " + numberText(-field.x / 2) +
                           " to " + numberText(field.x / 2) + ", z from " + numberText(-field.y / 2) + " to " +
                           numberText(field.y / 2) + ")");
    return false;
  }
  // The battlefield's z goes into the vector's y, as it does for every glm::vec2 position and size
  // in this reader.
  out = {static_cast<float>(x), static_cast<float>(z)};
  return true;
}

// A list of `count` numbers each in [lo, hi].
bool numbers(Checker& check, const json& object, std::string_view key, const std::string& entry, size_t count,
             double lo, double hi, float* out, bool required) {
  // An absent optional key returns false without a fault, so false means "nothing to use" and not
  // necessarily "something is wrong".
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) check.fault(entry, inQuotes(key) + " is missing");
    return false;
  }
  if (!it->is_array() || it->size() != count) {
    check.fault(entry, std::string(key) + " must be a list of " + std::to_string(count) + " numbers, not " +
                           (it->is_array() ? "a list of " + std::to_string(it->size()) : std::string(typeName(*it))));
    return false;
  }
  // The check stands before "&& ok" so that it runs for each element even after one has failed,
  // and one pass reports every bad number. When the result is false, out may hold a mixture of old
  // and new values, which is why callers pass a scratch array and copy it only on true.
  bool ok = true;
  for (size_t i = 0; i < count; ++i)
    ok = check.numberValue((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", entry, lo, hi, out[i]) && ok;
  return ok;
}

// Fields the file leaves out keep the defaults of LevelMissions: no castle to destroy, and 0 for
// both counts.
void readMissions(Checker& check, const json& v, LevelMissions& m) {
  const std::string at = "missions";
  check.unknownFields(v, at, {"destroyCastle", "killEnemies", "timeSeconds", "fadespeed"});
  check.boolean(v, "destroyCastle", at, m.destroyCastle);
  check.integer(v, "killEnemies", at, 0, 100000, m.killEnemies, false);
  check.integer(v, "timeSeconds", at, 0, 36000, m.timeSeconds, false);
  check.number(v, "fadespeed", at, 0.1, 100.0, m.fadespeed);
  // Zero passes the range checks above but counts as "not set" here, so {"killEnemies": 0} alone
  // is refused. This has to come after the three fields are read, and fadespeed plays no part in
  // it.
  if (!m.destroyCastle && m.killEnemies <= 0 && m.timeSeconds <= 0)
    check.fault(at, "no mission is set; give destroyCastle, killEnemies or timeSeconds, or the level cannot be won");
}

// The caller passes the same names set for both castles, so a name must be unique across the whole
// level and not just within one list.
void readParts(Checker& check, const json& root, const char* key, glm::vec2 field, std::set<std::string>& names,
               std::vector<LevelCastlePart>& out) {
  const json* parts = check.list(root, key, "level", "castle parts", true);
  if (!parts) return;
  if (parts->empty()) check.fault("level", std::string(key) + " lists no castle part");
  // Too many parts is a single fault; the loop below still checks the first kMostCastleParts
  // entries, so their own faults show up in the same run.
  if (parts->size() > kMostCastleParts)
    check.fault("level", std::string(key) + " lists " + std::to_string(parts->size()) + " parts; at most " +
                             std::to_string(kMostCastleParts));
  for (size_t i = 0; i < parts->size() && i < kMostCastleParts; ++i) {
    const json& v = (*parts)[i];
    std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
    LevelCastlePart part;
    // An entry that is no object is dropped, so out can be shorter than the list and its indexes
    // need not match those in the file.
    if (!v.is_object()) {
      check.fault(entry, std::string("must be an object, not ") + typeName(v));
      continue;
    }
    // The name is read first so that the faults that follow can carry it beside the index, which
    // makes the entry easier to find in a long list.
    if (check.text(v, "name", entry, 64, part.name, true)) {
      entry += " (" + inQuotes(part.name) + ")";
      // insert reports through second whether the name was new; a repeat is a fault, but the rest
      // of the part is still checked.
      if (!names.insert(part.name).second)
        check.fault(entry, "the name " + inQuotes(part.name) + " is taken by another castle part");
    }
    check.unknownFields(v, entry, {"name", "kind", "position", "yaw", "lives", "size"});
    check.choice(v, "kind", entry, kPartKinds, part.kind, true);
    if (auto it = v.find("position"); it != v.end())
      fieldPoint(check, *it, "position", entry, field, part.position);
    else
      check.fault(entry, "\"position\" is missing");
    check.number(v, "yaw", entry, -360.0, 360.0, part.yaw);
    check.number(v, "lives", entry, 1.0, 1000000.0, part.lives, true);
    // Read into a scratch array starting from the defaults, so part.size changes only when all
    // three numbers are good.
    float size[3] = {part.size.x, part.size.y, part.size.z};
    if (numbers(check, v, "size", entry, 3, 0.5, 50.0, size, true)) part.size = {size[0], size[1], size[2]};
    // The part is kept even when some of its fields had faults. That does no harm because
    // buildLevelScene refuses a result whose fault list is not empty.
    out.push_back(part);
  }
}

void readUnit(Checker& check, const json& v, const std::string& entry, bool forSale, LevelUnit& u) {
  // The two lists differ only in "price": an enemy that has one gets an unknown field fault
  // instead of having it silently ignored.
  if (forSale)
    check.unknownFields(v, entry, {"unit", "price", "damage", "lives", "speed", "stoppingDistance", "attackDistance",
                                   "castleStoppingDistance", "bounty"});
  else
    check.unknownFields(v, entry, {"unit", "damage", "lives", "speed", "stoppingDistance", "attackDistance",
                                   "castleStoppingDistance", "bounty"});
  check.choice(v, "unit", entry, kUnitKinds, u.unit, true);
  if (forSale) check.integer(v, "price", entry, 0, 100000, u.price, true);
  check.number(v, "damage", entry, 0.0, 10000.0, u.damage, true);
  check.number(v, "lives", entry, 1.0, 100000.0, u.lives, true);
  check.number(v, "speed", entry, 0.1, 30.0, u.speed, true);
  check.number(v, "stoppingDistance", entry, 0.0, 50.0, u.stoppingDistance);
  check.number(v, "attackDistance", entry, 0.0, 200.0, u.attackDistance);
  check.number(v, "castleStoppingDistance", entry, 0.0, 50.0, u.castleStoppingDistance);
  check.integer(v, "bounty", entry, 0, 100000, u.bounty, false);
  // Compares the values as they stand after reading, defaults included. A unit with
  // stoppingDistance 12 and no attackDistance is refused, since the default of 10 is below 12;
  // equal distances pass.
  if (u.attackDistance < u.stoppingDistance)
    check.fault(entry, "attackDistance " + numberText(u.attackDistance) + " is below stoppingDistance " +
                           numberText(u.stoppingDistance) + "; the unit would never reach what it engages");
}

void readUnits(Checker& check, const json& root, const char* key, bool forSale, std::vector<LevelUnit>& out) {
  const json* units = check.list(root, key, "level", "units", true);
  if (!units) return;
  if (forSale && (units->empty() || units->size() > kMostRosterUnits))
    check.fault("level", std::string(key) + " lists " + std::to_string(units->size()) + " units; 1 to " +
                             std::to_string(kMostRosterUnits));
  // The scene loader indexes enemies[0] to enemies[2] without checking the size, so this exact
  // count is what keeps those accesses in range.
  if (!forSale && units->size() != kLevelEnemyTemplates)
    check.fault("level", std::string(key) + " lists " + std::to_string(units->size()) +
                             " units; the spawner's groups take exactly " + std::to_string(kLevelEnemyTemplates));
  for (size_t i = 0; i < units->size() && i < kMostRosterUnits; ++i) {
    const json& v = (*units)[i];
    std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
    LevelUnit u;
    // Unlike a castle part, a unit entry that is no object still adds a default LevelUnit, so
    // positions in out match positions in the file's list.
    if (!v.is_object())
      check.fault(entry, std::string("must be an object, not ") + typeName(v));
    else
      readUnit(check, v, entry, forSale, u);
    out.push_back(u);
  }
}

// An empty string counts as blank too, since find_first_not_of finds nothing in it and returns
// npos.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Optional; when given, exactly one text a page, each with something to read.
void readTutorial(Checker& check, const json& root, std::vector<std::string>& out) {
  const json* pages = check.list(root, "tutorial", "level", "texts", false);
  if (!pages) return;
  if (pages->size() != kTutorialPages)
    check.fault("level", "tutorial lists " + std::to_string(pages->size()) + " pages; it takes exactly " +
                             std::to_string(kTutorialPages) + ", one a picture");
  // Pages gather here first, so out stays empty unless kTutorialPages good ones were read.
  std::vector<std::string> read;
  for (size_t i = 0; i < pages->size() && i < kTutorialPages; ++i) {
    const json& v = (*pages)[i];
    const std::string label = "tutorial[" + std::to_string(i) + "]";
    if (!v.is_string()) {
      check.fault("level", label + " must be a string, not " + typeName(v));
      continue;
    }
    // get_ref avoids copying the text but throws when the value is not a string, so the type test
    // above must stay ahead of it. The length limit below counts bytes, not characters: a UTF-8
    // "é" uses two.
    const std::string& page = v.get_ref<const std::string&>();
    if (blank(page))
      check.fault("level", label + " is empty");
    else if (page.size() > kLongestTutorialPage)
      check.fault("level", label + " is " + std::to_string(page.size()) + " bytes long; at most " +
                               std::to_string(kLongestTutorialPage));
    else
      read.push_back(page);
  }
  // A tutorial with a bad page is left out whole: the level is refused anyway.
  if (read.size() == kTutorialPages) out = std::move(read);
}

// Optional: two opposite corners on the field, far enough apart each way to stand a unit in.
void readPlacementZone(Checker& check, const json& root, glm::vec2 field, std::optional<LevelZone>& out) {
  // Without a zone out stays empty, which the scene loader takes as permission to place units on
  // the whole battlefield.
  const json* zone = check.object(root, "placementZone", "level");
  if (!zone) return;
  const std::string at = "placementZone";
  check.unknownFields(*zone, at, {"from", "to"});
  glm::vec2 corners[2]{};
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    const char* key = i == 0 ? "from" : "to";
    auto it = zone->find(key);
    if (it == zone->end()) {
      check.fault(at, inQuotes(key) + " is missing");
      ok = false;
    } else {
      // fieldPoint comes before "&& ok" so that "to" is still checked after a bad "from".
      ok = fieldPoint(check, *it, key, at, field, corners[i]) && ok;
    }
  }
  if (!ok) return;
  // The corners may be given in either order, since the smaller and larger value are taken on each
  // axis. From [10, -5] to [-10, -30] gives min (-10, -30) and max (10, -5), a zone of 20 by 25 m.
  const LevelZone z{glm::min(corners[0], corners[1]), glm::max(corners[0], corners[1])};
  // Each side must reach the minimum by itself, so a long thin strip is refused; a side of exactly
  // kNarrowestZone passes. Here y is the battlefield's z.
  if (z.max.x - z.min.x < kNarrowestZone || z.max.y - z.min.y < kNarrowestZone) {
    check.fault(at, "the zone is " + numberText(z.max.x - z.min.x) + " by " + numberText(z.max.y - z.min.y) +
                        " m; it must be at least " + numberText(kNarrowestZone) + " m across x and z");
    return;
  }
  out = z;
}

}  // namespace

// Returns a pointer to a string literal, so callers may keep it without owning it; a kind with no
// row in the table gives "?".
const char* castlePartKindName(CastlePartKind kind) {
  for (const auto& [name, value] : kPartKinds)
    if (value == kind) return name;
  return "?";
}

const char* unitKindName(UnitKind kind) {
  for (const auto& [name, value] : kUnitKinds)
    if (value == kind) return name;
  return "?";
}

namespace {

// Fills level in place, section by section. Only text that does not parse or a root that is no
// object ends the reading early.
void readLevel(std::string_view text, Checker& check, LevelData& level) {
  std::optional<json> parsed = parseChecked(text, check, "level");
  if (!parsed) return;
  const json& root = *parsed;
  if (!root.is_object()) {
    check.fault("level", std::string("the level must be an object, not ") + typeName(root));
    return;
  }
  check.unknownFields(root, "level",
                      {"scene", "title", "missions", "missionText", "battlefield", "playerCastle", "enemyCastle", "spawnPoints",
                       "spawner", "roster", "enemies", "bomb", "touch", "tutorial", "placementZone"});
  // The test against built-in scenes runs only once a name was read, so a missing or bad scene is
  // not also compared with them.
  if (check.text(root, "scene", "level", 64, level.scene, true) && isBuiltInScene(level.scene))
    check.fault("level", builtInSceneFault(level.scene));
  readTitle(check, root, "level", level.title);
  if (const json* m = check.object(root, "missions", "level", true)) readMissions(check, *m, level.missions);
  check.text(root, "missionText", "level", kLongestMissionText, level.missionText, true);
  if (const json* b = check.object(root, "battlefield", "level", true)) {
    check.unknownFields(*b, "battlefield", {"size"});
    // If the size is missing or bad, the default of 80 by 80 stays, and the positions below are
    // checked against that instead.
    float size[2] = {level.battlefield.x, level.battlefield.y};
    if (numbers(check, *b, "size", "battlefield", 2, 20.0, kLargestField, size, true))
      level.battlefield = {size[0], size[1]};
  }
  // Declared outside both calls so that the enemy castle's names are also compared with the
  // player's.
  std::set<std::string> names;
  readParts(check, root, "playerCastle", level.battlefield, names, level.playerCastle);
  readParts(check, root, "enemyCastle", level.battlefield, names, level.enemyCastle);
  if (const json* points = check.list(root, "spawnPoints", "level", "[x, z] points", true)) {
    if (points->empty() || points->size() > kMostSpawnPoints)
      check.fault("level", "spawnPoints lists " + std::to_string(points->size()) + " points; 1 to " +
                               std::to_string(kMostSpawnPoints));
    for (size_t i = 0; i < points->size() && i < kMostSpawnPoints; ++i) {
      // A point that fails the check is left out, so spawnPoints holds only positions on the
      // field.
      glm::vec2 p{0.0f};
      if (fieldPoint(check, (*points)[i], "spawnPoints[" + std::to_string(i) + "]", "level", level.battlefield, p))
        level.spawnPoints.push_back(p);
    }
  }
  if (const json* s = check.object(root, "spawner", "level", true)) {
    const std::string at = "spawner";
    LevelSpawner& sp = level.spawner;
    check.unknownFields(*s, at,
                        {"startEnemyCount", "spawnWait", "waveWait", "startWait", "extraEnemiesPerWave",
                         "randomSpawnPositions"});
    check.integer(*s, "startEnemyCount", at, 1, 100, sp.startEnemyCount, true);
    check.number(*s, "spawnWait", at, 0.1, 60.0, sp.spawnWait, true);
    check.integer(*s, "waveWait", at, 0, 600, sp.waveWait, true);
    check.integer(*s, "startWait", at, 0, 600, sp.startWait, true);
    check.integer(*s, "extraEnemiesPerWave", at, 0, 50, sp.extraEnemiesPerWave, true);
    check.boolean(*s, "randomSpawnPositions", at, sp.randomSpawnPositions);
  }
  readUnits(check, root, "roster", true, level.roster);
  readUnits(check, root, "enemies", false, level.enemies);
  // When there is no bomb section, LevelBomb's defaults remain: loading speed 0.1 and range 20.
  if (const json* b = check.object(root, "bomb", "level")) {
    check.unknownFields(*b, "bomb", {"loadingSpeed", "range"});
    check.number(*b, "loadingSpeed", "bomb", 0.001, 10.0, level.bomb.loadingSpeed);
    check.number(*b, "range", "bomb", 1.0, 200.0, level.bomb.range);
  }
  check.boolean(root, "touch", "level", level.touch);
  readTutorial(check, root, level.tutorial);
  readPlacementZone(check, root, level.battlefield, level.placementZone);
}

}  // namespace

LevelReadResult parseLevel(std::string_view text, std::string_view fileName) {
  LevelReadResult result;
  // The checker writes into result.faults, so result has to be declared before it and both have to
  // live through the reading.
  Checker check(fileName, result.faults);
  readGuarded(check, "level", [&] { readLevel(text, check, result.level); });
  return result;
}

// path is what gets opened, while fileName only labels the faults. A file that cannot be read
// yields a default level with one fault, so callers need just the one ok() test for both kinds of
// failure.
LevelReadResult readLevelFile(const std::string& path, std::string_view fileName) {
  TextFileRead read = readText(path);
  if (!read.text) {
    LevelReadResult result;
    result.faults.push_back(std::string(fileName) + ": file: " + read.fault);
    return result;
  }
  return parseLevel(*read.text, fileName);
}

}  // namespace outposts
