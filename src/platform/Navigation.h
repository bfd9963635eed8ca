// Navigation: a walkable mesh of the battlefield (Recast), paths over it (Detour) and a
// crowd of agents walking those paths around each other (DetourCrowd).
//
// Owned by Game (Game::navigation(), made on first use, kept across scenes). A scene that
// needs it calls build() once its battlefield exists, and again whenever the ground or the
// obstacles change (a wall or gate broken): the old mesh goes, every agent is put back on
// the new one where it stands and heads again for its destination.
//
// Frame stage: Navigation::step() runs once per frame in Game's "navigation" stage, after
// the interface clicks and before update(). It moves every agent by the frame's (scaled)
// time and sets each agent's object to its new place, y taken from the mesh; at time scale
// 0 nothing moves. So update() code sees this frame's positions, and destinations set in
// update() are first walked towards in the next frame. Detour's crowd is deterministic for
// the same inputs, and headless runs use a fixed frame time, so walks replay exactly.
//
// Units: world units (metres), y up; speeds m/s, accelerations m/s².
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace outposts {

class Game;
class NavAgent;
struct NavMeshBakeResult;

// What the mesh is baked from. Walkable ground is the faces of the `walkable` boxes that
// are no steeper than maxSlope (for a flat box, its top). Obstacles are cut out of the
// ground beneath and around them: an agent's centre never comes nearer to one than
// agentRadius. An obstacle carves only ground that lies below its top and less than
// agentHeight below its bottom.
struct NavMeshSource {
  std::vector<Box> walkable;
  std::vector<Box> obstacles;
  float agentRadius = 0.5f;  // [Limit: >= 0] the clearance kept from edges and obstacles
  float agentHeight = 2.0f;  // [Limit: > 0] headroom needed under overhangs
  float cellSize = 0.3f;     // [Limit: > 0] horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.2f;   // [Limit: > 0] vertical voxel size
  float maxClimb = 0.4f;     // the highest step an agent walks up
  float maxSlope = 45.0f;    // degrees; steeper faces are not walkable

  // The box colliders of the active objects tagged `walkableTag` (ground) and
  // `obstacleTag` (walls, towers, gates), as their world shapes are now. Sphere and
  // capsule colliders count by their bounding boxes. An empty tag gives no boxes.
  static NavMeshSource fromTags(const Game& game, std::string_view walkableTag,
                                std::string_view obstacleTag);
};

class Navigation {
 public:
  // The crowd starts with room for kCrowdRoom agents (or as many as are registered when the
  // mesh is built) and doubles its room when full, up to kMaxAgents (every agent joins the
  // new crowd where it stands, its speed starting from rest); agents beyond that stay off
  // the mesh, logged. Detour's neighbour grid numbers its entries in 16 bits, four
  // per agent, which caps kMaxAgents below 16 384.
  static constexpr int kCrowdRoom = 512;
  static constexpr int kMaxAgents = 8192;
  // Above this many agents in the crowd, it thins its work so that thousands of units fit
  // in a frame: the whole crowd steps in every other frame (every third from five times
  // this on, every fourth from ten times), for the time of them all, and its agents glide
  // on at their velocities in the frames between; each agent samples its avoidance
  // velocity and looks for a shortcut along its path only every few steps (in turns, more
  // steps apart the larger the crowd) and walks its plain path velocity, kept apart by
  // separation and collisions, in between; neighbours are looked for in a smaller range;
  // and a destination that moved only a little (a unit chasing another) slides the end of
  // the agent's path instead of asking for a new one. The crowd goes back to the full work
  // below three quarters of this. A crowd that never grew past this walks exactly as it
  // always did.
  static constexpr size_t kThinCrowdAbove = 400;

  explicit Navigation(Game& game);
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;
  ~Navigation();

  // Bakes the mesh from `source`, replacing the old one, and puts the agents on it. On
  // failure (no walkable ground, a Recast step failing) logs why, keeps no mesh (agents are
  // off it until the next build) and returns false.
  bool build(const NavMeshSource& source);
  // Drops the mesh; agents stay registered, off the mesh, until the next build.
  void clear();
  bool hasMesh() const;
  const NavMeshSource& source() const { return source_; }  // of the last build
  int polygonCount() const;                                 // of the mesh; 0 without one

  // How far from a point the mesh is searched for the nearest point on it (half sizes).
  glm::vec3 searchExtents{2.0f, 4.0f, 2.0f};

  // The point of the mesh nearest to `point` within searchExtents; false when none (or
  // no mesh). `out` is untouched then.
  bool nearestPoint(glm::vec3 point, glm::vec3& out) const;
  // The straight path (its corners, both ends included) from `from` to `to`, each snapped
  // to the mesh first. Fills the caller's buffer (cleared first); false when either end is
  // off the mesh. When `to` cannot be reached the path ends at the nearest reachable point.
  bool findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;
  // The length of findPath's path, or a negative value when there is none.
  float pathLength(glm::vec3 from, glm::vec3 to) const;

  size_t agentCount() const { return agents_.size(); }  // registered, on the mesh or not
  // The crowd does the thinned work of a large crowd (kThinCrowdAbove); set at each stage.
  bool thinned() const { return thinned_; }
  int crowdRoom() const;  // agents the crowd has room for now; 0 without a mesh

  // --- The engine's own calls ---
  void step(float dt);  // Game's navigation stage: moves the crowd by dt seconds
  void add(NavAgent& agent);
  void remove(NavAgent& agent);

 private:
  friend class NavAgent;
  struct Impl;

  // The build's last steps, after the bake: Detour's mesh and query on the baked tile, the
  // crowd (makeCrowd), and every agent on the new mesh, heading on for its destination.
  bool useMesh(NavMeshBakeResult& baked);  // takes the baked data
  void rejoinAll();
  bool failBuild(const std::string& why);  // logs why, keeps no mesh; false
  bool makeCrowd(int room);      // a new, empty crowd on the mesh
  void grow(NavAgent& waiting);  // a crowd with twice the room, the agents in it again
  void join(NavAgent& agent);    // into the crowd, at its object's position
  // The crowd's work for its size (kThinCrowdAbove), stepping every `stride` frames.
  void thin(bool thinned, size_t walking, int stride);
  bool slideTarget(NavAgent& agent);        // the end of the path moved, no new path
  void glide(float dt);  // a frame the thinned crowd skips: each agent on at its velocity
  void leave(NavAgent& agent);   // out of the crowd
  void request(NavAgent& agent);
  void halt(NavAgent& agent);
  float remainingDistance(const NavAgent& agent) const;

  Game& game_;
  NavMeshSource source_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavAgent*> agents_;  // in the order they woke
  bool thinned_ = false;        // the crowd does the thinned work (kThinCrowdAbove)
  bool paramsThinned_ = false;  // the agents' crowd parameters are the thinned ones
  uint64_t stepCount_ = 0;      // crowd steps run, for the avoidance turns
  int heldFrames_ = 0;          // frames the thinned crowd has skipped since its last step
  float heldTime_ = 0.0f;       // s: the skipped frames' time, walked at the next step
};

// A unit that walks the navigation mesh. It joins the crowd when it wakes (at its object's
// position, snapped to the mesh) and leaves it when it goes; switched off or on an inactive
// object it is out of the crowd. Every frame its object is put where its crowd agent is;
// moving the object by code puts the agent there instead (a warp), which is also how an
// agent off the mesh gets on. The fields may change at any time and take effect at the
// next navigation stage.
class NavAgent : public Component {
 public:
  float speed = 3.5f;             // m/s, the top speed [Limit: >= 0]
  float acceleration = 8.0f;      // m/s², how fast it speeds up, turns and brakes
  float stoppingDistance = 0.0f;  // m: it arrives once this near its path's end (see below)
  float radius = 0.5f;            // m, its room among other agents
  float height = 2.0f;            // m

  // It arrives within max(stoppingDistance, kArrivalTolerance) of its path's end: Detour's
  // crowd slows down on the last stretch and would only approach the end point forever.
  // Among neighbours, whose avoidance can make it circle the end instead, it also arrives
  // once within max(that, radius) when it stops getting nearer.
  static constexpr float kArrivalTolerance = 0.05f;

  void awake() override;
  ~NavAgent() override;

  // Heads for the mesh point nearest to `target` (within Navigation::searchExtents);
  // false, and the old destination kept, when there is none. While stopped it waits for
  // resume(). When `target` cannot be reached, the path ends at the nearest point that can.
  bool setDestination(glm::vec3 target);
  glm::vec3 destination() const { return destination_; }  // the snapped point
  // Halts at once (velocity 0), keeping the destination; resume() heads for it again.
  void stop();
  void resume();
  bool isStopped() const { return stopped_; }
  // True from a successful setDestination until it arrives (stopped or not), or until
  // the crowd finds no path at all.
  bool hasPath() const { return hasPath_; }
  // The length of the path left to walk; the straight distance to the destination while
  // the path is still being found, while stopped and off the mesh; after arrival, the
  // straight distance to the path's end (see kArrivalTolerance); 0 when it never had a
  // destination.
  float remainingDistance() const;
  glm::vec3 velocity() const;  // m/s, zero off the mesh
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

 private:
  friend class Navigation;
  Navigation* navigation_ = nullptr;  // set while registered
  int crowdIndex_ = -1;               // the crowd's slot; -1 off the mesh
  glm::vec3 destination_{0.0f};
  glm::vec3 pathEnd_{0.0f};      // where the arrival was measured
  glm::vec3 lastPosition_{0.0f};  // where the navigation stage last put the object
  float lastLeft_ = 1e30f;        // the distance left at the last stage, near the end
  bool parked_ = false;  // out of the crowd while switched off
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool stopped_ = false;
  float appliedSpeed_ = -1.0f, appliedAcceleration_ = -1.0f, appliedRadius_ = -1.0f,
        appliedHeight_ = -1.0f;  // what the crowd agent was last given
};

}  // namespace outposts
