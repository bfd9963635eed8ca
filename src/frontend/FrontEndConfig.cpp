/*
 * Reads the scene to go back to from the preferences, falling back to the conquest levels.
 */
#include "frontend/FrontEndConfig.h"

#include "platform/PrefStore.h"

namespace outposts {

std::string backSceneOf(PrefStore& prefs) {
  std::string previous = prefs.getString("previousLevel");
  return previous.empty() ? std::string(scene::kConquestLevels) : previous;
}

}  // namespace outposts
