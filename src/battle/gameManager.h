// gameManager: the referee — the battle's status check on a fixed period, the result,
// the clock text, the battle statistics, and the saved play time.
//
// One per battle map. Its Shared fields are the conquest battle state that the bases,
// the input, the commanders, the HUD and the results panel read; they outlive a battle and
// are reset when the next battle map starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

class gameManager : public Component {
 public:
  struct Shared {
    std::vector<Object*> totalEnemyBase;
    std::vector<Object*> totalOutlanderBase;
    std::vector<Object*> totalPlayerBase;
    std::vector<Object*> enemyTroopsInMove;
    std::vector<Object*> outlanderTroopsInMove;
    std::vector<Object*> playerTroopsInMove;
    bool GameIsFinished = false;
    std::string winOrLose = "LOSE";
    bool enemyLost = false;
    bool outlanderLost = false;
    float gameFinishTime = 0.0f;
    int32_t unitLost = 0;
    int32_t unitDestroyed = 0;
    int32_t baseCaptured = 0;
    int32_t baseLost = 0;
    int32_t successfullRetreat = 0;
  };
  // The results panel's flag, raised when the battle finishes.
  struct ResultsFlag {
    bool isActiveToSlideIn = false;
  };

  // --- Fields, in declaration order ---
  bool canMonitor = true;
  float checkPeriod = 1.0f;
  std::vector<Object*> basesInTheScene;
  float _restSeconds = 0.0f;
  float roundedRestSeconds = 0.0f;
  float displaySeconds = 0.0f;
  float displayMinutes = 0.0f;
  std::string finalTimeOut;
  ObjectRef GUIClockText;  // an object with a TextMesh
  bool save = true;
  float totalGameTimePassed = 0.0f;
  float lastSaveTime = 0.0f;

  void awake() override;  // battle start: resets the shared state and the unit ledger
  void update() override;

  void monitorGameStatus();
  Step activateRecheck();
  void runGameClock();
  Step keepTimeTrack();

 private:
  std::vector<Object*> troops_;  // reused by each status check
};

// "{0:00} : {1:00}" of the time rounded up to whole seconds: "02 : 06" for 125.3 s.
std::string clockText(float seconds);

}  // namespace outposts
