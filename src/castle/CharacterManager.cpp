/*
 * Runs the player's side of a castle battle: gold, the row of unit buttons, placing units, the
 * bomb and the selection box. start() resets the gold, builds the buttons from the unit templates
 * and starts the income step. From then on update() turns a press on the scene into a placed unit,
 * a warning, a bomb drop or the corner of a selection box, depending on the mode flags. Gold,
 * selection mode and the move-order marker lie in the shared CharacterState, which the units also
 * read and write.
 */
#include "castle/CharacterManager.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "castle/CastleUi.h"
#include "castle/Character.h"
#include "castle/Mobile.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLoaded{0.0f, 1.0f, 1.0f, 1.0f};
// Where each pointer picture meets the pointer, from its top-left corner: the arrow's tip,
// the crosshair's middle (so that a selection box starts where its lines cross).
constexpr glm::vec2 kArrowHotSpot{0.0f, 0.0f};
// A hot spot is a fraction of the picture, so a half each way is the middle at any picture size.
constexpr glm::vec2 kCrosshairHotSpot{0.5f, 0.5f};

// The turn that takes direction `from` onto direction `to`.
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  // A vector without length has no direction; dividing by it would give NaN, so the answer is no
  // turn.
  if (lf <= 0.0f || lt <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  from /= lf;
  to /= lt;
  const float d = glm::dot(from, to);
  // For opposite directions both 1 + d and the cross product below go to zero, leaving nothing to
  // normalize. Here a half turn about any axis square to `from` does; when `from` lies along x
  // that cross product vanishes too, and y is tried instead.
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(from, to);
  // 1 + cos and sin times the axis are in the same proportion as the cosine and sine of half the
  // angle, so normalizing gives the turn without trigonometry. For 90 degrees, (1, axis) becomes
  // (0.707, 0.707 axis), a half angle of 45.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// Gives the fewest digits that read back as the same float: 10.0f becomes "10", 2.5f "2.5".
// to_chars writes no end mark, so the string is cut at result.ptr.
std::string shortest(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void setColor(const ObjectRef& holder, Color color) {
  if (UIImage* image = castleUi::element<UIImage>(holder)) image->color = color;
}

}  // namespace

// CastleBot reads its price, damage and lives off the unit buttons, so a change of this wording or
// order has to be matched there.
std::string CharacterManager::buttonText(int32_t price, float damage, float lives) {
  return "Price: " + std::to_string(price) + "\n Damage: " + shortest(damage) + "\n Lives: " + shortest(lives);
}

std::string CharacterManager::statsText(const UnitFigures& unit) {
  std::string name = unit.name;
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + "\nCost: " + std::to_string(unit.price) + " gold\nLives: " + shortest(unit.lives) +
         "\nDamage: " + shortest(unit.damage) + " a second\nReach: " + shortest(unit.reach) + " m\nSpeed: " +
         shortest(unit.speed) + " m/s";
}

bool CharacterManager::touchScheme() const { return game().find("Mobile") != nullptr; }

// A press places a unit only outside selection mode and bomb placing; the deploy flag counts only
// where the touch controls exist. update() and showZone() share this test, so the zone shows when
// a press could place something.
bool CharacterManager::deploying() const {
  return !game().shared<Shared>().selectionMode && !isPlacingBomb &&
         (!touchScheme() || game().shared<MobileState>().deployMode);
}

void CharacterManager::showZone() {
  Object* zone = zoneLook.get();
  if (!zone) return;
  const ManagerState& battle = game().shared<ManagerState>();
  const bool show = deploying() && !battle.gameOver && !battle.victory && !castleUi::showing(battle.StartMenu);
  if (zone->activeSelf() != show) zone->setActive(show);
}

// The first touch goes before the mouse; the mouse position serves only while no finger is down.
glm::vec2 CharacterManager::pointer() const {
  const Input& input = game().input();
  return input.touchCount() > 0 ? input.touch(0).position : input.mousePosition();
}

bool CharacterManager::pressed() const {
  const Input& input = game().input();
  if (input.mouseDown(MouseButton::Primary)) return true;
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Began) return true;
  return false;
}

bool CharacterManager::released() const {
  const Input& input = game().input();
  if (input.mouseUp(MouseButton::Primary)) return true;
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return true;
  return false;
}

void CharacterManager::awake() {
  Game& g = game();
  characterParent = ObjectRef(&g.createObject("Characters"));
  selectButton = ObjectRef(g.find("Character selection button"));
  // Found before it is hidden and kept in the shared state, from where a unit moves and shows it
  // when it takes a move order.
  shared().target = ObjectRef(g.find("target"));
  castleUi::show(shared().target, false);
}

void CharacterManager::start() {
  Game& g = game();
  showPointer(cursorTexture, kArrowHotSpot);
  characterList = ObjectRef(g.find("Character buttons"));
  // Needs characterList from the line above: without a list or a button template no buttons are
  // made.
  buildButtons();
  shared().gold = shared().startGold;
  // Reset together with the gold so that gold stays startGold + goldEarned - goldSpent: 500 to
  // start, 50 earned and 100 spent leave 450. Placing, AddGold() and Character::die() each change
  // both sides of that sum.
  shared().unitsPlaced = shared().goldSpent = shared().goldEarned = 0;
  goldText = ObjectRef(g.find("gold text"));
  addedGoldText = ObjectRef(g.find("added gold text"));
  goldWarning = ObjectRef(g.find("gold warning"));
  placementWarning = ObjectRef(g.find("placement warning"));
  zoneLook = ObjectRef(g.find("Placement zone"));
  castleUi::show(addedGoldText, false);
  castleUi::show(goldWarning, false);
  castleUi::show(placementWarning, false);
  castleUi::show(zoneLook, false);
  startStep(income());
  bombLoadingBar = ObjectRef(g.find("Loading bar"));
  bombButton = ObjectRef(g.find("Bomb button"));
  bombRange = ObjectRef(g.find("Bomb range"));
  castleUi::show(bombRange, false);
  isPlacingBomb = false;
}

void CharacterManager::buildButtons() {
  Game& g = game();
  Object* list = characterList.get();
  if (!list || !button) return;
  // The unit templates are copied under a switched-off holder to read their statistics:
  // nothing of the copy wakes, runs or is found by tag, and it goes at the end of the frame.
  Object& scratch = g.createObject("unit statistics");
  scratch.setActive(false);
  for (size_t i = 0; i < troops.size(); ++i) {
    Troop& troop = troops[i];
    Object& b = g.instantiate(button, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), list);
    if (UIOutline* outline = b.getInChildren<UIOutline>()) {
      outline->effectColor = buttonHighlight;
      outline->setEnabled(i == 0 && highlightSelectedButton);
    }
    if (UIImage* image = b.get<UIImage>()) image->sprite = troop.buttonImage;
    // A row from the template's place: each button one width and a gap right of the last.
    for (const auto& component : b.components())
      if (auto* rect = dynamic_cast<UIRect*>(component.get()))
        rect->anchoredPosition.x += static_cast<float>(i) * (rect->sizeDelta.x + kButtonGap);
    // The name is the entry's index in troops, and the listener below turns it back into a number
    // with std::stoi, which throws on other text: do not rename these buttons.
    b.setName(std::to_string(i));
    if (UIButton* ui = b.getInChildren<UIButton>()) {
      // Holds an ObjectRef rather than the object itself, so a press after the button has gone
      // finds nothing and selects nothing.
      ui->addListener([this, self = ObjectRef(&b)] {
        if (Object* o = self.get()) selectUnit(std::stoi(o->name()));
      });
    }
    UnitFigures figures{troop.deployableTroops.name, troop.troopCosts};
    if (troop.deployableTroops) {
      Object& copy = g.instantiate(troop.deployableTroops, glm::vec3(0.0f),
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &scratch);
      if (const Character* c = copy.getInChildren<Character>()) {
        figures.damage = c->damage;
        figures.lives = c->lives;
      }
      if (const NavAgent* agent = copy.getInChildren<NavAgent>()) {
        // A unit hits an opposing unit once it is within its agent's stopping distance, so that
        // distance is its reach.
        figures.reach = agent->stoppingDistance;
        figures.speed = agent->speed;
      }
    }
    // Takes the first text under the button, depth first, so the label has to come before "Stats"
    // among the children; otherwise the stats text would overwrite it.
    castleUi::setText(castleUi::childElement<UIText>(ObjectRef(&b)),
                      buttonText(troop.troopCosts, figures.damage, figures.lives));
    if (Object* stats = b.findChild("Stats")) castleUi::setText(stats->getInChildren<UIText>(), statsText(figures));
    troop.button = ObjectRef(&b);
  }
  g.remove(scratch);
}

// Moves the highlight by clearing it on every entry and then lighting one. An index out of range
// lights none and is still stored; update() then treats it as no unit chosen.
void CharacterManager::selectUnit(int unit) {
  if (highlightSelectedButton) {
    for (const Troop& troop : troops)
      if (UIOutline* outline = castleUi::element<UIOutline>(troop.button)) outline->setEnabled(false);
    // The element just pressed is the chosen entry's own button.
    if (unit >= 0 && static_cast<size_t>(unit) < troops.size())
      if (UIOutline* outline = castleUi::element<UIOutline>(troops[static_cast<size_t>(unit)].button))
        outline->setEnabled(true);
  }
  selectedUnit = unit;
}

void CharacterManager::update() {
  Game& g = game();
  Shared& s = shared();
  const float dt = g.clock().deltaTime();

  // 1. Bomb loading.
  UIButton* bomb = castleUi::element<UIButton>(bombButton);
  // The clamp comes one frame after the bar fills: from 0.99 a step of 0.02 gives 1.01 with the
  // button still locked, and the next frame sets 1 and unlocks it.
  if (bombProgress < 1.0f) {
    bombProgress += dt * bombLoadingSpeed;
    setColor(bombLoadingBar, kRed);
    if (bomb) bomb->interactable = false;
  } else {
    bombProgress = 1.0f;
    setColor(bombLoadingBar, kLoaded);
    if (bomb) bomb->interactable = true;
  }
  if (UIImage* bar = castleUi::element<UIImage>(bombLoadingBar)) bar->fillAmount = bombProgress;

  // 2. Gold.
  castleUi::setText(castleUi::element<UIText>(goldText), std::to_string(s.gold));

  // 3. A press on the scene.
  const glm::vec2 point = pointer();
  const bool press = pressed();
  // What lies under the pointer matters only to a press and to the bomb's range marker; the
  // ray crosses every unit's collider, so a frame with neither casts none.
  const bool aims = press || isPlacingBomb;
  const std::optional<RaycastHit> hit = aims ? g.physics().raycastFromScreen(point) : std::nullopt;
  const bool overUi = aims && g.ui().pointerOverElement(point);
  const Troop* chosen = selectedUnit >= 0 && static_cast<size_t>(selectedUnit) < troops.size()
                            ? &troops[static_cast<size_t>(selectedUnit)]
                            : nullptr;
  if (hit && press) {
    // With no unit chosen the price is 0, so an ordinary purse raises no gold warning.
    const int32_t price = chosen ? chosen->troopCosts : 0;
    const bool onGround = hit->object->tag() == "Battle ground";
    if (s.gold < price && !overUi) startStep(goldWarningStep());
    // Gold equal to the price is enough, so the purse never goes below zero here. deploying() is
    // read before the bomb is handled, so the press that drops a bomb does not place a unit as
    // well.
    const bool placing = onGround && !overUi && chosen && s.gold >= price && deploying();
    // The zone is checked last, so its warning comes only for a press that would otherwise have
    // placed a unit.
    if (placing && !placementZone.contains(hit->point)) {
      startStep(placementWarningStep());
    } else if (placing) {
      if (chosen->deployableTroops)
        g.instantiate(chosen->deployableTroops, hit->point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                      characterParent.get());
      // Turns the effect's z axis onto the surface normal, so that it stands out from a slope as
      // from level ground.
      if (newUnitEffect)
        g.instantiate(newUnitEffect, hit->point, fromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), hit->normal));
      s.gold -= price;
      s.goldSpent += price;
      s.unitsPlaced += 1;
    }
    // A press in the frame that armed the bomb is the arming click's own: the bomb waits.
    const bool armingPress = bombArmedFrame == g.clock().frameCount();
    if (isPlacingBomb && !overUi && !armingPress) {
      // The bomb needs no battle ground: it lands on whatever the ray hit. Dropping it clears
      // isPlacingBomb, which also keeps the marker step below from showing the range again in this
      // frame.
      dropBomb(hit->point);
    } else if (onGround && isPlacingBomb && overUi && !armingPress) {
      // A press on the interface with the battle ground behind it calls the bomb off; its load is
      // kept.
      stopPlacingBomb();
    }
  }

  // Comes after the press so that a bomb dropped or called off brings the zone back in the same
  // frame. A switch of selection mode by Space comes later and shows in the next one.
  showZone();

  // 4. The bomb's range marker.
  if (hit && isPlacingBomb && !overUi) {
    if (Object* marker = bombRange.get()) {
      // Takes only x and z from the hit; the height is fixed, so the marker does not rise and fall
      // with what it passes over.
      marker->setPosition({hit->point.x, kRangeMarkerHeight, hit->point.z});
      if (Light* light = marker->get<Light>()) light->spotAngle = BombRange;
      marker->setActive(true);
    }
  }

  // 5, 6. The selection box.
  if (press && s.selectionMode && !isPlacingBomb &&
      (!touchScheme() || !g.shared<MobileState>().selectionModeMove)) {
    mouseDownPos = point;
    visible = true;
    isDown = true;
  }
  if (isDown) {
    mouseLastPos = point;
    // The last corner is stored before this test, so the box ends where the pointer let go.
    if (released()) {
      visible = false;
      isDown = false;
    }
  }

  // 7, 8, 9.
  g.findAllWithTag("Knight", knights);
  // Works on the list of knights refreshed just above, and repeats in each frame while the key is
  // held.
  if (g.input().keyHeld(Key::X)) clearSelection();
  if (g.input().keyPressed(Key::Space)) selectCharacters();
}

void CharacterManager::dropBomb(glm::vec3 point) {
  Game& g = game();
  if (bombExplosion) g.instantiate(bombExplosion, point);
  bombProgress = 0.0f;
  stopPlacingBomb();
  // BombRange is a diameter: a range of 10 kills up to 5 away, measured in all three axes, and
  // exactly 5 still counts.
  const float reach = BombRange * 0.5f;
  // Sets lives to 0 instead of removing the enemy, so each one dies in its own update, where
  // Character::die() pays the bounty and counts the kill.
  for (Object* enemy : g.findAllWithTag("Enemy"))
    if (glm::distance(enemy->position(), point) <= reach)
      if (Character* c = enemy->getInChildren<Character>()) c->lives = 0.0f;
}

void CharacterManager::stopPlacingBomb() {
  isPlacingBomb = false;
  castleUi::show(bombRange, false);
}

void CharacterManager::onGUI() {
  if (!visible) return;
  Game& g = game();
  const auto h = static_cast<float>(g.screen().height);
  // Pointer positions count y upwards from the bottom, the GUI downwards from the top. On a screen
  // 600 high, a drag from (100, 500) to (300, 200) gives a box at (100, 100), 200 wide and 300
  // high. Taking the smaller and larger values lets the drag run in any direction.
  const GuiRect box{std::min(mouseDownPos.x, mouseLastPos.x), h - std::max(mouseDownPos.y, mouseLastPos.y),
                    std::abs(mouseDownPos.x - mouseLastPos.x), std::abs(mouseDownPos.y - mouseLastPos.y)};
  g.gui().box(box, "", rectangleStyle);
  // The box only adds to the selection.
  for (Object* knight : knights) {
    const std::optional<glm::vec2> screen = g.physics().worldToScreenPoint(knight->position());
    // A knight's screen point needs the same flip before the test; one without a screen point is
    // passed over.
    if (!screen || !box.contains({screen->x, h - screen->y})) continue;
    if (Character* c = knight->getInChildren<Character>()) c->selected = true;
  }
}

void CharacterManager::clearSelection() {
  for (Object* knight : knights)
    if (Character* c = knight->getInChildren<Character>()) c->selected = false;
}

void CharacterManager::selectCharacters() {
  Game& g = game();
  Shared& s = shared();
  // Searched anew because clearSelection() below goes through this list, and the call need not
  // come from update().
  g.findAllWithTag("Knight", knights);
  s.selectionMode = !s.selectionMode;
  Object* mobile = g.find("Mobile");
  if (s.selectionMode) {
    setColor(selectButton, kRed);
    showPointer(cursorTexture1, kCrosshairHotSpot);
    if (mobile) {
      MobileState& m = g.shared<MobileState>();
      // Deploy mode has to go off, or touches would count for both modes. The touch controls
      // switch it themselves when they are there; otherwise the flag is set directly.
      if (m.deployMode) {
        if (Mobile* touch = mobile->get<Mobile>())
          touch->toggleDeployMode();
        else
          m.deployMode = false;
      }
      m.camEnabled = false;
    }
  } else {
    setColor(selectButton, kWhite);
    showPointer(cursorTexture, kArrowHotSpot);
    clearSelection();
    // The move orders end with the mode as well: a unit still on its way sees selectionMode off in
    // its next update and goes back to fighting.
    castleUi::show(s.target, false);
    if (mobile) g.shared<MobileState>().camEnabled = true;
  }
}

void CharacterManager::showPointer(const std::string& picture, glm::vec2 hotSpot) {
  pointerPicture = picture;
  game().ui().setPointerPicture(PointerPicture{picture, hotSpot}, object());
}

// Does not check the load itself: update() keeps the bomb button from being pressed until it is
// full.
void CharacterManager::placeBomb() {
  isPlacingBomb = true;
  bombArmedFrame = game().clock().frameCount();
}

void CharacterManager::AddGold() {
  shared().gold += kIncome;
  shared().goldEarned += kIncome;
  startStep(addedGoldStep());
}

// The endless loop does not block the game, since each wait hands control back until its time is
// up.
Step CharacterManager::income() {
  co_await wait(kFirstIncome);
  for (;;) {
    AddGold();
    co_await wait(kIncomePeriod);
  }
}

Step CharacterManager::addedGoldStep() {
  castleUi::show(addedGoldText, true);
  co_await wait(kAddedGoldSeconds);
  castleUi::show(addedGoldText, false);
}

Step CharacterManager::placementWarningStep() {
  // The visible text is the lock: presses during a warning start no second step and do not
  // lengthen the first. If a warning lasted 2 seconds, presses at 0 and 1.5 would still end it at
  // 2.
  if (castleUi::showing(placementWarning)) co_return;
  castleUi::show(placementWarning, true);
  co_await wait(kWarningSeconds);
  castleUi::show(placementWarning, false);
}

Step CharacterManager::goldWarningStep() {
  // Guarded by its own text, so this warning and the placement one can show at the same time.
  if (castleUi::showing(goldWarning)) co_return;
  castleUi::show(goldWarning, true);
  co_await wait(kWarningSeconds);
  castleUi::show(goldWarning, false);
}

}  // namespace outposts
