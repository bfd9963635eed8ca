/*
 * Runs the battle's pause, its sound switch and the buttons of the HUD. An update first moves the
 * pause page to the state last asked for, then handles a released tap or Escape, and finally
 * passes the sound switch to the listener. Both ways of pausing go through togglePause, which
 * changes time, sound and overlay at once but leaves the page's move to the next mainMenu. Speed,
 * listener and sound flags belong to the game and not to the scene, so awake sets them anew.
 */
#include "results/hudManagaer.h"

#include "battle/SeatPlayers.h"
#include "battle/gameManager.h"
#include "game/GameSpeed.h"
#include "game/PresentationFlags.h"
#include "game/SceneNames.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/TapPick.h"

namespace outposts {

namespace {

constexpr const char* kSoundKey = "soundEnabled";
constexpr float kPausedTimeScale = 0.001f;
constexpr float kShownHolderHeight = 4.0f;
constexpr float kHiddenHolderHeight = -5.0f;
constexpr float kButtonPressWait = 0.0002f;
const glm::vec3 kFinishedPlace{8.88f, 0.0f, 5.14f};

}  // namespace

bool hudManagaer::soundEnable() const { return game().shared<Shared>().soundEnable; }

void hudManagaer::awake() {
  Game& g = game();
  shouldDisplay = false;
  shouldStop = false;
  resetGameSpeed(g);  // every battle starts at 1x
  // The running scale is read after the speed reset, so it is the one for 1x. Setting it also
  // clears the 0.001 scale that a battle left from its pause page would pass on.
  g.clock().setTimeScale(runningTimeScale(g));
  if (Object* plane = pausePlane.get()) plane->setActive(false);
  g.setListener(1.0f, g.listenerPaused());
  const bool on = g.prefs().getInt(kSoundKey) == 1;
  g.shared<Shared>().soundEnable = on;
  g.shared<MusicSoundFlag>().globalSoundPlayFlag = on;
}

void hudManagaer::start() {
  scenePlace_ = object().localPosition();
  placeByScreenShape();
}

// A window resized or a phone turned mid-battle places the HUD as a battle started on that
// screen would: from the scene's place, so that a shape the rule leaves alone gets it back.
void hudManagaer::onScreenChange() { placeByScreenShape(); }

void hudManagaer::placeByScreenShape() {
  const Screen& screen = game().screen();
  if (screen.height <= 0) return;
  const float a = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  glm::vec3 place = scenePlace_;
  // Ratios from 1.5 to 1.78 shift the HUD sideways: 1280x800 (1.6) gives 8.88 - 3.0 * 0.07 = 8.67,
  // and 1920x1080 (about 1.778) gives 0.108 * 3.4 + 8.88, about 9.25. Other shapes, such as 4:3,
  // keep the scene's x.
  if (a > 1.6f && a <= 1.67f)
    place.x = 8.88f;
  else if (a > 1.67f && a <= 1.78f)
    place.x = (a - 1.67f) * 3.4f + 8.88f;
  else if (a >= 1.5f && a <= 1.6f)
    place.x = 8.88f - 3.0f * (1.67f - a);
  object().setLocalPosition(place);
}

void hudManagaer::update() {
  Game& g = game();
  mainMenu();
  // A frame without a tap would start a step that ends at once: most frames have none.
  if (tapPoint(g.input(), TapMoment::Release)) startStep(touchManager());
  if (Object* button = soundButton.get()) {
    if (auto* look = button->get<Renderer>())
      look->material.mainTexture = soundEnable() ? soundBtnTextures[0] : soundBtnTextures[1];
  }
  if (g.input().keyPressed(Key::Escape)) togglePause();
  // During a pause it is the volume of 0 that silences the battle: this line overwrites the
  // listener's paused flag with the sound switch, and keeps whatever volume PauseGame or
  // UnPauseGame set.
  g.setListener(g.listenerVolume(), !soundEnable());
}

void hudManagaer::lateUpdate() {
  // Repeated every frame after the finish, so a placement made by a screen change does not last.
  if (game().shared<gameManager::Shared>().GameIsFinished) object().setLocalPosition(kFinishedPlace);
}

void hudManagaer::PauseGame() {
  Game& g = game();
  // The battle of a network match goes on for the other peers: only this screen pauses.
  if (!isNetworked(g)) g.clock().setTimeScale(kPausedTimeScale);
  g.setListener(0.0f, true);
  if (Object* plane = pausePlane.get()) plane->setActive(true);
  g.adverts().showInterstitial();
  currentPage = Page::PAUSE;
}

void hudManagaer::UnPauseGame() {
  Game& g = game();
  if (!isNetworked(g)) g.clock().setTimeScale(runningTimeScale(g));  // back to the speed chosen
  g.setListener(1.0f, false);
  if (Object* plane = pausePlane.get()) plane->setActive(false);
  currentPage = Page::PLAY;
}

void hudManagaer::togglePause() {
  if (currentPage == Page::PAUSE)
    UnPauseGame();
  else
    PauseGame();
  // shouldStop holds the state mainMenu last applied, and the toggle asks for its opposite: in
  // play both are false, this makes shouldDisplay true, and the next mainMenu raises the holder to
  // 4 and sets shouldStop to match.
  shouldDisplay = !shouldStop;
}

void hudManagaer::mainMenu() {
  if (Object* holder = pauseHolder.get()) {
    glm::vec3 place = holder->localPosition();
    place.y = shouldDisplay ? kShownHolderHeight : kHiddenHolderHeight;
    holder->setLocalPosition(place);
  }
  shouldStop = shouldDisplay;
}

void hudManagaer::touchRecolor(Object& _obj) {
  if (auto* look = _obj.get<Renderer>()) look->material.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
}

Step hudManagaer::touchManager() {
  Game& g = game();
  const std::optional<glm::vec2> point = tapPoint(g.input(), TapMoment::Release);
  if (!point) co_return;
  ray = g.physics().screenPointToRay(*point);
  hitInfo = g.physics().raycastFromScreen(*point);
  if (!hitInfo) co_return;
  Object& hit = *hitInfo->object;
  objectHit = &hit;
  const std::string name = hit.name();

  if (name == "_sound") {
    const bool on = !soundEnable();
    g.shared<Shared>().soundEnable = on;
    g.shared<MusicSoundFlag>().globalSoundPlayFlag = on;
    g.prefs().setInt(kSoundKey, on ? 1 : 0);
    co_return;
  }
  if (name == "speedBtn") {
    nextGameSpeed(g);  // while paused, the battle takes it when it resumes
    co_return;
  }
  if (name == "_resume" || name == "pauseBtn") {
    togglePause();
    co_return;
  }
  // The choice is settled in flags before the wait, so nothing after it reads the hit object. In a
  // network match a replay button leaves all three false and the tap ends here.
  const bool replay = (name == "_replay" || name == "winReply") && !isNetworked(g);
  const bool menu = name == "_menu" || name == "winMenu";
  const bool back = name == "_back";
  if (!replay && !menu && !back) co_return;

  touchRecolor(hit);
  co_await wait(kButtonPressWait);
  g.adverts().showInterstitial();
  if (replay)
    g.loadScene(g.activeSceneName());
  else if (menu)
    g.loadScene(scene::kConquestMenu);
  else
    g.loadScene(backSceneOf(g.prefs()));
}

std::string backSceneOf(PrefStore& prefs) {
  std::string previous = prefs.getString("previousLevel");
  return previous.empty() ? std::string(scene::kConquestLevels) : previous;
}

}  // namespace outposts
