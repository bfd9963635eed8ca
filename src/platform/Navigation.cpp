#include "platform/Navigation.h"

#include <algorithm>
#include <array>
#include <string>
#include <variant>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/NavMeshBake.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;
// What every agent's crowd step does, and how far (in radii) it looks for neighbours, in a
// crowd of normal size and in a thinned one.
constexpr unsigned char kFullWork = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr float kFullQueryRange = 12.0f;
// Thinned, an agent still sees every neighbour it can touch (two radii apart) and a little
// room beyond for separation; the neighbour grid's cells are larger than that, so the
// query covers one to four of them instead of up to nine.
constexpr float kThinQueryRange = 3.0f;

struct NavMeshFree { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryFree { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
struct CrowdFree { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };

Box boundingBox(const Shape& shape) {
  if (const Box* box = std::get_if<Box>(&shape)) return *box;
  if (const Sphere* s = std::get_if<Sphere>(&shape))
    return Box{s->center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(s->radius)};
  const Capsule& c = std::get<Capsule>(shape);
  const glm::vec3 lo = glm::min(c.a, c.b) - glm::vec3(c.radius);
  const glm::vec3 hi = glm::max(c.a, c.b) + glm::vec3(c.radius);
  return Box{(lo + hi) * 0.5f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), (hi - lo) * 0.5f};
}

void collect(const Game& game, std::string_view tag, std::vector<Box>& out) {
  if (tag.empty()) return;
  for (const Object* o : game.findAllWithTag(tag))
    for (const auto& c : o->components())
      if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
        out.push_back(boundingBox(collider->worldShape()));
}

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavMeshSource NavMeshSource::fromTags(const Game& game, std::string_view walkableTag,
                                      std::string_view obstacleTag) {
  NavMeshSource source;
  collect(game, walkableTag, source.walkable);
  collect(game, obstacleTag, source.obstacles);
  return source;
}

struct Navigation::Impl {
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  int room = 0;  // of the crowd
  dtQueryFilter filter;
  int polygons = 0;
  // Scratch for path queries, reused so that asking every frame allocates nothing.
  mutable std::array<dtPolyRef, kMaxPathPolys> path{};
  mutable std::array<float, kMaxPathPolys * 3> straight{};
};

Navigation::Navigation(Game& game) : game_(game), impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
  for (NavAgent* a : agents_) {
    a->navigation_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }
int Navigation::crowdRoom() const { return impl_->crowd ? impl_->room : 0; }
int Navigation::polygonCount() const { return impl_->polygons; }

void Navigation::clear() {
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->polygons = 0;
}

bool Navigation::build(const NavMeshSource& source) {
  clear();
  source_ = source;
  NavMeshBakeResult baked = bakeNavMesh(source);
  if (!baked.data) return failBuild(baked.fault);
  const int polygons = baked.polygons;
  if (!useMesh(baked)) return false;
  const size_t wanted = std::max(agents_.size(), static_cast<size_t>(kCrowdRoom));
  int room = kCrowdRoom;
  while (static_cast<size_t>(room) < wanted && room < kMaxAgents) room *= 2;
  if (!makeCrowd(room)) return failBuild("Detour crowd init");
  impl_->polygons = polygons;
  rejoinAll();
  return true;
}

bool Navigation::failBuild(const std::string& why) {
  game_.log("Navigation mesh not built: " + why);
  clear();
  return false;
}

bool Navigation::useMesh(NavMeshBakeResult& baked) {
  impl_->mesh.reset(dtAllocNavMesh());
  if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(baked.data.get(), baked.size, DT_TILE_FREE_DATA))) {
    impl_->mesh.reset();
    return failBuild("Detour mesh init");
  }
  baked.data.release();  // the mesh frees it
  impl_->query.reset(dtAllocNavMeshQuery());
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kMaxQueryNodes)))
    return failBuild("Detour query init");
  return true;
}

void Navigation::rejoinAll() {
  if (!agents_.empty()) game_.movedTagged();  // they may stand a little elsewhere on the new mesh
  for (NavAgent* a : agents_) {
    join(*a);
    if (!a->hasPath_) continue;
    glm::vec3 snapped;
    if (nearestPoint(a->destination_, snapped)) {
      a->destination_ = snapped;
      if (!a->stopped_) request(*a);
    } else {
      a->hasPath_ = false;  // its destination is gone with the old ground
    }
  }
}

bool Navigation::makeCrowd(int room) {
  impl_->crowd.reset(dtAllocCrowd());
  impl_->room = 0;
  paramsThinned_ = false;  // the agents join with the full parameters
  // The crowd's neighbour grid and placement search are sized by its largest agent.
  if (!impl_->crowd || !impl_->crowd->init(room, std::max(1.0f, source_.agentRadius * 2.0f), impl_->mesh.get())) {
    impl_->crowd.reset();
    return false;
  }
  dtObstacleAvoidanceParams avoidance = *impl_->crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;  // Detour's "medium" quality: good enough for a column, cheap for 200
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  impl_->crowd->setObstacleAvoidanceParams(0, &avoidance);
  impl_->room = room;
  return true;
}

void Navigation::grow(NavAgent& waiting) {
  std::vector<NavAgent*> walking;
  for (NavAgent* a : agents_)
    if (a->crowdIndex_ >= 0 || a == &waiting) walking.push_back(a);
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  if (!makeCrowd(std::min(impl_->room * 2, kMaxAgents))) {
    game_.log("Navigation: the crowd could not grow");
    return;
  }
  // Everyone joins the larger crowd where they stand and heads on for their destinations;
  // only their speeds start again from rest.
  game_.movedTagged();  // placed anew, if only by a hair
  for (NavAgent* a : walking) {
    join(*a);
    if (a->hasPath_ && !a->stopped_) request(*a);
  }
}

bool Navigation::nearestPoint(glm::vec3 point, glm::vec3& out) const {
  if (!impl_->query) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  const float extents[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
  if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, extents, &impl_->filter, &ref, nearest)) || ref == 0)
    return false;
  out = toVec(nearest);
  return true;
}

bool Navigation::findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& out) const {
  out.clear();
  if (!impl_->query) return false;
  const float extents[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  impl_->query->findNearestPoly(&from.x, extents, &impl_->filter, &startRef, start);
  impl_->query->findNearestPoly(&to.x, extents, &impl_->filter, &endRef, end);
  if (startRef == 0 || endRef == 0) return false;
  int count = 0;
  impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, impl_->path.data(), &count, kMaxPathPolys);
  if (count == 0) return false;
  if (impl_->path[count - 1] != endRef)  // unreachable: end at the nearest point of the last polygon
    impl_->query->closestPointOnPoly(impl_->path[count - 1], end, end, nullptr);
  int corners = 0;
  impl_->query->findStraightPath(start, end, impl_->path.data(), count, impl_->straight.data(), nullptr, nullptr,
                                 &corners, kMaxPathPolys);
  for (int i = 0; i < corners; ++i) out.push_back(toVec(&impl_->straight[i * 3]));
  return corners > 0;
}

float Navigation::pathLength(glm::vec3 from, glm::vec3 to) const {
  std::vector<glm::vec3> corners;
  if (!findPath(from, to, corners)) return -1.0f;
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

void Navigation::add(NavAgent& agent) {
  agent.navigation_ = this;
  agents_.push_back(&agent);
  join(agent);
  if (agent.hasPath_ && !agent.stopped_) request(agent);
}

void Navigation::remove(NavAgent& agent) {
  leave(agent);
  std::erase(agents_, &agent);
  agent.navigation_ = nullptr;
}

void Navigation::join(NavAgent& agent) {
  agent.crowdIndex_ = -1;
  if (!impl_->crowd) return;
  dtCrowdAgentParams p{};
  p.radius = agent.radius;
  p.height = agent.height;
  p.maxAcceleration = agent.acceleration;
  p.maxSpeed = agent.speed;
  p.collisionQueryRange = agent.radius * kFullQueryRange;
  p.pathOptimizationRange = agent.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = kFullWork;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  const glm::vec3 at = agent.object().position();
  agent.lastPosition_ = at;
  glm::vec3 snapped;
  if (!nearestPoint(at, snapped)) return;  // off the mesh: it stands where it is
  const int index = impl_->crowd->addAgent(&snapped.x, &p);
  if (index < 0 && impl_->room < kMaxAgents) {
    grow(agent);  // joins this agent too
    return;
  }
  if (index < 0) {
    game_.log("Navigation: no room in the crowd for \"" + agent.object().name() + "\"");
    return;
  }
  agent.crowdIndex_ = index;
  agent.appliedSpeed_ = agent.speed;
  agent.appliedAcceleration_ = agent.acceleration;
  agent.appliedRadius_ = agent.radius;
  agent.appliedHeight_ = agent.height;
  const glm::vec3 placed = toVec(impl_->crowd->getAgent(index)->npos);
  agent.object().setPosition(placed);
  agent.lastPosition_ = agent.object().position();
}

void Navigation::leave(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

void Navigation::request(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (thinned_ && slideTarget(agent)) {
    agent.lastLeft_ = 1e30f;
    return;
  }
  const float extents[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
  dtPolyRef ref = 0;
  float point[3];
  impl_->query->findNearestPoly(&agent.destination_.x, extents, &impl_->filter, &ref, point);
  if (ref != 0) impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, point);
  agent.lastLeft_ = 1e30f;
}

bool Navigation::slideTarget(NavAgent& agent) {
  // A few steps along the mesh from the old end of the path: farther, or with no path
  // yet, the agent asks for a new path.
  constexpr float kSlideAtMost = 1.0f;
  dtCrowdAgent* a = impl_->crowd->getEditableAgent(agent.crowdIndex_);
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->corridor.getPathCount() == 0) return false;
  if (glm::distance(toVec(a->targetPos), agent.destination_) > kSlideAtMost) return false;
  if (!a->corridor.moveTargetPosition(&agent.destination_.x, impl_->query.get(), &impl_->filter)) return false;
  dtVcopy(a->targetPos, a->corridor.getTarget());
  a->targetRef = a->corridor.getLastPoly();
  return true;
}

void Navigation::thin(bool thinned, size_t walking, int stride) {
  if (!thinned && !paramsThinned_) return;  // a crowd that was never large is left alone
  // Avoidance in turns: agent i samples in the steps where (i + step) % turns == 0, about
  // every eighth frame in a crowd of 2 000, and less often in a larger one.
  const auto turns = static_cast<int>(std::clamp<size_t>(walking / (250 * static_cast<size_t>(stride)), 2, 8));
  const auto turn = static_cast<int>(stepCount_ % static_cast<uint64_t>(turns));
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    dtCrowdAgentParams& p = impl_->crowd->getEditableAgent(agent->crowdIndex_)->params;
    const bool avoids = !thinned || (agent->crowdIndex_ + turn) % turns == 0;
    p.updateFlags = kFullWork;
    // The shortcut to a corner further on (a ray cast along the mesh) is looked for in the
    // same turns: in between, the agent walks the corridor it has.
    if (!avoids) p.updateFlags &= static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS));
    p.collisionQueryRange = agent->radius * (thinned ? kThinQueryRange : kFullQueryRange);
  }
  paramsThinned_ = thinned;
}

void Navigation::glide(float dt) {
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0 || agent->stopped_) continue;
    const float* v = impl_->crowd->getAgent(agent->crowdIndex_)->vel;
    const glm::vec3 at = agent->object().position() + glm::vec3(v[0], 0.0f, v[2]) * dt;
    agent->object().setPosition(at);
    agent->lastPosition_ = agent->object().position();
  }
}

void Navigation::halt(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  impl_->crowd->resetMoveTarget(agent.crowdIndex_);
  dtCrowdAgent* a = impl_->crowd->getEditableAgent(agent.crowdIndex_);
  dtVset(a->vel, 0.0f, 0.0f, 0.0f);
  dtVset(a->nvel, 0.0f, 0.0f, 0.0f);
  dtVset(a->dvel, 0.0f, 0.0f, 0.0f);
}

float Navigation::remainingDistance(const NavAgent& agent) const {
  const glm::vec3 at = agent.object().position();
  if (!agent.hasPath_) return agent.hasDestination_ ? glm::distance(at, agent.pathEnd_) : 0.0f;
  if (agent.crowdIndex_ < 0) return glm::distance(at, agent.destination_);
  const dtCrowdAgent* a = impl_->crowd->getAgent(agent.crowdIndex_);
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(at, agent.destination_);
  const dtPathCorridor& corridor = a->corridor;
  int corners = 0;
  impl_->query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                 corridor.getPathCount(), impl_->straight.data(), nullptr, nullptr, &corners,
                                 kMaxPathPolys);
  float length = 0.0f;
  for (int i = 1; i < corners; ++i)
    length += glm::distance(toVec(&impl_->straight[(i - 1) * 3]), toVec(&impl_->straight[i * 3]));
  return length;
}

void Navigation::step(float dt) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd || dt <= 0.0f) return;
  for (NavAgent* agent : agents_) {
    // A switched-off agent, or one on an inactive object, leaves the crowd (others walk
    // through its place) and comes back where its object then is.
    if (!agent->enabled() || !agent->object().activeInHierarchy()) {
      if (agent->crowdIndex_ >= 0) {
        leave(*agent);
        agent->parked_ = true;
      }
      continue;
    }
    // Moved by code since the last stage: the agent is put there (remove and add again
    // is Detour's way to teleport), keeping its destination. An agent off the mesh tries
    // again only when moved.
    const bool moved = glm::distance(agent->object().position(), agent->lastPosition_) > 1e-4f;
    if (moved || agent->parked_) {
      agent->parked_ = false;
      leave(*agent);
      join(*agent);
      if (agent->hasPath_ && !agent->stopped_) request(*agent);
    }
    if (agent->crowdIndex_ < 0) continue;
    if (agent->speed != agent->appliedSpeed_ || agent->acceleration != agent->appliedAcceleration_ ||
        agent->radius != agent->appliedRadius_ || agent->height != agent->appliedHeight_) {
      dtCrowdAgentParams p = crowd->getAgent(agent->crowdIndex_)->params;
      p.maxSpeed = agent->appliedSpeed_ = agent->speed;
      p.maxAcceleration = agent->appliedAcceleration_ = agent->acceleration;
      p.radius = agent->appliedRadius_ = agent->radius;
      p.height = agent->appliedHeight_ = agent->height;
      p.collisionQueryRange = agent->radius * (paramsThinned_ ? kThinQueryRange : kFullQueryRange);
      p.pathOptimizationRange = agent->radius * 30.0f;
      crowd->updateAgentParameters(agent->crowdIndex_, &p);
    }
  }
  crowd = impl_->crowd.get();  // the same crowd: rejoining never needs more room than it had
  size_t walking = 0;
  for (const NavAgent* agent : agents_) walking += agent->crowdIndex_ >= 0 ? 1 : 0;
  thinned_ = walking > (thinned_ ? kThinCrowdAbove * 3 / 4 : kThinCrowdAbove);
  // Thinned, the crowd steps in every second, third or fourth frame (from 2 000 and 4 000
  // agents on) with the time of them all; in the frames between, its agents glide on at the
  // velocities it gave them.
  const int stride = 2 + static_cast<int>(std::min<size_t>(walking / (kThinCrowdAbove * 5), 2));
  if (thinned_ && ++heldFrames_ < stride) {
    heldTime_ += dt;
    glide(dt);
    return;
  }
  heldFrames_ = 0;
  dt += heldTime_;
  heldTime_ = 0.0f;
  thin(thinned_, walking, stride);
  ++stepCount_;
  crowd->update(dt, nullptr);
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* a = crowd->getAgent(agent->crowdIndex_);
    agent->object().setPosition(toVec(a->npos));
    agent->lastPosition_ = agent->object().position();
    if (!agent->hasPath_ || agent->stopped_) continue;
    if (a->targetState == DT_CROWDAGENT_TARGET_FAILED) {  // no path could be found: it gives up
      agent->hasPath_ = false;
      agent->pathEnd_ = agent->destination_;
      continue;
    }
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    // Arrival: the end of the path is among the next corners and near enough along them.
    if (a->ncorners > 0 && !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) continue;
    const glm::vec3 end = a->ncorners > 0 ? toVec(&a->cornerVerts[(a->ncorners - 1) * 3]) : toVec(a->targetPos);
    float left = 0.0f;
    glm::vec3 from = toVec(a->npos);
    for (int i = 0; i < a->ncorners; ++i) {
      const glm::vec3 corner = toVec(&a->cornerVerts[i * 3]);
      left += glm::distance(from, corner);
      from = corner;
    }
    // Among neighbours, avoidance can make an agent circle its end point rather than reach
    // it: once within its radius and no longer getting nearer, it is as near as it gets.
    const float reach = std::max(agent->stoppingDistance, NavAgent::kArrivalTolerance);
    const bool asNearAsItGets = left <= std::max(reach, agent->radius) && left >= agent->lastLeft_;
    agent->lastLeft_ = left;
    if (left <= reach || asNearAsItGets) {
      agent->hasPath_ = false;
      agent->pathEnd_ = end;
      halt(*agent);
    }
  }
}

// --- NavAgent ---

void NavAgent::awake() { game().navigation().add(*this); }

NavAgent::~NavAgent() {
  if (navigation_) navigation_->remove(*this);
}

bool NavAgent::setDestination(glm::vec3 target) {
  glm::vec3 snapped;
  if (!game().navigation().nearestPoint(target, snapped)) return false;
  destination_ = snapped;
  pathEnd_ = snapped;
  hasDestination_ = true;
  hasPath_ = true;
  if (navigation_ && !stopped_) navigation_->request(*this);
  return true;
}

void NavAgent::stop() {
  stopped_ = true;
  if (navigation_) navigation_->halt(*this);
}

void NavAgent::resume() {
  if (!stopped_) return;
  stopped_ = false;
  if (navigation_ && hasPath_) navigation_->request(*this);
}

float NavAgent::remainingDistance() const {
  if (!navigation_) return hasDestination_ ? glm::distance(object().position(), destination_) : 0.0f;
  return navigation_->remainingDistance(*this);
}

glm::vec3 NavAgent::velocity() const {
  if (!navigation_ || crowdIndex_ < 0 || stopped_) return glm::vec3(0.0f);
  return toVec(navigation_->impl_->crowd->getAgent(crowdIndex_)->vel);
}

}  // namespace outposts
