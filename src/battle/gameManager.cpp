/*
 * Referees a conquest battle. awake() resets the shared state and collects the bases; update()
 * then runs a status check once per checkPeriod and refreshes the clock text and the saved play
 * time. A check rebuilds the lists of bases and columns by side and decides the result from which
 * lists are empty, so readers of those lists see the map as it was at the last check. Once the
 * battle is finished the checks stop, the lists stay as they were and the clock text freezes.
 */
#include "battle/gameManager.h"

#include <cmath>
#include <cstdio>

#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "battle/SideStatistics.h"
#include "battle/UnitLedger.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"

namespace outposts {

namespace {

constexpr const char* kPlayTimeKey = "totalGameplayTime";
constexpr float kPlayTimeTopUpPeriod = 10.0f;  // seconds between two top-ups

}  // namespace

std::string clockText(float seconds) {
  const double rounded = std::ceil(static_cast<double>(seconds));
  // Negative time shows as zero. Minutes are not folded into hours, so 3725 s reads "62 : 05".
  const auto whole = static_cast<long long>(rounded < 0.0 ? 0.0 : rounded);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld : %02lld", whole / 60, whole % 60);
  return text;
}

void gameManager::awake() {
  auto& s = game().shared<Shared>();
  s.GameIsFinished = false;
  canMonitor = true;
  s.winOrLose = "LOSE";
  s.enemyLost = false;
  s.outlanderLost = false;
  s.gameFinishTime = 0.0f;
  s.unitLost = 0;
  s.unitDestroyed = 0;
  s.baseCaptured = 0;
  s.baseLost = 0;
  s.successfullRetreat = 0;
  s.totalEnemyBase.clear();
  s.totalOutlanderBase.clear();
  s.totalPlayerBase.clear();
  s.enemyTroopsInMove.clear();
  s.outlanderTroopsInMove.clear();
  s.playerTroopsInMove.clear();
  game().shared<UnitLedger>() = UnitLedger{};
  game().shared<SideStatistics>() = SideStatistics{};
  // The bases are collected once and every check walks this list, so a base has to exist with its
  // tag by now to be counted. Its side is read afresh each time.
  game().findAllWithTag("Base", basesInTheScene);
}

void gameManager::update() {
  // canMonitor is the gate between checks: it closes here and activateRecheck() opens it again
  // after checkPeriod seconds.
  if (!game().shared<Shared>().GameIsFinished && canMonitor) {
    canMonitor = false;
    startStep(activateRecheck());
    monitorGameStatus();
  }
  runGameClock();
  // A step is started in every frame, but `save` lets one through per top-up period and the others
  // end at once.
  startStep(keepTimeTrack());
}

void gameManager::monitorGameStatus() {
  Game& g = game();
  auto& s = g.shared<Shared>();
  s.totalEnemyBase.clear();
  s.totalOutlanderBase.clear();
  s.totalPlayerBase.clear();
  s.enemyTroopsInMove.clear();
  s.outlanderTroopsInMove.clear();
  s.playerTroopsInMove.clear();

  for (Object* object : basesInTheScene) {
    const baseManager* base = object->get<baseManager>();
    if (!base) continue;
    switch (base->baseAlliance) {
      case baseSide::captured: s.totalPlayerBase.push_back(object); break;
      case baseSide::enemy: s.totalEnemyBase.push_back(object); break;
      case baseSide::outlander: s.totalOutlanderBase.push_back(object); break;
      case baseSide::neutral: break;
    }
  }
  // Columns come and go during a battle, so unlike the bases they are searched for at each check.
  g.findAllWithTag("Troop", troops_);
  for (Object* object : troops_) {
    const troopMover* column = object->get<troopMover>();
    if (!column) continue;
    switch (column->troopAlliance) {
      case troopSide::player: s.playerTroopsInMove.push_back(object); break;
      case troopSide::enemy: s.enemyTroopsInMove.push_back(object); break;
      case troopSide::outlander: s.outlanderTroopsInMove.push_back(object); break;
    }
  }

  // A side without a base is still in the battle while one of its columns marches, as that column
  // may yet take a base.
  const bool enemyPlays = !s.totalEnemyBase.empty() || !s.enemyTroopsInMove.empty();
  const bool outlandersPlay = !s.totalOutlanderBase.empty() || !s.outlanderTroopsInMove.empty();
  const bool playerPlays = !s.totalPlayerBase.empty() || !s.playerTroopsInMove.empty();

  const char* result = nullptr;
  // The win is tested first, so a map on which no side has anything left counts as "WIN".
  if (!enemyPlays && !outlandersPlay) {
    result = "WIN";
  } else if (!playerPlays) {
    result = "LOSE";
  } else if (enemyPlays && !outlandersPlay) {
    // These flags mark one opponent as gone while the other fights on. On a map that never had
    // outlanders, outlanderLost is therefore raised by the first check that finds the battle
    // undecided.
    s.outlanderLost = true;
  } else if (!enemyPlays) {
    s.enemyLost = true;
  }
  if (!result) return;
  s.GameIsFinished = true;
  s.gameFinishTime = g.clock().timeSinceLevelLoad();
  s.winOrLose = result;
  g.shared<ResultsFlag>().isActiveToSlideIn = true;
}

Step gameManager::activateRecheck() {
  co_await wait(checkPeriod);
  canMonitor = true;
}

void gameManager::runGameClock() {
  const auto& s = game().shared<Shared>();
  const float t = s.GameIsFinished ? s.gameFinishTime : game().clock().timeSinceLevelLoad();
  _restSeconds = t;
  // Rounding up comes before the split into minutes and seconds: 125.3 s becomes 126, which gives
  // 2 minutes and 6 seconds.
  roundedRestSeconds = std::ceil(t);
  displaySeconds = std::fmod(roundedRestSeconds, 60.0f);
  displayMinutes = std::floor(roundedRestSeconds / 60.0f);
  finalTimeOut = clockText(t);
  if (Object* clock = GUIClockText.get()) {
    if (auto* text = clock->get<TextMesh>()) text->text = finalTimeOut;
  }
}

Step gameManager::keepTimeTrack() {
  Game& g = game();
  totalGameTimePassed = g.clock().timeSinceLevelLoad();
  if (!save) co_return;
  save = false;
  const float now = totalGameTimePassed;
  PrefStore& prefs = g.prefs();
  // Only the time since the last top-up is added, because the stored total already holds the rest.
  prefs.setFloat(kPlayTimeKey, prefs.getFloat(kPlayTimeKey) + (now - lastSaveTime));
  lastSaveTime = now;
  co_await wait(kPlayTimeTopUpPeriod);
  save = true;
}

}  // namespace outposts
