/*
 * Drives one battle: start() binds the panels by name, stops the clock and records the castles'
 * opening strengths, and update() then measures, displays and judges the battle in a fixed order.
 * The button handlers mostly set a flag or the time scale and leave the rest to the next update().
 * The outcome flags, the kill count and the start panel sit in the shared state, where other
 * battle components can reach them, while strengths, battle time and fade belong to this object.
 */
#include "castle/Manager.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "castle/Castle.h"
#include "castle/CastleUi.h"
#include "castle/Character.h"
#include "game/GameSpeed.h"
#include "game/SceneNames.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace outposts {

namespace {

ObjectRef byName(Game& game, const char* name) { return ObjectRef(game.find(name)); }

// Adds up only castles that still have lives, so damage past zero on one cannot eat into another:
// 50 and -20 give 50, not 30. No castle with the tag gives 0, which update() treats as a fallen
// side.
float strengthOf(Game& game, const char* tag, std::vector<Object*>& parts) {
  float sum = 0.0f;
  game.findAllWithTag(tag, parts);
  for (Object* part : parts)
    if (const Castle* c = part->get<Castle>(); c && c->lives > 0.0f) sum += c->lives;
  return sum;
}

// The test on start avoids a division by zero when a side began without castles; 150 left of 200
// fills 0.75 of the bar.
float fillOf(float strength, float start) { return start > 0.0f ? strength / start : 0.0f; }

}  // namespace

Manager::Shared& Manager::shared() { return game().shared<Shared>(); }

std::string Manager::missionText(bool _destroyCastle, int32_t _killEnemies, int32_t _timeSeconds) {
  if (_destroyCastle) return "Destroy castle of the opponent";
  const std::string kill = std::to_string(_killEnemies);
  const std::string hold = std::to_string(_timeSeconds);
  if (_killEnemies <= 0 && _timeSeconds <= 0) return "No mission";
  if (_killEnemies <= 0) return "Battle at least " + hold + " seconds.";
  if (_timeSeconds <= 0) return "Kill " + kill + " enemies.";
  return "- Kill " + kill + " enemies. \n- Battle at least " + hold + " seconds.";
}

// A fallen castle wins at once; otherwise the counts decide, and when both are set both must hold.
// The tests for above 0 matter because killsMet is already true for a target of 0. The time must
// be passed, not just reached: with 60 seconds set, exactly 60.0 is not yet a win.
bool Manager::missionWon(bool _destroyCastle, int32_t _killEnemies, int32_t _timeSeconds,
                         float _enemyCastleStrength, int32_t _enemiesKilled, float _time) {
  const bool timeOver = _time > static_cast<float>(_timeSeconds);
  const bool killsMet = _enemiesKilled >= _killEnemies;
  if (_destroyCastle && _enemyCastleStrength <= 0.0f) return true;
  if (_killEnemies > 0 && _timeSeconds > 0) return killsMet && timeOver;
  if (_timeSeconds > 0) return timeOver;
  if (_killEnemies > 0) return killsMet;
  return false;
}

// Compares whole names, so "scene10" gives 10 while "scene01" and "scene11" give 0.
int Manager::savedLevelNumber(const std::string& _sceneName) {
  for (int n = 1; n <= 10; ++n)
    if (_sceneName == "scene" + std::to_string(n)) return n;
  return 0;
}

void Manager::start() {
  Game& g = game();
  Shared& s = shared();
  characterButtons = byName(g, "Character panel");
  showHideUnitsButton = byName(g, "Show/hide units");
  showHideMinimapButton = byName(g, "Show/hide minimap");
  unitsLabel = byName(g, "Amount of units label");
  playerCastleStrengthText = byName(g, "Player castle strength text");
  enemyCastleStrengthText = byName(g, "Enemy castle strength text");
  playerCastleStrengthBar = byName(g, "Player castle strength bar");
  enemyCastleStrengthBar = byName(g, "Enemy castle strength bar");
  s.StartMenu = byName(g, "Start panel");
  GameOverMenu = byName(g, "Game over panel");
  VictoryMenu = byName(g, "Victory panel");
  GamePanel = byName(g, "Game panel");
  missionPanel = byName(g, "Mission");

  // Time stands still until startGame() sets the running scale, so nothing is counted as battle
  // behind the start panel.
  g.clock().setTimeScale(0.0f);
  resetGameSpeed(g);  // every battle starts at 1x

  castleUi::show(s.StartMenu, true);
  castleUi::show(GameOverMenu, false);
  castleUi::show(VictoryMenu, false);
  castleUi::show(GamePanel, false);

  // These values outlive a battle; a gameOver left over from the last one would open the defeat
  // panel on the first update().
  s.gameOver = false;
  s.victory = false;
  s.enemiesKilled = 0;

  // The fade starts from the picture's own alpha. Without a picture, alpha keeps its earlier value
  // and still counts down, so the game panel follows all the same.
  if (Object* panel = s.StartMenu.get())
    if (const UIImage* picture = panel->get<UIImage>()) alpha = picture->color.a;

  // Must run before the two copies below, which become the full mark of the strength bars.
  GetCastleStrength();
  playerCastleStrengthStart = playerCastleStrength;
  enemyCastleStrengthStart = enemyCastleStrength;

  if (Object* panel = missionPanel.get()) {
    if (Object* textObject = panel->findChild("Mission text"))
      castleUi::setText(textObject->get<UIText>(), missionText(destroyCastle, killEnemies, timeSeconds));
    panel->setActive(false);
  }

  time = 0.0f;
}

// Both searches share found_, the second replacing the first's results; only the sums are kept.
void Manager::GetCastleStrength() {
  enemyCastleStrength = strengthOf(game(), "Enemy Castle", found_);
  playerCastleStrength = strengthOf(game(), "Player Castle", found_);
}

void Manager::update() {
  Game& g = game();
  Shared& s = shared();

  // 1, 2: the castle strengths and their displays.
  GetCastleStrength();
  // The fraction is cut off, not rounded: 99.7 shows as 99, and a castle at 0.4 shows 0 though it
  // still stands.
  castleUi::setText(castleUi::element<UIText>(playerCastleStrengthText),
                    std::to_string(static_cast<int64_t>(std::trunc(playerCastleStrength))));
  castleUi::setText(castleUi::element<UIText>(enemyCastleStrengthText),
                    std::to_string(static_cast<int64_t>(std::trunc(enemyCastleStrength))));
  if (UIImage* bar = castleUi::element<UIImage>(enemyCastleStrengthBar))
    bar->fillAmount = fillOf(enemyCastleStrength, enemyCastleStrengthStart);
  if (UIImage* bar = castleUi::element<UIImage>(playerCastleStrengthBar))
    bar->fillAmount = fillOf(playerCastleStrength, playerCastleStrengthStart);

  // 3: battle time.
  time += g.clock().deltaTime();

  // 4, 5: defeat, then victory; both may hold in one frame.
  if (playerCastleStrength <= 0.0f) {
    g.clock().setTimeScale(0.0f);
    s.gameOver = true;
  }
  if (missionWon(destroyCastle, killEnemies, timeSeconds, enemyCastleStrength, s.enemiesKilled, time)) {
    g.clock().setTimeScale(0.0f);
    s.victory = true;
  }

  // 6, 7: the end panels, once each.
  if (s.gameOver && !castleUi::showing(GameOverMenu)) {
    // gameOver stays set, but once the panel shows, the test above fails, so the advert is asked
    // for once. The victory branch works the same way.
    castleUi::show(GamePanel, false);
    castleUi::show(GameOverMenu, true);
    g.adverts().showInterstitial();
  }
  if (s.victory && !castleUi::showing(VictoryMenu)) {
    castleUi::show(GamePanel, false);
    castleUi::show(VictoryMenu, true);
    currentLevel = g.activeSceneName();
    // Only the ten numbered scenes record a win: "scene3" sets "SavedLevel3" to 1, other scenes
    // store nothing.
    if (int n = savedLevelNumber(currentLevel); n > 0) {
      PrefBatch save(g.prefs());  // a won level stays won through a power cut
      g.prefs().setInt("SavedLevel" + std::to_string(n), 1);
      save.commit();
    }
    g.adverts().showInterstitial();
  }

  // 8: the start panel's fade, then the game panel.
  if (fading && alpha > 0.0f) {
    // From alpha 1 at fadespeed 1 the fade takes about one second of game time. The frame that
    // brings alpha to 0 or below only updates the picture; the panels change over on the next one.
    alpha -= g.clock().deltaTime() * fadespeed;
    if (Object* panel = s.StartMenu.get())
      if (UIImage* picture = panel->get<UIImage>()) picture->color.a = alpha;
  } else if (alpha <= 0.0f) {
    fading = false;
    castleUi::show(s.StartMenu, false);
    castleUi::show(GamePanel, true);
  }

  // 9: the minimap.
  castleUi::show(Minimap, minimapVisible());

  // 10: the unit count.
  g.findAllWithTag("Enemy", found_);
  // The count has to be taken before the next search refills found_. After that search the list
  // holds the knights, which the loop below relies on.
  const size_t enemies = found_.size();
  g.findAllWithTag("Knight", found_);
  const size_t knights = found_.size();
  int selected = 0;
  for (Object* knight : found_)
    if (const Character* c = knight->getInChildren<Character>(); c && c->selected) ++selected;
  castleUi::setText(castleUi::childElement<UIText>(unitsLabel),
                    "Player Units: " + std::to_string(knights) + "  |  Enemy Units: " +
                        std::to_string(enemies) + "  |  Selected Units: " + std::to_string(selected));
}

// Asked by both update() and onGUI(), so the minimap's view and its frame appear and vanish by the
// same rule.
bool Manager::minimapVisible() {
  Shared& s = shared();
  return showMinimap && !castleUi::showing(s.StartMenu) &&
         !castleUi::showing(game().shared<SettingsMenuState>().settingsMenu) &&
         !castleUi::showing(GameOverMenu) && !castleUi::showing(VictoryMenu);
}

void Manager::onGUI() {
  if (!minimapVisible()) return;
  const auto w = static_cast<float>(game().screen().width);
  const auto h = static_cast<float>(game().screen().height);
  // Offset and size add up to the whole screen on both axes, so the box ends at its far edges: at
  // 1000 x 500 it starts at 795, 345 and measures 205 x 155.
  game().gui().box(GuiRect{0.795f * w, 0.69f * h, 0.205f * w, 0.31f * h}, "", minimap);
}

void Manager::playSfx(const std::string& _sfx) {
  AudioSource* source = object().get<AudioSource>();
  if (!source) return;
  source->clip = _sfx;
  if (!source->isPlaying()) source->play();
}

// The children go at once, leaving the panel's own picture to fade. The clock must run again here
// because the fade in update() advances by deltaTime.
void Manager::startGame() {
  playSfx(menuTapSfx);
  if (Object* panel = shared().StartMenu.get())
    for (Object* child : panel->children()) child->setActive(false);
  game().clock().setTimeScale(runningTimeScale(game()));
  fading = true;
}

void Manager::openMissionPanel() {
  playSfx(menuTapSfx);
  castleUi::show(missionPanel, true);
}

void Manager::endGame() {
  playSfx(menuTapSfx);
  game().adverts().showInterstitial();
  game().loadScene(scene::kMenu);
}

void Manager::camrotate() {
  if (Object* camera = castleUi::mainCameraObject(game()))
    camera->setLocalRotation(camera->localRotation() *
                             glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Only raises the flag; the next update() opens the defeat panel just as for a lost castle.
void Manager::surrender() {
  game().clock().setTimeScale(0.0f);
  shared().gameOver = true;
}

void Manager::showHideUnits() {
  Object* panel = characterButtons.get();
  if (!panel) return;
  panel->setActive(!panel->activeSelf());
  castleUi::setText(castleUi::childElement<UIText>(showHideUnitsButton), panel->activeSelf() ? "-" : "+");
}

// Flips the player's wish only; minimapVisible() may still keep the map hidden behind a panel.
void Manager::showHideMinimap() {
  showMinimap = !showMinimap;
  castleUi::setText(castleUi::childElement<UIText>(showHideMinimapButton), showMinimap ? "-" : "+");
}

}  // namespace outposts
