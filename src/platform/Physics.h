// Physics: colliders, ray casts, rigid bodies and trigger contacts.
//
// Colliders are components; Physics (owned by Game) lists the live ones. Ray casts read the
// colliders' world shapes as they are at the moment of the call. Rigid bodies integrate in
// Game's fixed step (0.02 s): velocity += (force / mass + gravity) × dt, then drag, then
// position += velocity × dt. After the bodies have moved, every pair of colliders in which
// at least one is a trigger and at least one belongs to a non-removed rigid body is tested;
// a pair that starts touching calls onTriggerEnter on the components of both objects.
// Positions are world units; there is no collision response (bodies pass through each
// other), which is all the game's arrows and columns need.
#pragma once

#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace outposts {

class Game;
class Object;

using Shape = std::variant<Sphere, Box, Capsule>;

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};  // in the object's local space
  bool isTrigger = false;

  void awake() override;
  ~Collider() override;
  // The collider's shape in world space, from its object's transform now.
  virtual Shape worldShape() const = 0;
  glm::vec3 worldCenter() const;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // local, before the object's scale
  Shape worldShape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local; scaled by the largest axis of the object's scale
  Shape worldShape() const override;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  Axis direction = Axis::Y;
  Shape worldShape() const override;
};

enum class ForceMode {
  Force,           // mass × distance / s², applied over the next fixed step
  Acceleration,    // distance / s², ignores mass
  Impulse,         // mass × distance / s, a change of momentum at once
  VelocityChange,  // distance / s, ignores mass
};

class RigidBody : public Component {
 public:
  float mass = 1.0f;  // [Limit: > 0]
  float drag = 0.0f;  // fraction of velocity lost per second: v × max(0, 1 − drag × dt)
  bool useGravity = true;
  bool isKinematic = false;  // moved by code only: no forces, no gravity, no integration
  glm::vec3 velocity{0.0f};

  void awake() override;
  ~RigidBody() override;
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

 private:
  friend class Physics;
  glm::vec3 accumulated_{0.0f};  // acceleration to apply in the next step
};

struct RaycastHit {
  Object* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class Physics {
 public:
  explicit Physics(Game& game) : game_(game) {}

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  // The nearest collider that the ray enters within maxDistance (rays that start inside a
  // collider pass through it). Ties go to the collider created first.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = 1e9f) const;
  // A ray from the main camera through a screen point (pixels from the bottom-left); null
  // when the scene has no camera.
  std::optional<Ray> screenPointToRay(glm::vec2 screenPoint) const;
  // raycast(screenPointToRay(point)): the tap pick's ray cast.
  std::optional<RaycastHit> raycastFromScreen(glm::vec2 screenPoint) const;
  // The screen point of a world point through the main camera; null without a camera.
  std::optional<glm::vec2> worldToScreenPoint(glm::vec3 world) const;

  // --- The engine's own calls ---
  void step(float dt);    // integrates the bodies (Game's fixed step)
  void findContacts();    // calls onTriggerEnter for pairs that started touching
  void add(Collider& c) { colliders_.push_back(&c); }
  void remove(Collider& c);
  void add(RigidBody& b) { bodies_.push_back(&b); }
  void remove(RigidBody& b);
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  bool live(const Collider& c) const;
  void notifyEnter(Collider& self, Collider& other);
  Game& game_;
  std::vector<Collider*> colliders_;  // creation order
  std::vector<RigidBody*> bodies_;
  std::set<std::pair<const Collider*, const Collider*>> touching_;
  std::vector<std::pair<Collider*, Collider*>> entered_;  // reused each step
};

}  // namespace outposts
