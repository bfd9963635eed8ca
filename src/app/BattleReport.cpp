#include "app/BattleReport.h"

#include <cstdio>
#include <ostream>

#include "battle/gameManager.h"
#include "platform/Game.h"

namespace outposts {

std::string fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

Report conquestReport(Game& game, uint64_t frames) {
  const auto& state = game.shared<gameManager::Shared>();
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
  report["frames"] = frames;
  return report;
}

void writeReport(const Report& report, bool json, std::ostream& out) {
  if (json) {
    out << report.dump() << '\n';
    return;
  }
  for (const auto& [name, value] : report.items())
    out << name << ": "
        << (value.is_string()         ? value.get<std::string>()
            : value.is_number_float() ? fixed3(value.get<double>())
                                      : value.dump())
        << '\n';
}

}  // namespace outposts
