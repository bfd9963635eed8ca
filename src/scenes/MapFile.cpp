#include "scenes/MapFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace outposts {

namespace {

using json = nlohmann::json;

constexpr int64_t kInt32Min = -2147483648LL;
constexpr int64_t kInt32Max = 2147483647LL;

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Levenshtein distance, for "did you mean" on misspelt field names.
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A limit or distance as the author would write it: 60, not 60.0; 0.1 as 0.1.
std::string numberText(double v) {
  if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return json(v).dump();
}

// Collects the faults of one file, each as "FILE: ENTRY: what".
class Checker {
 public:
  Checker(std::string_view file, std::vector<std::string>& faults) : file_(file), faults_(faults) {}

  void fault(const std::string& entry, const std::string& what) {
    faults_.push_back(file_ + ": " + entry + ": " + what);
  }

  void unknownFields(const json& object, const std::string& entry,
                     std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      std::string what = "unknown field " + inQuotes(key);
      for (std::string_view k : known)
        if (editDistance(key, k) <= 2) {
          what += " (did you mean " + inQuotes(k) + "?)";
          break;
        }
      fault(entry, what);
    }
  }

  // A whole number in [lo, hi]. Missing: a fault when required, else the default stays.
  bool integer(const json& object, std::string_view key, const std::string& entry, int64_t lo,
               int64_t hi, int32_t& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) fault(entry, inQuotes(key) + " is missing");
      return false;
    }
    return integerValue(*it, std::string(key), entry, lo, hi, out);
  }

  bool integerValue(const json& v, const std::string& label, const std::string& entry, int64_t lo,
                    int64_t hi, int32_t& out) {
    if (!v.is_number_integer()) {
      fault(entry, label + " must be a whole number, not " + typeName(v));
      return false;
    }
    bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                                static_cast<int64_t>(v.get<uint64_t>()) >= lo
                                          : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!inRange) {
      fault(entry, label + " " + v.dump() + " is outside " + std::to_string(lo) + " to " +
                       std::to_string(hi));
      return false;
    }
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
  }

  bool number(const json& object, std::string_view key, const std::string& entry, double lo,
              double hi, float& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_number()) {
      fault(entry, std::string(key) + " must be a number, not " + typeName(*it));
      return false;
    }
    double d = it->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
      fault(entry, std::string(key) + " " + it->dump() + " is outside " + numberText(lo) + " to " +
                       numberText(hi));
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool boolean(const json& object, std::string_view key, const std::string& entry, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
      fault(entry, std::string(key) + " must be true or false, not " + typeName(*it));
      return false;
    }
    out = it->get<bool>();
    return true;
  }

  // An object-valued field; false (and a fault when it is something else) when it is not one.
  const json* object(const json& parent, std::string_view key, const std::string& entry) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      fault(entry, std::string(key) + " must be an object, not " + typeName(*it));
      return nullptr;
    }
    return &*it;
  }

  // [x, z] on the screen of the top-down camera.
  bool point(const json& v, const std::string& label, const std::string& entry, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      fault(entry, label + " must be [x, z], two numbers, not " +
                       (v.is_array() ? "a list of " + std::to_string(v.size()) + (v.size() == 2 ? " with a non-number" : "") : std::string(typeName(v))));
      return false;
    }
    double x = v[0].get<double>(), z = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kMapHalfWidth ||
        std::abs(z) > kMapHalfHeight) {
      fault(entry, label + " " + v.dump() + " is off the screen (x from -8.88 to 8.88, z from -5 to 5)");
      return false;
    }
    out = {static_cast<float>(x), static_cast<float>(z)};
    return true;
  }

  template <class E, size_t N>
  bool choice(const json& object, std::string_view key, const std::string& entry,
              const std::pair<const char*, E> (&names)[N], E& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + inQuotes(names[i].first);
    if (!it->is_string()) {
      fault(entry, std::string(key) + " must be one of " + list + ", not " + typeName(*it));
      return false;
    }
    for (const auto& [name, value] : names)
      if (*it == name) {
        out = value;
        return true;
      }
    fault(entry, std::string(key) + " must be one of " + list + ", not " + it->dump());
    return false;
  }

 private:
  std::string file_;
  std::vector<std::string>& faults_;
};

constexpr std::pair<const char*, baseSide> kSides[] = {
    {"player", baseSide::captured}, {"neutral", baseSide::neutral},
    {"enemy", baseSide::enemy}, {"outlander", baseSide::outlander}};
constexpr std::pair<const char*, baseType> kKinds[] = {{"ground", baseType::ground},
                                                       {"aerial", baseType::aerial}};

// Line and column (both from 1) of a byte position as nlohmann reports it: the count of
// bytes read when the fault was seen, so the faulty byte is the one before it.
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t bytesRead) {
  size_t at = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, at - lineStart + 1};
}

// nlohmann reports the count of bytes read when it saw the fault, which ends the faulty
// token; a string or a word is pointed at from its first byte instead.
size_t tokenStart(std::string_view text, size_t bytesRead) {
  if (bytesRead == 0 || bytesRead > text.size()) return bytesRead;
  size_t last = bytesRead - 1;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; };
  if (text[last] == '"') {
    for (size_t i = last; i-- > 0;) {
      if (text[i] == '\n') break;
      if (text[i] == '"') {
        size_t slashes = 0;
        while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i + 1;
      }
    }
  } else if (word(text[last])) {
    size_t i = last;
    while (i > 0 && word(text[i - 1])) --i;
    return i + 1;
  }
  return bytesRead;
}

// A lexer fault ("invalid literal", "invalid number", "invalid string") comes with the
// text read, "last read: '...'", which ends where the fault was seen: the faulty byte is
// the control character it shows as <U+...>, or else the last word read.
size_t faultPosition(std::string_view text, size_t bytesRead, const std::string& what) {
  size_t from = what.find("last read: '");
  if (from == std::string::npos) return tokenStart(text, bytesRead);
  from += 12;
  size_t to = what.find("'; expected", from);
  if (to == std::string::npos) to = what.rfind('\'');
  if (to == std::string::npos || to < from || bytesRead > text.size()) return bytesRead;
  std::string token = what.substr(from, to - from);
  if (token.find("<U+") != std::string::npos) return bytesRead;  // the control character
  if (token.size() > bytesRead || text.substr(bytesRead - token.size(), token.size()) != token)
    return bytesRead;
  size_t at = bytesRead - token.size();
  size_t end = token.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return bytesRead;
  size_t word = token.find_last_of(" \t\r\n:,[{", end);
  return at + (word == std::string::npos ? 0 : word + 1) + 1;
}

// nlohmann's message without its own prefix and position: "syntax error while parsing ...".
std::string syntaxMessage(const std::string& what) {
  size_t at = what.find("syntax error");
  if (at != std::string::npos) return what.substr(at);
  at = what.find("] ");
  return at == std::string::npos ? what : what.substr(at + 2);
}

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
    map.bases.push_back(base);
    nodeKnown.push_back(false);
    return;
  }
  bool hasNode = check.integer(v, "node", entry, kInt32Min, kInt32Max, base.node, true);
  if (hasNode) entry = baseEntry(index, &base);
  check.unknownFields(v, entry,
                      {"node", "side", "kind", "position", "capacity", "population", "productionSpeed",
                       "fortification", "scaleCorrection", "goodRetreatTimer", "reach"});
  check.choice(v, "side", entry, kSides, base.side);
  check.choice(v, "kind", entry, kKinds, base.kind);
  if (auto it = v.find("position"); it != v.end())
    check.point(*it, "position", entry, base.position);
  else
    check.fault(entry, "\"position\" is missing");
  check.integer(v, "capacity", entry, 1, 1000000, base.capacity, true);
  check.integer(v, "population", entry, 0, 1000000, base.population, false);
  check.number(v, "productionSpeed", entry, 0.0, 60.0, base.productionSpeed);
  check.integer(v, "fortification", entry, 1, 3, base.fortification, false);
  check.number(v, "scaleCorrection", entry, 0.1, 5.0, base.scaleCorrection);
  check.number(v, "goodRetreatTimer", entry, 0.0, 60.0, base.goodRetreatTimer);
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
        if (!check.point((*it)[i], "waypoints[" + std::to_string(i) + "]", entry, p)) faulty = true;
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
    auto [it, fresh] = baseOfNode.emplace(b.node, i);
    if (!fresh)
      check.fault(baseEntry(i, &b), "node " + std::to_string(b.node) + " is also the node of bases[" +
                                        std::to_string(it->second) + "]; node numbers are unique in a map");
  }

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
    player = player || b.side == baseSide::captured;
    opponent = opponent || b.side == baseSide::enemy || b.side == baseSide::outlander;
    if (!nodeKnown[i]) continue;
    std::string entry = baseEntry(i, &b);
    std::set<int32_t> listed;
    for (int32_t node : b.reach) {
      std::string n = std::to_string(node);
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
    if (fromBase == baseOfNode.end() || toBase == baseOfNode.end() || path.from == path.to) continue;
    const MapBase& sender = map.bases[fromBase->second];
    if (sender.kind == baseType::aerial) {
      check.fault(entry, "node " + from + " is an aerial base, whose columns fly straight and take no path");
    } else if (std::find(sender.reach.begin(), sender.reach.end(), path.to) == sender.reach.end()) {
      check.fault(entry, "node " + from + " does not list node " + to + " in its reach, so no column takes this path");
    }
    if (!path.waypoints.empty() && !faultyWaypoints[p]) {
      glm::vec2 last = path.waypoints.back();
      glm::vec2 target = map.bases[toBase->second].position;
      float gap = std::hypot(last.x - target.x, last.y - target.y);
      if (gap > kArrivalMarkerReach)
        check.fault(entry, "the last waypoint is " + numberText(std::round(gap * 100.0) / 100.0) +
                               " from node " + to + "'s base; columns arrive at the last waypoint, so it must lie within " +
                               numberText(kArrivalMarkerReach) + " of the base");
    }
  }

  if (!map.bases.empty()) {
    if (!player) check.fault("map", "no base is the player's (side \"player\")");
    if (!opponent) check.fault("map", "no base is the enemy's or the outlanders'; the battle would be won at once");
  }
}

// The commanders object: the enemy's and the outlanders' settings, the endless counter and
// the bot that plays the player's side.
constexpr double kLongestPeriod = 600.0;     // seconds between two cycles
constexpr int64_t kLongestDelay = 3600;      // seconds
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
    if (check.boolean(*outlanders, "enabled", at, enabled)) o.enabled = enabled;
    check.number(*outlanders, "period", at, 0.1, kLongestPeriod, o.period);
    check.number(*outlanders, "wildSelectionChance", at, 0.0, 1.0, o.wildSelectionChance);
  }
  if (const json* endless = check.object(v, "endless", entry)) {
    const std::string at = "commanders.endless";
    check.unknownFields(*endless, at, {"numberOfWaves"});
    MapEndless e;
    check.integer(*endless, "numberOfWaves", at, 0, static_cast<int64_t>(kMostWaves), e.numberOfWaves, false);
    out.endless = e;
  }
  if (const json* player = check.object(v, "player", entry)) {
    const std::string at = "commanders.player";
    check.unknownFields(*player, at, {"bot", "thinkPeriod"});
    bool bot = false;
    if (player->find("bot") == player->end())
      check.fault(at, "\"bot\" is missing; say \"bot\": true to let the computer play the player's side");
    check.boolean(*player, "bot", at, bot);
    MapPlayerBot settings;
    check.number(*player, "thinkPeriod", at, 0.1, 60.0, settings.thinkPeriod);
    if (bot) out.playerBot = settings;
  }
}

}  // namespace

bool MapData::outlandersEnabled() const {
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

MapReadResult parseMap(std::string_view text, std::string_view fileName) {
  MapReadResult result;
  Checker check(fileName, result.faults);

  // Objects that give one field twice: nlohmann keeps the last silently, so count them here.
  std::vector<std::set<std::string>> openObjects;
  std::vector<std::string> repeated;
  json root;
  try {
    root = json::parse(
        text.begin(), text.end(),
        [&](int, json::parse_event_t event, json& parsed) {
          if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
          } else if (event == json::parse_event_t::object_end) {
            if (!openObjects.empty()) openObjects.pop_back();
          } else if (event == json::parse_event_t::key && !openObjects.empty() && parsed.is_string()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!openObjects.back().insert(key).second) repeated.push_back(key);
          }
          return true;
        });
  } catch (const json::parse_error& e) {
    auto [line, column] = lineAndColumn(text, faultPosition(text, e.byte, e.what()));
    check.fault("line " + std::to_string(line) + ", column " + std::to_string(column),
                syntaxMessage(e.what()));
    return result;
  }
  for (const std::string& key : repeated)
    check.fault("map", "field " + inQuotes(key) + " is given twice in one object; say it once");

  if (!root.is_object()) {
    check.fault("map", std::string("the map must be an object, not ") + typeName(root));
    return result;
  }
  MapData& map = result.map;
  check.unknownFields(root, "map", {"scene", "checkPeriod", "bases", "paths", "commanders"});
  if (auto it = root.find("scene"); it == root.end())
    check.fault("map", "\"scene\" is missing");
  else if (!it->is_string() || it->get_ref<const std::string&>().empty())
    check.fault("map", std::string("scene must be the name of a scene, not ") +
                           (it->is_string() ? "an empty string" : typeName(*it)));
  else
    map.scene = it->get<std::string>();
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
  if (auto it = root.find("paths"); it != root.end()) {
    if (!it->is_array())
      check.fault("map", std::string("paths must be a list of paths, not ") + typeName(*it));
    else
      for (size_t i = 0; i < it->size(); ++i) readPath(check, (*it)[i], i, map, pathKnown, faultyWaypoints);
  }
  checkGraph(check, map, nodeKnown, pathKnown, faultyWaypoints);
  return result;
}

MapReadResult readMapFile(const std::string& path, std::string_view fileName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MapReadResult result;
    result.faults.push_back(std::string(fileName) + ": file: cannot be opened");
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseMap(text.str(), fileName);
}

std::string sceneNameOfMap(std::string_view text) {
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (!root.is_object()) return "";
  auto it = root.find("scene");
  return it != root.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace outposts
