/*
 * Turns the JSON text of a map into a MapData and a list of faults, going on after most faults so
 * that one reading reports many of them. readMapFile fetches the text and hands it to parseMap,
 * which runs readMap under a guard. readMap first reads each base and path on its own, then calls
 * checkGraph for the rules that tie entries together, as a path may name a base anywhere in the
 * list. The flag vectors filled beside map.bases and map.paths tell checkGraph which entries have
 * usable numbers, so they must stay the same length as those lists.
 */
#include "scenes/MapFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "scenes/BuiltInScenes.h"
#include "scenes/JsonFaults.h"

namespace outposts {

namespace {

using namespace jsonfaults;

// [x, z] on the screen of the top-down camera.
bool point(Checker& check, const json& v, const std::string& label, const std::string& entry, glm::vec2& out) {
  // The shape is tested before any get<double>(), because reading a number out of a string or null
  // would throw. On either failure `out` is left untouched, so the caller keeps whatever it held
  // before.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    check.fault(entry, label + " must be [x, z], two numbers, not " +
                     (v.is_array() ? "a list of " + std::to_string(v.size()) + (v.size() == 2 ? " with a non-number" : "") : std::string(typeName(v))));
    return false;
  }
  double x = v[0].get<double>(), z = v[1].get<double>();
  // The isfinite tests are needed beside the limits: a NaN compares false with everything, so the
  // two > tests alone would let it through. The limits themselves are allowed, and they are
  // compared as doubles before the narrowing to float.
  if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kMapHalfWidth ||
      std::abs(z) > kMapHalfHeight) {
    check.fault(entry, label + " " + v.dump() + " is off the screen (x from -8.88 to 8.88, z from -5 to 5)");
    return false;
  }
  out = {static_cast<float>(x), static_cast<float>(z)};
  return true;
}

// These tables serve both directions: readBase looks up the word from the file, and mapSideName
// and mapKindName search for the value. The word "player" stands for baseSide::captured, so code
// that tests for the player's side must compare with that value.
constexpr std::pair<const char*, baseSide> kSides[] = {
    {"player", baseSide::captured}, {"neutral", baseSide::neutral},
    {"enemy", baseSide::enemy}, {"outlander", baseSide::outlander}};
constexpr std::pair<const char*, baseType> kKinds[] = {{"ground", baseType::ground},
                                                       {"aerial", baseType::aerial}};

// Names a base in fault messages. Index 2 with node 7 gives "bases[2] (node 7)"; a null `base`
// gives just "bases[2]", for use while the node number is not yet known.
std::string baseEntry(size_t index, const MapBase* base) {
  std::string entry = "bases[" + std::to_string(index) + "]";
  if (base) entry += " (node " + std::to_string(base->node) + ")";
  return entry;
}

void readBase(Checker& check, const json& v, size_t index, MapData& map,
              std::vector<bool>& nodeKnown) {
  MapBase base;
  std::string entry = baseEntry(index, nullptr);
  if (!v.is_object()) {
    check.fault(entry, std::string("must be an object, not ") + typeName(v));
    // A default base is stored even for a broken entry, so that position i in map.bases and
    // nodeKnown still means bases[i] of the file. Without it, later messages would name the wrong
    // entry.
    map.bases.push_back(base);
    nodeKnown.push_back(false);
    return;
  }
  bool hasNode = check.integer(v, "node", entry, kInt32Min, kInt32Max, base.node, true);
  // From here on faults carry the node number as well as the index. A fault in "node" itself is
  // reported under the index alone, since there is no valid number to show.
  if (hasNode) entry = baseEntry(index, &base);
  check.unknownFields(v, entry,
                      {"node", "side", "kind", "position", "capacity", "population", "productionSpeed",
                       "fortification", "scaleCorrection", "goodRetreatTimer", "reach"});
  check.choice(v, "side", entry, kSides, base.side);
  check.choice(v, "kind", entry, kKinds, base.kind);
  if (auto it = v.find("position"); it != v.end())
    point(check, *it, "position", entry, base.position);
  else
    check.fault(entry, "\"position\" is missing");
  check.integer(v, "capacity", entry, 1, 1000000, base.capacity, true);
  check.integer(v, "population", entry, 0, 1000000, base.population, false);
  check.number(v, "productionSpeed", entry, 0.0, 60.0, base.productionSpeed);
  check.integer(v, "fortification", entry, 1, 3, base.fortification, false);
  check.number(v, "scaleCorrection", entry, 0.1, 5.0, base.scaleCorrection);
  check.number(v, "goodRetreatTimer", entry, 0.0, 60.0, base.goodRetreatTimer);
  // A base without "reach" is accepted here and simply lists no targets. Numbers that fail to read
  // are left out of the list, while repeated or foreign ones are kept, because checkGraph judges
  // those once all bases are known.
  if (auto it = v.find("reach"); it != v.end()) {
    if (!it->is_array()) {
      check.fault(entry, std::string("reach must be a list of node numbers, not ") + typeName(*it));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        int32_t node = 0;
        if (check.integerValue((*it)[i], "reach[" + std::to_string(i) + "]", entry, kInt32Min,
                               kInt32Max, node))
          base.reach.push_back(node);
      }
    }
  }
  map.bases.push_back(base);
  nodeKnown.push_back(hasNode);
}

void readPath(Checker& check, const json& v, size_t index, MapData& map, std::vector<bool>& ends,
              std::vector<bool>& faultyWaypoints) {
  MapPath path;
  bool faulty = false;
  std::string entry = "paths[" + std::to_string(index) + "]";
  bool complete = false;
  if (!v.is_object()) {
    check.fault(entry, std::string("must be an object, not ") + typeName(v));
  } else {
    check.unknownFields(v, entry, {"from", "to", "waypoints"});
    bool from = check.integer(v, "from", entry, kInt32Min, kInt32Max, path.from, true);
    bool to = check.integer(v, "to", entry, kInt32Min, kInt32Max, path.to, true);
    // Only a path with both ends read may be matched against bases; otherwise `from` or `to` would
    // still hold its default and could be mistaken for a real node. The path is stored in any
    // case, to keep the three lists in step.
    complete = from && to;
    auto it = v.find("waypoints");
    if (it == v.end()) {
      check.fault(entry, "\"waypoints\" is missing");
    } else if (!it->is_array()) {
      check.fault(entry, std::string("waypoints must be a list of [x, z] points, not ") + typeName(*it));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        glm::vec2 p{0.0f};
        // A faulty point keeps its place, so that the route still counts as one, but the
        // arrival test below is skipped for it.
        if (!point(check, (*it)[i], "waypoints[" + std::to_string(i) + "]", entry, p)) faulty = true;
        path.waypoints.push_back(p);
      }
    }
  }
  map.paths.push_back(std::move(path));
  ends.push_back(complete);
  faultyWaypoints.push_back(faulty);
}

// The rules between entries: node numbers, reach lists, routes and sides.
void checkGraph(Checker& check, const MapData& map, const std::vector<bool>& nodeKnown,
                const std::vector<bool>& pathKnown, const std::vector<bool>& faultyWaypoints) {
  std::map<int32_t, size_t> baseOfNode;
  for (size_t i = 0; i < map.bases.size(); ++i) {
    if (!nodeKnown[i]) continue;
    const MapBase& b = map.bases[i];
    // emplace does not replace an existing key, so the first base with a number owns it and each
    // later one is reported against that first index. With node 4 on bases[0], bases[1] and
    // bases[2], both later faults name bases[0], and paths to node 4 are measured against
    // bases[0].
    auto [it, fresh] = baseOfNode.emplace(b.node, i);
    if (!fresh)
      check.fault(baseEntry(i, &b), "node " + std::to_string(b.node) + " is also the node of bases[" +
                                        std::to_string(it->second) + "]; node numbers are unique in a map");
  }

  // Looks for a usable path in this exact direction: a path from 1 to 2 does not serve a base 2
  // that lists 1. A path with no waypoints does not count, since its last waypoint is the point of
  // arrival.
  auto hasRoute = [&](int32_t from, int32_t to) {
    for (size_t p = 0; p < map.paths.size(); ++p)
      if (pathKnown[p] && map.paths[p].from == from && map.paths[p].to == to &&
          !map.paths[p].waypoints.empty())
        return true;
    return false;
  };

  bool player = false, opponent = false;
  for (size_t i = 0; i < map.bases.size(); ++i) {
    const MapBase& b = map.bases[i];
    // The sides are counted before the nodeKnown test, so a base with a bad node number still
    // counts for its side and does not cause a second, misleading fault about a missing player or
    // enemy.
    player = player || b.side == baseSide::captured;
    opponent = opponent || b.side == baseSide::enemy || b.side == baseSide::outlander;
    if (!nodeKnown[i]) continue;
    std::string entry = baseEntry(i, &b);
    std::set<int32_t> listed;
    for (int32_t node : b.reach) {
      std::string n = std::to_string(node);
      // The repeat test comes first and skips the others, so each listing yields at most one
      // fault. If node 1 lists [3, 3] and 3 is unknown, the first 3 is reported as not a base and
      // the second only as listed twice.
      if (!listed.insert(node).second) {
        check.fault(entry, "lists node " + n + " twice");
        continue;
      }
      if (node == b.node) {
        check.fault(entry, "lists its own node " + n);
      } else if (!baseOfNode.count(node)) {
        check.fault(entry, "lists node " + n + ", which is not a base of this map");
      } else if (b.kind == baseType::ground && !hasRoute(b.node, node)) {
        check.fault(entry, "lists node " + n + " but has no path from " + std::to_string(b.node) +
                               " to " + n + " with at least one waypoint");
      }
    }
  }

  // Maps each (from, to) pair to the first path that uses it. Paths 1 to 2 and 2 to 1 are
  // different keys and may both exist, but if paths[0] and paths[3] both run from 1 to 2, paths[3]
  // is reported as repeating paths[0].
  std::map<std::pair<int32_t, int32_t>, size_t> firstPath;
  for (size_t p = 0; p < map.paths.size(); ++p) {
    const MapPath& path = map.paths[p];
    std::string entry = "paths[" + std::to_string(p) + "]";
    if (!pathKnown[p]) continue;
    std::string from = std::to_string(path.from), to = std::to_string(path.to);
    auto fromBase = baseOfNode.find(path.from);
    auto toBase = baseOfNode.find(path.to);
    if (fromBase == baseOfNode.end()) check.fault(entry, "from node " + from + " is not a base of this map");
    if (toBase == baseOfNode.end()) check.fault(entry, "to node " + to + " is not a base of this map");
    if (path.from == path.to) check.fault(entry, "runs from node " + from + " to itself");
    if (path.waypoints.empty())
      check.fault(entry, "has no waypoints; columns arrive at the last one, so a path needs at least one");
    auto [dup, fresh] = firstPath.emplace(std::pair{path.from, path.to}, p);
    if (!fresh)
      check.fault(entry, "repeats the path from " + from + " to " + to + " of paths[" +
                             std::to_string(dup->second) + "]");
    // The tests below dereference both iterators, so they must not run when either end is unknown.
    // A path to itself also stops here, as its fault is already written and the reach test would
    // only add another.
    if (fromBase == baseOfNode.end() || toBase == baseOfNode.end() || path.from == path.to) continue;
    const MapBase& sender = map.bases[fromBase->second];
    if (sender.kind == baseType::aerial) {
      // This mirrors the reach test above, which asks for a path only from ground bases. Together
      // they make ground bases need a path for each node in reach and aerial bases have none.
      check.fault(entry, "node " + from + " is an aerial base, whose columns fly straight and take no path");
    } else if (std::find(sender.reach.begin(), sender.reach.end(), path.to) == sender.reach.end()) {
      check.fault(entry, "node " + from + " does not list node " + to + " in its reach, so no column takes this path");
    }
    // back() on an empty list is undefined, so that case is excluded first. A path with any faulty
    // waypoint is skipped too, because its stored points may be the (0, 0) placeholder and would
    // give a false distance.
    if (!path.waypoints.empty() && !faultyWaypoints[p]) {
      glm::vec2 last = path.waypoints.back();
      glm::vec2 target = map.bases[toBase->second].position;
      float gap = std::hypot(last.x - target.x, last.y - target.y);
      // The exact distance is compared; rounding serves the message alone. A gap of 1.2345 becomes
      // 123.45, then 123, and is shown as 1.23.
      if (gap > kArrivalMarkerReach)
        check.fault(entry, "the last waypoint is " + numberText(std::round(gap * 100.0) / 100.0) +
                               " from node " + to + "'s base; columns arrive at the last waypoint, so it must lie within " +
                               numberText(kArrivalMarkerReach) + " of the base");
    }
  }

  // With no bases at all, readMap has already reported why, so the two faults about sides would
  // add nothing.
  if (!map.bases.empty()) {
    if (!player) check.fault("map", "no base is the player's (side \"player\")");
    if (!opponent) check.fault("map", "no base is the enemy's or the outlanders'; the battle would be won at once");
  }
}

// The commanders object: the enemy's and the outlanders' settings, the endless counter and
// the bot that plays the player's side.
constexpr double kLongestPeriod = 600.0;     // seconds between two cycles
constexpr int64_t kLongestDelay = 3600;      // seconds
// Bounds both the length of the enemy's wave list and the endless counter's numberOfWaves. A list
// of 101 waves is refused as a whole and none of it is stored.
constexpr size_t kMostWaves = 100;

void readCommanders(Checker& check, const json& v, MapCommanders& out) {
  const std::string entry = "commanders";
  check.unknownFields(v, entry, {"enemy", "outlanders", "endless", "player"});
  if (const json* enemy = check.object(v, "enemy", entry)) {
    const std::string at = "commanders.enemy";
    MapEnemyCommander& e = out.enemy;
    check.unknownFields(*enemy, at,
                        {"period", "wildSelectionChance", "useNewWave", "waveStartDelay", "waveCooldown", "waves"});
    check.number(*enemy, "period", at, 0.1, kLongestPeriod, e.period);
    check.number(*enemy, "wildSelectionChance", at, 0.0, 1.0, e.wildSelectionChance);
    check.boolean(*enemy, "useNewWave", at, e.useNewWave);
    check.integer(*enemy, "waveStartDelay", at, 0, kLongestDelay, e.waveStartDelay, false);
    check.integer(*enemy, "waveCooldown", at, 0, kLongestDelay, e.waveCooldown, false);
    if (auto it = enemy->find("waves"); it != enemy->end()) {
      if (!it->is_array()) {
        check.fault(at, std::string("waves must be a list of unit counts, not ") + typeName(*it));
      } else if (it->size() > kMostWaves) {
        check.fault(at, "waves lists " + std::to_string(it->size()) + " waves; at most " +
                            std::to_string(kMostWaves));
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          int32_t units = 0;
          // A count that fails to read is left out of e.waves. The test below therefore looks at
          // what was accepted: if no count was valid, the fault about useNewWave is not added.
          if (check.integerValue((*it)[i], "waves[" + std::to_string(i) + "]", at, 1, 1000000, units))
            e.waves.push_back(units);
        }
      }
    }
    if (!e.waves.empty() && !e.useNewWave)
      check.fault(at, "waves are listed but useNewWave is not true, so none would be sent");
  }
  if (const json* outlanders = check.object(v, "outlanders", entry)) {
    const std::string at = "commanders.outlanders";
    MapOutlanderCommander& o = out.outlanders;
    check.unknownFields(*outlanders, at, {"enabled", "period", "wildSelectionChance"});
    bool enabled = false;
    // `enabled` is set only if the file gave a proper boolean, so it has three states: true, false
    // and not stated. MapData::outlandersEnabled depends on telling the last two apart.
    if (check.boolean(*outlanders, "enabled", at, enabled)) o.enabled = enabled;
    check.number(*outlanders, "period", at, 0.1, kLongestPeriod, o.period);
    check.number(*outlanders, "wildSelectionChance", at, 0.0, 1.0, o.wildSelectionChance);
  }
  if (const json* endless = check.object(v, "endless", entry)) {
    const std::string at = "commanders.endless";
    check.unknownFields(*endless, at, {"numberOfWaves"});
    MapEndless e;
    check.integer(*endless, "numberOfWaves", at, 0, static_cast<int64_t>(kMostWaves), e.numberOfWaves, false);
    // The presence of the "endless" object is what sets this, even if it is empty; numberOfWaves
    // then keeps its default.
    out.endless = e;
  }
  if (const json* player = check.object(v, "player", entry)) {
    const std::string at = "commanders.player";
    check.unknownFields(*player, at, {"bot", "thinkPeriod"});
    bool bot = false;
    if (player->find("bot") == player->end())
      check.fault(at, "\"bot\" is missing; say \"bot\": true to let the computer play the player's side");
    check.boolean(*player, "bot", at, bot);
    // thinkPeriod is read and checked even with "bot": false, so a bad value is still reported,
    // but the settings are kept only when the bot is switched on.
    MapPlayerBot settings;
    check.number(*player, "thinkPeriod", at, 0.1, 60.0, settings.thinkPeriod);
    if (bot) out.playerBot = settings;
  }
}

}  // namespace

bool MapData::outlandersEnabled() const {
  // An explicit setting wins over the bases: "enabled": false keeps the outlanders off even if a
  // base has their side, and true turns them on without one. Only when nothing is stated does a
  // base of side outlander decide.
  if (commanders.outlanders.enabled) return *commanders.outlanders.enabled;
  return std::any_of(bases.begin(), bases.end(), [](const MapBase& b) { return b.side == baseSide::outlander; });
}

const char* mapSideName(baseSide side) {
  for (const auto& [name, value] : kSides)
    if (value == side) return name;
  return "?";
}

const char* mapKindName(baseType kind) {
  for (const auto& [name, value] : kKinds)
    if (value == kind) return name;
  return "?";
}

namespace {

void readMap(std::string_view text, Checker& check, MapData& map) {
  std::optional<json> parsed = parseChecked(text, check, "map");
  // Text that does not parse leaves nothing to examine, so no further rule is tried.
  if (!parsed) return;
  const json& root = *parsed;

  if (!root.is_object()) {
    check.fault("map", std::string("the map must be an object, not ") + typeName(root));
    return;
  }
  check.unknownFields(root, "map", {"scene", "title", "checkPeriod", "bases", "paths", "commanders"});
  // The branches run from missing to wrong type to built-in name, and get_ref is reached only once
  // the value is known to be a string. map.scene is filled in the last branch alone, so it stays
  // at its default after any of these faults.
  if (auto it = root.find("scene"); it == root.end())
    check.fault("map", "\"scene\" is missing");
  else if (!it->is_string() || it->get_ref<const std::string&>().empty())
    check.fault("map", std::string("scene must be the name of a scene, not ") +
                           (it->is_string() ? "an empty string" : typeName(*it)));
  else if (isBuiltInScene(it->get_ref<const std::string&>()))
    check.fault("map", builtInSceneFault(it->get_ref<const std::string&>()));
  else
    map.scene = it->get<std::string>();
  readTitle(check, root, "map", map.title);
  check.number(root, "checkPeriod", "map", 0.02, 60.0, map.checkPeriod);
  if (auto it = root.find("commanders"); it != root.end()) {
    if (it->is_object())
      readCommanders(check, *it, map.commanders);
    else
      check.fault("map", std::string("commanders must be an object, not ") + typeName(*it));
  }

  std::vector<bool> nodeKnown, pathKnown, faultyWaypoints;
  if (auto it = root.find("bases"); it == root.end()) {
    check.fault("map", "\"bases\" is missing");
  } else if (!it->is_array()) {
    check.fault("map", std::string("bases must be a list of bases, not ") + typeName(*it));
  } else if (it->empty()) {
    check.fault("map", "bases lists no base");
  } else {
    for (size_t i = 0; i < it->size(); ++i) readBase(check, (*it)[i], i, map, nodeKnown);
  }
  // A map without "paths" is no fault in itself, as aerial bases need none. A ground base with a
  // reach list then fails in checkGraph for lack of a route.
  if (auto it = root.find("paths"); it != root.end()) {
    if (!it->is_array())
      check.fault("map", std::string("paths must be a list of paths, not ") + typeName(*it));
    else
      for (size_t i = 0; i < it->size(); ++i) readPath(check, (*it)[i], i, map, pathKnown, faultyWaypoints);
  }
  // Must come after both loops, since it looks up bases and paths by node number across the whole
  // map. It also runs when entries were faulty, relying on the flags to pass over unusable
  // numbers.
  checkGraph(check, map, nodeKnown, pathKnown, faultyWaypoints);
}

}  // namespace

MapReadResult parseMap(std::string_view text, std::string_view fileName) {
  MapReadResult result;
  // The checker is given result.faults to write to, so `result` must outlive it. result.map can be
  // partly filled when there are faults; callers have to look at the faults before using it.
  Checker check(fileName, result.faults);
  readGuarded(check, "map", [&] { readMap(text, check, result.map); });
  return result;
}

MapReadResult readMapFile(const std::string& path, std::string_view fileName) {
  TextFileRead read = readText(path);
  if (!read.text) {
    MapReadResult result;
    // An unreadable file yields an empty map with one fault in the form "name: file: reason".
    // fileName is only the label used in messages; `path` is what is opened.
    result.faults.push_back(std::string(fileName) + ": file: " + read.fault);
    return result;
  }
  return parseMap(*read.text, fileName);
}

}  // namespace outposts
