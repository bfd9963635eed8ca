/*
 * Finds or reads the map of a match and wraps it in a setup that peers can check. The host makes
 * the setup from a shipped scene, with a digest in place of the text, or from a file, with the
 * text included. A joiner puts what it received through setupFault before play, and matchScenes
 * then lets the game load a sent map under its scene's name.
 */
#include "app/MatchMaps.h"

#include <filesystem>

#include "platform/SceneCatalogue.h"
#include "platform/StateDigest.h"
#include "platform/TextFile.h"
#include "scenes/JsonFaults.h"
#include "scenes/MapFile.h"
#include "scenes/MapLoader.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

constexpr const char* kSentMapName = "the host's map";

// The text of the shipped map file whose scene is `scene`.
std::optional<std::string> shippedMapText(const DataFolder& data, const std::string& scene) {
  // With an error_code, a folder that cannot be opened yields no entries instead of an exception,
  // and the scene counts as not found.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data.maps(), error)) {
    if (entry.path().extension() != ".json") continue;
    TextFileRead read = readTextFile(entry.path().string(), kMostMapBytes);
    // The scene named inside the file decides, not the file's name; a file that cannot be read is
    // passed over.
    if (read.text && jsonfaults::headOfText(*read.text).scene == scene) return read.text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MatchSetup> setupForScene(const DataFolder& data, const std::string& scene, uint64_t seed, std::string& error) {
  std::optional<std::string> text = shippedMapText(data, scene);
  if (!text) {
    error = "the scene \"" + scene + "\" is no conquest map (a match is a conquest battle)";
    return std::nullopt;
  }
  const MapReadResult map = parseMap(*text, scene);
  if (!map.ok()) {
    error = map.faults.front();
    return std::nullopt;
  }
  // The empty text marks a shipped map, for setupFault and matchScenes alike.
  return MatchSetup{scene, seed, "", bytesDigest(*text)};
}

std::optional<MatchSetup> setupForMapFile(const std::string& path, uint64_t seed, std::string& error) {
  const std::string shown = std::filesystem::path(path).filename().string();
  TextFileRead read = readTextFile(path, kMostMapBytes);
  if (!read.text) {
    error = shown + ": " + read.fault;
    return std::nullopt;
  }
  const MapReadResult map = parseMap(*read.text, shown);
  if (!map.ok()) {
    error = map.faults.front();
    return std::nullopt;
  }
  return MatchSetup{map.map.scene, seed, *read.text, bytesDigest(*read.text)};
}

std::string setupFault(const DataFolder& data, const MatchSetup& setup) {
  if (!setup.mapText.empty()) {
    // The digest is compared first, so a changed text is told apart from a map the reader refuses.
    if (bytesDigest(setup.mapText) != setup.mapDigest) return std::string(kSentMapName) + " arrived changed";
    const MapReadResult map = parseMap(setup.mapText, kSentMapName);
    if (!map.ok()) return map.faults.front();
    if (map.map.scene != setup.scene)
      return std::string(kSentMapName) + " names scene \"" + map.map.scene + "\", not \"" + setup.scene + "\"";
    return "";
  }
  std::optional<std::string> text = shippedMapText(data, setup.scene);
  if (!text) return "this game has no conquest map \"" + setup.scene + "\"";
  if (bytesDigest(*text) != setup.mapDigest) return "this game's \"" + setup.scene + "\" differs from the host's";
  return "";
}

std::function<void(SceneCatalogue&)> matchScenes(const MatchSetup& setup) {
  if (setup.mapText.empty()) return {};
  // Captures a copy of the setup, since the function is called after this one has returned.
  return [setup](SceneCatalogue& catalogue) {
    // Registered first, the sent map takes its scene's name before a shipped map of that name.
    catalogue.add(setup.scene, [text = setup.mapText](Game& game) { buildMapScene(game, parseMap(text, kSentMapName)); });
  };
}

}  // namespace outposts
