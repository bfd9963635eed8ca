// CharacterManager: the player's side of the castle battle's economy and command, on the
// "Manager" object beside Manager — the roster of units to buy and its row of buttons, the
// gold (start, income, prices; the units pay their bounties into it), placing a bought
// unit where the player presses on the battle ground (inside the placement zone, which it
// shows while a press would place one), the bomb with its loading bar and
// range marker, and the selection box that marks the player's units for move orders.
//
// Its process-wide values are game.shared<CharacterManager::Shared>(). The touch scheme is
// on whenever the scene holds an object named "Mobile" (see Mobile.h). A press is the
// primary mouse button going down or, failing that, a touch beginning; the pointer is the
// first touch while there is one, else the mouse.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "castle/CastleState.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Step.h"

namespace outposts {

// The ground where the player may place units: a rectangle across x and z, the whole
// battle ground unless a level narrows it. Its edges belong to it.
struct PlacementZone {
  glm::vec2 min{-std::numeric_limits<float>::infinity()};  // (x, z)
  glm::vec2 max{std::numeric_limits<float>::infinity()};
  bool contains(glm::vec3 point) const {
    return point.x >= min.x && point.x <= max.x && point.z >= min.y && point.z <= max.y;
  }
};

// One buyable unit of the roster.
struct Troop {
  Prefab deployableTroops;  // the unit; it or a child carries Character
  int32_t troopCosts = 0;   // price in gold
  std::string buttonImage;  // picture of its button
  ObjectRef button;         // the button built for it
};

class CharacterManager : public Component {
 public:
  using Shared = CharacterState;

  static constexpr int32_t kIncome = 100;           // gold per AddGold
  static constexpr float kFirstIncome = 1.0f;       // seconds after the start
  static constexpr float kIncomePeriod = 5.0f;      // seconds between incomes
  static constexpr float kAddedGoldSeconds = 0.7f;  // the added-gold text shows this long
  static constexpr float kWarningSeconds = 2.0f;    // the gold warning shows this long
  static constexpr float kRangeMarkerHeight = 75.0f;
  static constexpr float kButtonGap = 10.0f;        // pixels between unit buttons in the row

  // --- Scene settings ---
  std::vector<Troop> troops;  // in button order
  Prefab button;              // one unit button: a UIButton with a UIImage, UIOutline, child UIText;
                              // its place is the first button's, the others follow to the right
  bool highlightSelectedButton = true;
  Color buttonHighlight{1.0f, 1.0f, 0.0f, 1.0f};
  Prefab newUnitEffect;
  std::string cursorTexture = "ui/pointer";     // hot spot at its top-left corner
  std::string cursorTexture1 = "ui/crosshair";  // hot spot in its middle
  GuiStyle rectangleStyle;
  float bombLoadingSpeed = 0.1f;  // full loads per second
  float BombRange = 20.0f;        // diameter, world units; the marker's spot angle
  Prefab bombExplosion;
  // Where a press places a unit; a press on the battle ground outside it places nothing
  // and shows "placement warning" for kWarningSeconds. The ground object "Placement zone"
  // shows it while a press would place the chosen unit.
  PlacementZone placementZone;

  // --- State (read by tests; written only here) ---
  int selectedUnit = 0;
  float bombProgress = 0.0f;
  bool isPlacingBomb = false;
  // The frame in which placeBomb() last ran. Interface clicks run before update(), so a
  // click whose press and release fall in one frame arms the bomb before update() sees
  // that press: the press belongs to the arming click and neither drops nor cancels it.
  uint64_t bombArmedFrame = 0;
  bool visible = false;
  bool isDown = false;
  glm::vec2 mouseDownPos{0.0f};
  glm::vec2 mouseLastPos{0.0f};
  std::vector<Object*> knights;  // this frame's "Knight" units
  std::string pointerPicture;    // the pointer picture now asked for (also handed to UISystem)
  ObjectRef characterParent;     // "Characters", made at creation
  ObjectRef selectButton;        // "Character selection button"
  ObjectRef characterList;       // "Character buttons"
  ObjectRef goldText;            // "gold text"
  ObjectRef addedGoldText;       // "added gold text"
  ObjectRef goldWarning;         // "gold warning"
  ObjectRef placementWarning;    // "placement warning"
  ObjectRef zoneLook;            // "Placement zone"
  ObjectRef bombLoadingBar;      // "Loading bar"
  ObjectRef bombButton;          // "Bomb button"
  ObjectRef bombRange;           // "Bomb range", a spot light

  void awake() override;
  void start() override;
  void update() override;
  void onGUI() override;

  void selectUnit(int unit);
  void selectCharacters();
  void placeBomb();
  void AddGold();

  Step goldWarningStep();
  Step placementWarningStep();
  Step addedGoldStep();
  Step income();

  // The child text of a unit button.
  static std::string buttonText(int32_t price, float damage, float lives);
  // What a unit button's statistics panel (its child "Stats") says about the unit: its name
  // (the template's), then its price, lives, damage a second, hitting reach and speed.
  struct UnitFigures {
    std::string name;
    int32_t price = 0;
    float lives = 0.0f, damage = 0.0f, reach = 0.0f, speed = 0.0f;
  };
  static std::string statsText(const UnitFigures& unit);

 private:
  Shared& shared() { return game().shared<Shared>(); }
  void buildButtons();
  void dropBomb(glm::vec3 point);
  void stopPlacingBomb();
  bool touchScheme() const;
  // A press on the battle ground would place the chosen unit (gold and zone aside): not
  // selecting, no bomb pending, and in the touch scheme deploy mode on.
  bool deploying() const;
  // Shows "Placement zone" while deploying in a battle under way.
  void showZone();
  glm::vec2 pointer() const;
  bool pressed() const;
  bool released() const;
  void clearSelection();
  // Asks the interface for a pointer picture while this battle lasts.
  void showPointer(const std::string& picture, glm::vec2 hotSpot);
};

}  // namespace outposts
