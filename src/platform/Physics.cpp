/*
 * Moves rigid bodies, reports when triggers are first touched, and answers ray queries. Colliders
 * and bodies register when they wake and take themselves out in their destructors. World shapes
 * are built from the object's transform at each query, so a move counts from the next call on.
 * step() moves bodies without testing colliders; findContacts() compares the current overlaps with
 * touching_, which lasts from call to call, to tell a new contact from a continuing one.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

namespace {

float largestAxis(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

Sphere bounds(const Shape& shape) {
  return std::visit([](const auto& s) { return boundingSphere(s); }, shape);
}

// The visit covers every pairing of shape types, so a new shape needs an overlaps() for each of
// them, in both orders.
bool shapesOverlap(const Shape& a, const Shape& b) {
  return std::visit([](const auto& x, const auto& y) { return overlaps(x, y); }, a, b);
}

// An item not in the list is no error: a component destroyed before it woke was never added by
// awake().
template <class T>
void eraseOne(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Colliders

void Collider::awake() { game().physics().add(*this); }

Collider::~Collider() { game().physics().remove(*this); }

glm::vec3 Collider::worldCenter() const { return object().transformPoint(center); }

Shape BoxCollider::worldShape() const {
  // A mirrored object has negative scale, but half extents must be positive. Size 2 at scale -3
  // gives a half extent of 3.
  glm::vec3 scale = glm::abs(object().lossyScale());
  return Box{worldCenter(), object().rotation(), 0.5f * size * scale};
}

// A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale (1,
// 2, 3) becomes 1.5.
Shape SphereCollider::worldShape() const {
  return Sphere{worldCenter(), radius * largestAxis(object().lossyScale())};
}

Shape CapsuleCollider::worldShape() const {
  glm::vec3 scale = glm::abs(object().lossyScale());
  auto axis = static_cast<int>(direction);
  float along = scale[axis];
  float across = 0.0f;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, scale[i]);
  float r = radius * across;
  // The height includes both round caps, so the radius comes off to leave half the inner segment.
  // Radius 0.5 and height 2 at scale 1 give 0.5. When the caps use up the whole height, this is 0
  // and the capsule becomes a sphere.
  float half = std::max(0.0f, 0.5f * height * along - r);
  glm::vec3 localAxis(0.0f);
  localAxis[axis] = 1.0f;
  glm::vec3 worldAxis = object().rotation() * localAxis;
  glm::vec3 c = worldCenter();
  return Capsule{c - worldAxis * half, c + worldAxis * half, r};
}

// ---------------------------------------------------------------------------------------
// Rigid bodies

void RigidBody::awake() { game().physics().add(*this); }

RigidBody::~RigidBody() { game().physics().remove(*this); }

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // A mass of zero or less counts as 1, which keeps the divisions below finite.
  const float m = mass > 0.0f ? mass : 1.0f;
  switch (mode) {
    // Accumulated values act over the next step's time, impulses in full at once. With mass 2 and
    // a step of 0.02, a Force of 10 adds 0.1 to the velocity, an Impulse of 10 adds 5.
    case ForceMode::Force: accumulated_ += force / m; break;
    case ForceMode::Acceleration: accumulated_ += force; break;
    // A change of velocity at once: spread over the next step it integrates to the same.
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

// ---------------------------------------------------------------------------------------
// Physics

bool Physics::live(const Collider& c) const {
  return c.enabled() && !c.object().isRemoved() && c.object().activeInHierarchy();
}

// Pairs in touching_ are keyed by address. One left behind would dangle, and a later collider at
// the same address could pass for already touching.
void Physics::remove(Collider& c) {
  eraseOne(colliders_, &c);
  for (auto it = touching_.begin(); it != touching_.end();)
    it = (it->first == &c || it->second == &c) ? touching_.erase(it) : std::next(it);
}

void Physics::remove(RigidBody& b) { eraseOne(bodies_, &b); }

// Triggers are hit like other colliders, since live() does not look at isTrigger.
std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) const {
  std::optional<RaycastHit> best;
  for (Collider* c : colliders_) {
    if (!live(*c)) continue;
    float limit = best ? best->distance : maxDistance;
    // The namespace must be spelled out, because the member raycast hides the free function of
    // that name.
    auto hit = std::visit([&](const auto& s) { return outposts::raycast(ray, s, limit); }, c->worldShape());
    // Strictly nearer only: of two colliders at the same distance the first created wins.
    if (hit && (!best || hit->distance < best->distance))
      best = RaycastHit{&c->object(), c, hit->point, hit->normal, hit->distance};
  }
  return best;
}

std::optional<Ray> Physics::screenPointToRay(glm::vec2 screenPoint) const {
  const Camera* camera = Camera::main(game_);
  if (!camera) return std::nullopt;
  return camera->screenPointToRay(screenPoint);
}

std::optional<RaycastHit> Physics::raycastFromScreen(glm::vec2 screenPoint) const {
  auto ray = screenPointToRay(screenPoint);
  if (!ray) return std::nullopt;
  return raycast(*ray);
}

std::optional<glm::vec2> Physics::worldToScreenPoint(glm::vec3 world) const {
  const Camera* camera = Camera::main(game_);
  if (!camera) return std::nullopt;
  glm::vec3 p = camera->worldToScreenPoint(world);
  return glm::vec2(p.x, p.y);
}

void Physics::step(float dt) {
  for (RigidBody* b : bodies_) {
    Object& o = b->object();
    if (b->isKinematic || !b->enabled() || o.isRemoved() || !o.activeInHierarchy()) {
      // Forces gathered while a body is out of play are dropped, so they do not all act at once
      // when it returns. Its velocity is kept.
      b->accumulated_ = glm::vec3(0.0f);
      continue;
    }
    glm::vec3 acceleration = b->accumulated_ + (b->useGravity ? gravity : glm::vec3(0.0f));
    b->accumulated_ = glm::vec3(0.0f);
    // Velocity changes before position, so the new velocity already carries this step: from rest,
    // acceleration 10 over 0.1 without drag gives velocity 1 and a move of 0.1.
    b->velocity += acceleration * dt;
    // The clamp makes strong drag stop a body rather than reverse it: drag 60 at a step of 0.02
    // would give a factor of -0.2.
    b->velocity *= std::max(0.0f, 1.0f - b->drag * dt);
    o.setPosition(o.position() + b->velocity * dt);
  }
}

void Physics::findContacts() {
  // Only a trigger can start a contact, and only with a rigid body on one side: walk the
  // triggers against every collider, with bounding spheres throwing out the far pairs.
  entered_.clear();
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    Collider* t = colliders_[i];
    if (!t->isTrigger || !live(*t)) continue;
    const bool tBody = t->object().get<RigidBody>() != nullptr;
    const Shape st = t->worldShape();
    const Sphere bt = bounds(st);
    for (size_t j = 0; j < n; ++j) {
      Collider* c = colliders_[j];
      // Both triggers of a pair take a turn as t, and the one with the lower index handles it. A
      // plain collider never takes that turn, so it is tested at any index.
      if (j == i || (c->isTrigger && j < i)) continue;  // a trigger pair is met once
      if (&c->object() == &t->object() || !live(*c)) continue;
      if (!tBody && !c->object().get<RigidBody>()) continue;
      const Shape sc = c->worldShape();
      const Sphere bc = bounds(sc);
      const float reach = bt.radius + bc.radius;
      const glm::vec3 d = bt.center - bc.center;
      // Squared lengths avoid a root: radii 1 and 2 with centers 3 apart pass, as 9 <= 9, and go
      // on to the exact test.
      const bool touching = glm::dot(d, d) <= reach * reach && shapesOverlap(st, sc);
      // Ordering by address gives a pair the same key whichever of the two is t.
      const Collider* lo = std::min<const Collider*>(t, c);
      const Collider* hi = std::max<const Collider*>(t, c);
      auto key = std::make_pair(lo, hi);
      // Parting erases the pair, so a later touch counts as new. Insertion succeeds only for a
      // pair not yet known, so a lasting overlap is reported once.
      if (!touching)
        touching_.erase(key);
      else if (touching_.insert(key).second)
        entered_.emplace_back(t, c);
    }
  }
  // Handlers run after the search, in collider order, so that what they change (removals,
  // new objects) cannot disturb it.
  for (auto [a, b] : entered_) {
    notifyEnter(*a, *b);
    notifyEnter(*b, *a);
  }
}

void Physics::notifyEnter(Collider& self, Collider& other) {
  // The loop goes by index and reads the size anew each pass, because adding a component can move
  // the vector's storage and leave iterators dangling. Components added by a handler are reached
  // in this same pass.
  const auto& components = self.object().components();
  for (size_t k = 0; k < components.size(); ++k)  // a handler may add components
    if (components[k]->enabled()) components[k]->onTriggerEnter(other);
}

}  // namespace outposts
