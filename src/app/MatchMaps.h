// MatchMaps: the battle a match is played on, made the same on every peer — a shipped
// conquest map by its scene, or a map file the host sends whole (`host --map FILE`) — and
// the joiner's check of what the host sent, with its own map reader.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "net/NetMessages.h"
#include "platform/DataFolder.h"

namespace outposts {

class SceneCatalogue;

// The setup of a shipped conquest map (its file's digest goes with it, so a peer whose
// copy differs is refused); nullopt and `error` for a scene that is no conquest map.
std::optional<MatchSetup> setupForScene(const DataFolder& data, const std::string& scene, uint64_t seed, std::string& error);
// The setup of a map file, its text included; nullopt and `error` (the file's first fault)
// when it cannot be read, is too long to send or is no valid map.
std::optional<MatchSetup> setupForMapFile(const std::string& path, uint64_t seed, std::string& error);
// What is wrong with the setup a host sent, checked on this peer: a map that this build's
// reader refuses, one that arrived changed (its digest), a shipped map that differs here
// or is missing. "" when the match can be played.
std::string setupFault(const DataFolder& data, const MatchSetup& setup);
// The scenes a match's game registers before its own (SessionConfig::firstScenes): a sent
// map, in its scene's place; null for a shipped map.
std::function<void(SceneCatalogue&)> matchScenes(const MatchSetup& setup);

}  // namespace outposts
