/*
 * Reveals the outcome of a finished battle and carries it into the saved career. When the shared
 * slide-in flag goes up, update starts animateWinPlane, which fades the panel in, reads the career
 * as it stood, has the rewards worked out from it, fills the texts and then, if saving is on,
 * writes everything in one batch. Victory and defeat differ in their texts and buttons, and a
 * saved victory may also start the gold badge's own step. Taps run as separate steps, and choosing
 * to leave closes the panel to further taps while the load is pending.
 */
#include "results/winPlane.h"

#include <algorithm>
#include <cstdio>

#include "battle/SeatPlayers.h"
#include "battle/SeatResult.h"
#include "battle/gameManager.h"
#include "game/DeveloperOptions.h"
#include "game/PresentationFlags.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/TapPick.h"
#include "platform/TapTarget.h"
#include "results/rankManager.h"

namespace outposts {

namespace {

const glm::vec3 kParkedPlace{-25.0f, 5.0f, 0.0f};
const glm::vec3 kShownPlace{0.0f, 5.0f, 0.0f};
const glm::vec3 kPressedButtonScale{3.75f, 0.001f, 1.55f};
const glm::vec3 kDefeatReplayPlace{6.145f, 0.0f, -4.35f};
constexpr float kFadeSpeed = 0.9f;
constexpr float kScanLineSpeed = 0.15f;
constexpr float kScanLineEnd = 0.7f;
constexpr float kBadgeSpeed = 1.25f;
constexpr float kBurstAngle = 200.0f;
constexpr float kLeaveWait = 1.5f;

// Eased blend from a to b: halfway from 330 to 180 it gives 255, with slower change near both
// ends. Clamping t makes a last step beyond 1 land exactly on b.
float smoothstep(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * s;
}

void setAlpha(Object& object, float alpha) {
  if (auto* look = object.get<Renderer>()) look->material.color.a = alpha;
}

void enableCollider(Object& object, bool enabled) {
  if (auto* box = object.get<BoxCollider>()) box->setEnabled(enabled);
}

// The battle as this screen's seat saw it: the player's in single play.
BattleOutcome outcomeOf(Game& game) {
  const SeatResult seat = resultOfSeat(game, localSeatOf(game));
  const SideCounts& c = seat.statistics;
  // The counts are matched by position, so their order here must follow that of the outcome's
  // statistics.
  return {seat.winOrLose, game.shared<gameManager::Shared>().gameFinishTime,
          {c.unitDestroyed, c.unitLost, c.baseCaptured, c.baseLost, c.successfullRetreat}};
}

}  // namespace

std::string goldText(float gold) {
  char text[64];
  // From ten million up this format switches to an exponent: 10000000 becomes "1e+07".
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(gold));
  return text;
}

std::string durationText(int32_t seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d : %02d", seconds / 60, seconds % 60);
  return text;
}

int32_t winPlane::convertToInt(const std::string& stringContainingNumber) {
  // Wider than the result: value is at most INT32_MAX before each new digit, so multiplying by ten
  // and adding the digit cannot overflow before the check.
  int64_t value = 0;
  for (char c : stringContainingNumber) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// Sets the flag on the whole subtree, not just its root, so descendants that were switched off
// individually come on too. A null parent is accepted, which lets callers pass an unset
// reference's result directly.
void winPlane::activateAllChildrens(Object* _Parent, bool _Status) {
  if (!_Parent) return;
  _Parent->setActive(_Status);
  for (Object* child : _Parent->children()) activateAllChildrens(child, _Status);
}

void winPlane::setText(ObjectRef& target, const std::string& text) {
  // A text whose object or TextMesh is absent is skipped, so a panel may leave some of them out.
  if (Object* o = target.get())
    if (auto* mesh = o->get<TextMesh>()) mesh->text = text;
}

void winPlane::start() {
  // The flag is shared by the whole process, so one left raised by the previous battle would open
  // this panel on its first update.
  game().shared<gameManager::ResultsFlag>().isActiveToSlideIn = false;
  slideFlag = true;
  loadTapFlag = false;
  object().setPosition(kParkedPlace);
  if (Object* h = holder.get()) {
    glm::vec3 place = h->localPosition();
    // With the panel's y scale of 0.001, -1000 puts the holder one world unit below the panel; the
    // reveal later moves it to 1000, one unit above.
    h->setLocalPosition({place.x, -1000.0f, place.z});
  }
  activateAllChildrens(holder.get(), false);
  activateAllChildrens(xpBar.get(), false);
  enableCollider(object(), false);
  if (Object* badge = goldBadge.get()) badge->setActive(false);
  experienceGained = 0;
  moneyCollected = 0.0f;
  saveFlag = savesResults;
  if (Object* badge = goldBadge.get()) {
    glm::vec3 place = badge->localPosition();
    badge->setLocalPosition({place.x, 1000.0f, place.z});
    // Angles within the panel, which turns with a quarter-turned view.
    glm::vec3 angles = badge->localEulerAngles();
    badge->setLocalEulerAngles({angles.x, -45.0f, angles.z});
    badge->setLocalScale({0.7f, 0.001f, 0.7f});
  }
}

void winPlane::update() {
  Game& g = game();
  const bool slideIn = g.shared<gameManager::ResultsFlag>().isActiveToSlideIn;
  // The shared flag stays up after the reveal begins; slideFlag, lowered at the start of
  // animateWinPlane, keeps later frames from starting it again.
  if (slideIn && slideFlag) startStep(animateWinPlane(saveFlag));
  // A frame without a tap would start a step that ends at once: most frames have none.
  if (!loadTapFlag && tapPoint(g.input(), TapMoment::Release)) startStep(tapManager());
  if (g.shared<gameManager::ResultsFlag>().isActiveToSlideIn) moveScanLine();
  if (g.input().keyPressed(Key::W) && g.shared<DeveloperOptions>().enabled)
    startStep(animateWinPlane(savesResults));
}

void winPlane::moveScanLine() {
  Object* line = scanLine.get();
  if (!line) return;
  glm::vec3 place = line->localPosition();
  place.z += kScanLineSpeed * game().clock().deltaTime();
  // A sweep covers 1.4 units at 0.15 a second, a little over nine seconds of game time, then
  // starts again from the other end.
  if (place.z > kScanLineEnd) place.z = -kScanLineEnd;
  line->setLocalPosition(place);
}

void winPlane::playSfx(const std::string& _sfx) {
  auto* source = object().get<AudioSource>();
  // The panel has one source, and a clip asked for while another is playing is dropped, not
  // queued.
  if (!source || source->isPlaying()) return;
  source->clip = _sfx;
  source->play();
}

Step winPlane::animateWinPlane(bool _saveProgress) {
  Game& g = game();
  auto& battle = g.shared<gameManager::Shared>();
  slideFlag = false;
  // Raised before the fade's first wait, so the HUD moves to its finished place while the panel is
  // still appearing.
  battle.GameIsFinished = true;

  Object& panel = object();
  panel.setPosition(kShownPlace);
  setAlpha(panel, 0.0f);
  enableCollider(panel, true);

  float t = 0.0f;
  // The fade takes about 1.1 seconds of game time (1 / 0.9). The last step can carry t past 1,
  // which is why the alpha is set to exactly 1 after the loop.
  do {
    t += kFadeSpeed * g.clock().deltaTime();
    setAlpha(panel, t);
    co_await nextFrame();
  } while (t < 1.0f);

  setAlpha(panel, 1.0f);
  if (Object* h = holder.get()) {
    glm::vec3 place = h->localPosition();
    h->setLocalPosition({place.x, 1000.0f, place.z});
  }
  // Everything is switched on first; the network match's buttons have to be switched off after
  // this, or the recursion would bring them back.
  activateAllChildrens(holder.get(), true);
  activateAllChildrens(xpBar.get(), true);
  // A network match is not played again from its own results: its replay is its file.
  if (Object* reload = reloadButton.get(); reload && isNetworked(g)) reload->setActive(false);
  for (ObjectRef* button : {&watchButton, &keepButton})
    if (Object* o = button->get(); o && isNetworked(g)) o->setActive(false);

  const std::string& scene = g.activeSceneName();
  // The career must be read before any of this battle's writes, because the rewards are worked out
  // against what was stored until now.
  const CareerBefore before =
      readCareer(g.prefs(), convertToInt(scene), campaignOfScene(scene), playersOwnMap ? scene : std::string());
  Random& random = g.random();
  const BattleOutcome outcome = outcomeOf(g);
  const BattleRewards rewards = battleRewards(outcome, before, _saveProgress,
                                              [&random](int32_t from, int32_t to) { return random.range(from, to); });
  setText(battleDuration, durationText(rewards.duration));
  setText(unitDestroyedText, std::to_string(outcome.statistics.unitDestroyed));
  setText(unitLostText, std::to_string(outcome.statistics.unitLost));
  setText(baseConqueredText, std::to_string(outcome.statistics.baseCaptured));
  setText(baseLostText, std::to_string(outcome.statistics.baseLost));
  setText(successfullRetreatText, std::to_string(outcome.statistics.successfullRetreat));
  experienceGained = rewards.experience;
  moneyCollected = rewards.gold;
  if (rewards.won)
    showVictory(rewards, _saveProgress);
  else
    showDefeat();
  // Without saving, the statistics above are already on the panel, while the rank, its icon and
  // the career total keep what they showed.
  if (!_saveProgress) co_return;

  // From the record to the career totals, the battle's keys land together (or, should the
  // game stop halfway, not at all) and survive a power cut once committed.
  PrefBatch save(g.prefs());
  writePrefs(g.prefs(), rewards.levelWrites);
  savingTail(rewards);
  save.commit();
}

void winPlane::showVictory(const BattleRewards& rewards, bool saved) {
  setText(winLoseText, "You Win");
  if (!saved) return;  // the experience and gold texts keep what they showed
  const std::string& scene = game().activeSceneName();
  if (scene.find("One") != std::string::npos) game().log("currentCampaignID is: 1");
  if (scene.find("Two") != std::string::npos) game().log("currentCampaignID is: 2");
  if (rewards.goldBadge) {
    glm::vec3 badgePlace{0.0f};
    glm::quat badgeTurn{1.0f, 0.0f, 0.0f, 0.0f};
    if (Object* badge = goldBadge.get()) {
      badgePlace = badge->localPosition();
      badgeTurn = badge->localRotation();
    }
    // The badge starts at the panel's own x and z scale and shrinks from there; the place and turn
    // passed along are not used by the animation.
    startStep(animateGoldBadge(badgePlace, badgeTurn, object().localScale()));
  }
  setText(experienceGainedText, std::to_string(experienceGained));
  setText(moneyCollectedText, goldText(moneyCollected));
}

void winPlane::showDefeat() {
  setText(winLoseText, "You Have Been Defeated !!");
  // The replay button takes the next button's place: (6.145, 0, -4.35) on the wide panel.
  Object* next = nextButton.get();
  if (next) next->setActive(false);
  // The place is taken from the next button itself, so it fits the current arrangement; the fixed
  // place serves a panel that has no next button.
  if (Object* reload = reloadButton.get()) reload->setLocalPosition(next ? next->localPosition() : kDefeatReplayPlace);
  setText(experienceGainedText, std::to_string(experienceGained));
  setText(moneyCollectedText, goldText(moneyCollected));
}

void winPlane::savingTail(const BattleRewards& rewards) {
  Game& g = game();
  PrefStore& prefs = g.prefs();
  setText(experienceIntText, std::to_string(rewards.careerExperience));
  // Has to run before the two reads below, which take the title and index it has just stored. For
  // a negative total it stores nothing, and they show the earlier rank.
  rankManager::updateRankState(g, rewards.careerExperience);
  setText(currentRankText, prefs.getString("currentRank"));
  const int32_t rank = prefs.getInt("rankIndex");
  if (Object* icon = rankIcon.get()) {
    auto* look = icon->get<Renderer>();
    // An index without a texture leaves the icon as it is, so a short texture list does not cause
    // a read past its end.
    if (look && rank >= 0 && static_cast<size_t>(rank) < rankTextures.size())
      look->material.mainTexture = rankTextures[static_cast<size_t>(rank)];
  }
  writePrefs(prefs, rewards.careerWrites);
}

Step winPlane::animateGoldBadge(glm::vec3 /*_pos*/, glm::quat /*_rot*/, glm::vec3 _scale) {
  Object* badge = goldBadge.get();
  if (!badge) co_return;
  badge->setActive(true);
  float t = 0.0f;
  do {
    t += kBadgeSpeed * game().clock().deltaTime();
    // Looked up again after each wait, since the badge may have gone between frames; the step then
    // ends without touching it.
    badge = goldBadge.get();
    if (!badge) co_return;
    badge->setLocalScale({smoothstep(_scale.x, 0.2f, t), badge->localScale().y, smoothstep(_scale.z, 0.4f, t)});
    glm::vec3 angles = badge->localEulerAngles();
    badge->setLocalEulerAngles({angles.x, smoothstep(330.0f, 180.0f, t), angles.z});
    // The turn eases from 330 down to 180 degrees over 0.8 seconds and passes 200 after about 0.6,
    // near the end of the shrink. animateOnce limits the sound and particles to the first frame at
    // or below that angle.
    if (badge->localEulerAngles().y <= kBurstAngle && !animateOnce) {
      playSfx(boomFx);
      if (particleFx) game().instantiate(particleFx, badge->position(), object().rotation());
      animateOnce = true;
    }
    co_await nextFrame();
  } while (t < 1.0f);
}

Step winPlane::tapManager() {
  Game& g = game();
  const std::optional<glm::vec2> point = tapPoint(g.input(), TapMoment::Release);
  if (!point) co_return;
  ray = g.physics().screenPointToRay(*point);
  hitInfo = g.physics().raycastFromScreen(*point);
  if (!hitInfo) co_return;
  Object& hit = *hitInfo->object;
  const std::string& name = hit.name();
  if (name == "__watchReplay" && !isNetworked(g)) {
    playSfx(tapOpen);
    g.replays().watchLastBattle();
    co_return;
  }
  // A second tap on Keep fails this test, matches no later name and ends without effect.
  if (name == "__keepReplay" && !isNetworked(g) && !keptReplay_) {
    playSfx(tapOpen);
    g.replays().keepLastBattle();
    keptReplay_ = true;
    if (auto* target = hit.get<TapTarget>())
      if (Object* label = target->label.get())
        if (auto* text = label->get<TextMesh>()) text->text = "Kept";
    co_return;
  }
  const bool menu = name == "__nextLevel" || name == "__backToMenu";
  const bool replay = name == "__reloadLevel" && !isNetworked(g);
  if (!menu && !replay) co_return;

  // Set before the wait: update starts no more tap steps from here on, so a second tap cannot
  // request another load.
  loadTapFlag = true;
  hit.setLocalScale(kPressedButtonScale);
  g.shared<LoadingFadeRequest>().canFade = true;
  playSfx(tapOpen);
  // The fade request and the sound come before this wait, which gives them 1.5 seconds before the
  // scene is replaced.
  co_await wait(kLeaveWait);
  g.adverts().showInterstitial();
  if (replay)
    g.loadScene(g.activeSceneName());
  else
    g.loadScene(campaignMenuToLoad);
}

}  // namespace outposts
