// troopMover: a troop column on the march — launched by a base or a commander, it waits,
// then walks its route waypoint by waypoint (or flies straight), turns its sprite toward
// its heading, and on arrival reinforces or fights the target base and removes itself.
//
// One per column object (a copy of a base's column template, tag "Troop"). The march runs
// in the fixed step; the arrival, within the same step, changes the target base and the
// referee's statistics (gameManager::Shared).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/BattleTypes.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

class baseManager;

class troopMover final : public Component {
 public:
  // --- Fields, in declaration order ---
  ObjectRef destination;
  ObjectRef startPoint;
  ObjectRef pathToFollow;  // the route's path object; none for aerial columns
  std::vector<ObjectRef> waypoints;
  float speed = 0.0f;
  int32_t troopPower = 0;
  troopSide troopAlliance = troopSide::player;
  troopType troopAppliance = troopType::ground;
  ObjectRef troopNumberIndicator;  // an object with a TextMesh
  ObjectRef troopBody;             // an object with a Renderer: the 6 × 6 sprite sheet
  ObjectRef rotationDummy;         // turned toward the heading when frames are drawn (one screen's)
  ObjectRef smokeFX;
  ObjectRef trailFX_L;
  ObjectRef trailFX_R;
  Prefab baseCaptureFx;
  Prefab retreatFX;
  std::array<Material, 2> troopMaterials;  // ground, aerial
  ObjectRef globalTouchManagerGO;
  float startDelay = 0.0f;
  bool activeToMove = false;
  float waypointRadius = 0.1f;
  bool faceHeading = true;
  float damping = 16.0f;
  glm::vec3 currentHeading{0.0f};
  glm::vec3 moveDirection{0.0f};
  int32_t targetwaypoint = 0;
  int32_t index = 0;
  glm::vec2 size{0.0f};
  float uIndex = 0.0f;
  float vIndex = 0.0f;
  glm::vec2 offset{0.0f};

  // --- Steps ---
  void start() override;  // starts the start-up step
  void update() override;
  void fixedUpdate() override;

  Step startUp();
  Step activate();
  void init();
  void setupTroopsMovement(troopType _type, int _xTiles, int _yTiles, float _yOffset);

  // --- Arrival and combat ---
  void unloadAndDestroy(Object& _targetBase);
  void resolvePostAttack(Object& _dest, int32_t _attPower, int32_t _defenceMutliplyer,
                         const std::string& _newName, const std::string& _newType);
  void createRetreatTextMesh(Object& _targetBase, int32_t _unitDestroyed);
  void showUnitsInsideBaseForGlance(Object& _destinationBase);
  void updateBaseMaterial(Object& _targetBase, int32_t _level);

 private:
  // Where the column's current waypoint stands: a route's markers stay where the map put
  // them for the whole battle, so the world position (through the path's and the map's
  // matrices) is worked out once a waypoint, not twice a step.
  glm::vec3 waypointAt(Object& marker);
  // Turns the rotation dummy toward the heading and shows the sheet's frame of its yaw:
  // what the player sees of the heading, nothing else reads it (the dummy is one screen's).
  void faceSprite(int xTiles, int yTiles);
  void showPower();  // writes troopPower on the label

  int64_t shownPower_ = INT64_MIN;  // the count the label was last given; none yet

  bool arrived_ = false;
  bool facingStale_ = false;  // steps went by unseen since the sprite last faced the heading
  int32_t waypointAtIndex_ = -1;  // the waypoint waypointAt_ was read for; -1 none yet
  glm::vec3 waypointAt_{0.0f};
};

// A column's body colour by its side: player grey, enemy red, outlander orange.
Color bodyColourOf(troopSide side);

// The sprite-sheet frame of a yaw in degrees [0, 360): 36 frames of 10 degrees, frame 0
// covering 350 up to 360 and frame k yaws from (k − 1) × 10 up to k × 10.
int32_t spriteFrameForYaw(float yawDegrees, int xTiles, int yTiles);
// The texture offset of a frame, rows counted from the top of the sheet.
glm::vec2 spriteOffsetForFrame(int32_t frame, int xTiles, int yTiles);

// The launch procedure every side uses: a copy of `troops` at the sender, aimed at the
// target, carrying the units it takes from the sender's population: `units`, or all the
// sender holds when that is fewer (an order placed before an attack thinned the base), so
// a column carries exactly what left its base and never more. Returns the column, or null
// when the template is missing or the sender is no base.
troopMover* launchColumn(Game& game, const Prefab& troops, Object& sender, Object& target,
                         troopSide side, int32_t units);
// The units a launch of `units` takes from `sender` now: from none up to all it holds.
int32_t unitsLeaving(const baseManager& sender, int32_t units);

}  // namespace outposts
