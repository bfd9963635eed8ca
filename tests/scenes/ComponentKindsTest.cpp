// Every kind of component the game defines is at work: each class of the game's folders
// that derives from Component (directly or through another such class) is found in the
// object tree of some shipped scene as it is built and played; a kind that others derive
// from is at work when one of those is. The kinds are read from the folders' headers, so a
// kind added and used by no scene fails here.
//
// The scenes are played in catalogue order, the battles by the bots that play the player's
// side in `sim` (a castle level by CastleBot, a conquest map by BattleBot), each until
// every kind expected has been seen or its time is up; the front end plays by itself (the
// splash leads to the menu). A conquest map is also built as a network match builds it.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "battle/BattleBot.h"
#include "castle/CastleBot.h"
#include "castle/Manager.h"
#include "game/MatchSeats.h"
#include "platform/Game.h"
#include "platform/SceneCatalogue.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// The folders whose components are the game's own (the engine's, in platform/, are not).
const char* const kGameFolders[] = {"battle", "castle", "commanders", "effects", "frontend", "game", "results", "scenes"};

// Kinds that no scene builds, and why.
const std::map<std::string, std::string> kNotSceneComponents = {
    {"StoreNotice", "the session adds it, kept across scenes, when progress cannot be saved (StoreNoticeTest)"},
    {"fixButtonPositionOnAllResolutions",
     "its sideways shift by the screen's shape is made for one design screen; every screen now lays its buttons "
     "out by anchors (ScreenAnchor, FrontEndLayout, the interface's rectangles), which a shift would undo "
     "(MusicTest holds its rule)"},
};

constexpr double kFrame = 1.0 / 30.0;
constexpr double kSecondsPerScene = 120.0;  // of game time, at most
constexpr int kFramesBetweenLooks = 15;

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Kind {
  std::string header;               // "castle/Manager.h"
  std::vector<std::string> bases;   // as written in its declaration
};

// Every class of the game folders' headers derived from Component.
std::map<std::string, Kind> definedKinds() {
  const fs::path src = fs::path(OUTPOSTS_TEST_DIR).parent_path() / "src";
  // A class with a base list: its name and what follows the colon up to its body.
  const std::regex declaration(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
  const std::regex baseName(R"((\w+)\s*$)");
  std::map<std::string, Kind> classes;
  for (const char* folder : kGameFolders)
    for (const fs::directory_entry& e : fs::directory_iterator(src / folder)) {
      if (e.path().extension() != ".h") continue;
      const std::string text = fileText(e.path());
      for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
        Kind kind{std::string(folder) + "/" + e.path().filename().string(), {}};
        std::stringstream list((*m)[2].str());
        for (std::string base; std::getline(list, base, ',');) {
          std::smatch b;
          if (std::regex_search(base, b, baseName)) kind.bases.push_back(b[1]);
        }
        classes[(*m)[1]] = kind;
      }
    }
  std::map<std::string, Kind> kinds;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, kind] : classes) {
      if (kinds.count(name)) continue;
      for (const std::string& base : kind.bases)
        if (base == "Component" || kinds.count(base)) {
          kinds[name] = kind;
          grew = true;
          break;
        }
    }
  }
  return kinds;
}

// The class name of a component as the game's code spells it: "outposts::Manager" is "Manager".
std::string kindOf(const Component& component) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : typeid(component).name();
  const std::string prefix = "outposts::";
  return full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : full;
}

class SceneWalk {
 public:
  SceneWalk(std::set<std::string> wanted, const std::map<std::string, Kind>& kinds)
      : wanted_(std::move(wanted)), kinds_(kinds) {}

  // Plays `scene` until every wanted kind has been seen or its time is up.
  void play(const std::string& scene, bool networked) {
    Game game;
    registerScenes(game, shippedData());
    game.shared<MatchSeats>().networked = networked;
    game.loadScene(scene);
    CastleBot castleBot;
    BattleBot battleBot;
    for (int frame = 0; frame * kFrame < kSecondsPerScene && !done(); ++frame) {
      game.input().beginFrame();
      if (isCastle(game)) castleBot.beforeFrame(game);
      if (isConquest(game)) battleBot.beforeFrame(game);
      game.tick(kFrame);
      if (frame % kFramesBetweenLooks == 0) look(game, scene);
    }
    look(game, scene);
  }

  bool done() const { return std::includes(seen_.begin(), seen_.end(), wanted_.begin(), wanted_.end()); }
  const std::map<std::string, std::string>& seen() const { return whereSeen_; }

 private:
  static bool isCastle(Game& game) {
    const Object* manager = game.find("Manager");
    return manager && manager->get<Manager>();
  }
  static bool isConquest(Game& game) { return !game.findAllWithTag("Base").empty(); }

  void look(Game& game, const std::string& scene) {
    for (const auto& object : game.objects())
      for (const auto& component : object->components()) {
        const Component& c = *component;
        auto known = names_.find(typeid(c));
        if (known == names_.end()) known = names_.emplace(typeid(c), kindOf(c)).first;
        if (!seen_.count(known->second)) see(known->second, scene);
      }
  }

  // A kind and those it derives from.
  void see(const std::string& kind, const std::string& scene) {
    if (!seen_.insert(kind).second) return;
    whereSeen_[kind] = scene;
    if (auto k = kinds_.find(kind); k != kinds_.end())
      for (const std::string& base : k->second.bases) see(base, scene);
  }

  std::set<std::string> wanted_, seen_;
  std::map<std::string, std::string> whereSeen_;
  const std::map<std::string, Kind>& kinds_;
  std::unordered_map<std::type_index, std::string> names_;  // demangled once a type
};

TEST(ComponentKinds, EveryKindTheGameDefinesIsAtWorkInAShippedScene) {
  const std::map<std::string, Kind> kinds = definedKinds();
  ASSERT_GT(kinds.size(), 50u) << "the headers were not read: " << OUTPOSTS_TEST_DIR;
  for (const auto& [name, why] : kNotSceneComponents) EXPECT_TRUE(kinds.count(name)) << name << " is no kind any more";

  std::set<std::string> wanted;
  for (const auto& [name, kind] : kinds)
    if (!kNotSceneComponents.count(name)) wanted.insert(name);

  Game catalogue;
  registerScenes(catalogue, shippedData());
  SceneWalk walk(wanted, kinds);
  for (int i = 0; i < catalogue.scenes().size() && !walk.done(); ++i) walk.play(catalogue.scenes().at(i)->name, false);
  if (!walk.done()) walk.play("scene11", true);  // the seats of a network match

  for (const std::string& name : wanted)
    EXPECT_TRUE(walk.seen().count(name)) << name << " (" << kinds.at(name).header << ") is in no shipped scene";
}

}  // namespace
}  // namespace outposts
