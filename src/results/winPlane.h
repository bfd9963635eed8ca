// winPlane: the results panel of a conquest battle. Hidden until the referee declares the
// battle over, it then fades in, shows the statistics and the duration, awards experience
// and gold, keeps the level's best time, advances the campaign counter, saves the career
// (unless saving is off), shows the new rank and offers next, replay and back.
//
// It is the only place where a conquest battle's outcome reaches the saved progress; what
// it awards and writes is BattleRewards' to decide, the panel shows and saves it. The
// referee raises game.shared<gameManager::ResultsFlag>().isActiveToSlideIn to start it.
// `savesResults` is false on maps whose player side is played by the computer ("Multiplayer
// demo"): the panel then shows its results and writes nothing. In a network match it shows
// and saves the battle as this screen's seat saw it (SeatResult.h: its own win or loss and
// its side's statistics), and offers no replay.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Step.h"
#include "results/BattleRewards.h"

namespace outposts {

class winPlane : public Component {
 public:
  // --- Fields, in declaration order ---
  bool slideFlag = true;
  bool saveFlag = true;
  std::string campaignMenuToLoad = "levelSelection-c#";
  std::string tapOpen;  // sound clip
  bool loadTapFlag = false;
  ObjectRef scanLine;
  ObjectRef holder;
  ObjectRef xpBar;
  ObjectRef winLoseText;  // objects with a TextMesh
  ObjectRef unitDestroyedText;
  ObjectRef unitLostText;
  ObjectRef baseConqueredText;
  ObjectRef baseLostText;
  ObjectRef successfullRetreatText;
  ObjectRef moneyCollectedText;
  ObjectRef experienceGainedText;
  ObjectRef goldBadge;
  ObjectRef battleDuration;
  ObjectRef currentRankText;
  ObjectRef experienceIntText;
  ObjectRef rankIcon;  // a Renderer: its main texture shows the rank
  ObjectRef nextButton;
  ObjectRef reloadButton;
  // The replay of the battle just ended: watched in the replay view ("__watchReplay"), or
  // kept for good ("__keepReplay", whose label then says so). Not in a network match.
  ObjectRef watchButton;
  ObjectRef keepButton;
  int32_t experienceGained = 0;
  float moneyCollected = 0.0f;
  std::vector<std::string> rankTextures;  // rank badges 0..5
  std::optional<RaycastHit> hitInfo;
  std::optional<Ray> ray;
  bool animateOnce = false;
  Prefab particleFx;
  std::string boomFx;  // sound clip
  // Whether this scene's results may be saved at all (false for a computer-played demo).
  bool savesResults = true;
  // One of the player's own maps: its best time is kept under its name, and it moves no
  // campaign counter (set by the scene list for the player's files).
  bool playersOwnMap = false;

  void start() override;
  void update() override;

  Step animateWinPlane(bool _saveProgress);
  Step tapManager();
  Step animateGoldBadge(glm::vec3 _pos, glm::quat _rot, glm::vec3 _scale);
  void moveScanLine();
  void playSfx(const std::string& _sfx);
  static void activateAllChildrens(Object* _Parent, bool _Status);
  // Every ASCII digit of the text, read as one decimal number: "scene12" gives 12,
  // "endless-01" gives 1. A text without digits gives 0; one too long for an int, the
  // largest int.
  static int32_t convertToInt(const std::string& stringContainingNumber);

 private:
  // The reveal's texts, buttons and badge for the rewards (`saved`: they are being saved).
  void showVictory(const BattleRewards& rewards, bool saved);
  void showDefeat();
  // The rank and the career's keys of a saved result (inside its batch).
  void savingTail(const BattleRewards& rewards);
  void setText(ObjectRef& target, const std::string& text);

  bool keptReplay_ = false;  // Keep was tapped: the battle's replay is kept
};

// The gold as the panel shows it: general format, at most seven significant digits
// ("157.3"; a whole value has no decimal point).
std::string goldText(float gold);
// "{0:00} : {1:00}" of whole seconds: 90 gives "01 : 30", 3600 gives "60 : 00".
std::string durationText(int32_t seconds);

}  // namespace outposts
