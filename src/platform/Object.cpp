/*
 * Keeps a tree of scene objects, with activity pushed down from parent to child and world
 * transforms worked out on demand by walking up to the root. Only local position, rotation and
 * scale are stored, so the world getters compose the parents' values and the world setters convert
 * back through them. Changes of name, tag or activity are passed to the Game, whose indexes and
 * wake flags depend on them. An ObjectRef holds an id rather than a pointer and asks the Game for
 * the object at each use.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Game.h"

namespace outposts {

namespace {

// The rightmost factor acts first, so z turns before x and x before y. EulerReading reads its
// angles from the matrix of exactly this product, so the two must change together.
glm::quat eulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float wrapDegrees(float degrees) {
  // fmod keeps the sign: -450 gives -90, which the next line lifts to 270.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which lies outside the range, so it
  // becomes 0.
  return d >= 360.0f ? 0.0f : d;
}

// The inverse of eulerToQuat: q = Ry · Rx · Rz, read from the rotation matrix `m`.
struct EulerReading {
  glm::mat3 m;
  float at(int row, int col) const { return m[col][row]; }  // glm is column-major
  // For this product the entry in row 1, column 2 is -sin x. Rounding can push it slightly past 1,
  // where asin would give NaN, hence the clamp.
  float x() const { return std::asin(std::clamp(-at(1, 2), -1.0f, 1.0f)); }
  // Looking straight up or down (cos x near 0), only y + z is defined, so z takes none of it.
  static bool upright(float x) { return std::cos(x) > 1e-6f; }
  // Both entries of the first atan2 carry a factor cos x, which is positive here because asin
  // stays within a quarter turn, so it cancels. Near the poles both shrink to nothing and other
  // entries must serve.
  float y(float x) const { return upright(x) ? std::atan2(at(0, 2), at(2, 2)) : std::atan2(-at(2, 0), at(0, 0)); }
  float z(float x) const { return upright(x) ? std::atan2(at(1, 0), at(1, 1)) : 0.0f; }
};

glm::vec3 quatToEuler(glm::quat q) {
  const EulerReading r{glm::mat3_cast(q)};
  const float x = r.x();
  glm::vec3 d = glm::degrees(glm::vec3(x, r.y(x), r.z(x)));
  return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

// quatToEuler(q).y by the same steps, without the two angles a yaw does not need: the
// march turns every column's sprite by it each step.
float yawOf(glm::quat q) {
  const EulerReading r{glm::mat3_cast(q)};
  return wrapDegrees(glm::degrees(r.y(r.x())));
}

}  // namespace

Object::Object(Game& game, std::string name, ObjectId id, uint64_t serial)
    : game_(&game), name_(std::move(name)), id_(id), serial_(serial) {}

Object::~Object() = default;

void Object::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  // The new name is already in place here. No old name is passed, since nameLink_ records the list
  // the object sits in.
  game_->indexName(*this);
}

void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  // The old tag is kept because the index is told both what the object was and, through the
  // object, what it is now.
  std::string old = std::exchange(tag_, std::move(tag));
  game_->indexTag(*this, old);
}

// Under an inactive parent only activeSelf_ changes; the object stays inactive and nothing wakes.
void Object::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  bool wasActive = activeInHierarchy_;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // The flag is tested first, so the walk through the tree runs only when the flag is not set.
  if (!wasActive && activeInHierarchy_ && (game_->pendingMayWake_ || waitsToWake())) game_->wakePending();
}

// Searches inactive children too, so true means that something has not woken, not that it can wake
// now.
bool Object::waitsToWake() const {
  for (const auto& c : components_)
    if (!c->awoken_) return true;
  for (const Object* child : children_)
    if (child->waitsToWake()) return true;
  return false;
}

bool Object::perScreenInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->perScreen_) return true;
  return false;
}

// Recomputes the whole subtree. Each child's own activeSelf_ is left alone, so switching a parent
// off and on again brings back the same children as before. The comparisons need the old value and
// must come before the assignment.
void Object::refreshActive(bool parentActive) {
  const bool active = parentActive && activeSelf_;
  if (active != activeInHierarchy_ && !tag_.empty()) ++game_->tagVersion_;  // finds by tag see it come or go
  if (active && !activeInHierarchy_) game_->parkedChanged_ = true;  // a parked component may wake now
  activeInHierarchy_ = active;
  for (Object* c : children_) c->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // The world values must be read before parent_ changes, since the getters go through it.
  glm::vec3 worldPosition = position();
  glm::quat worldRotation = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    // The setters now convert through the new parent. Without keepWorld the local values stay, and
    // the object takes a new place in the world.
    setPosition(worldPosition);
    setRotation(worldRotation);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. A zero parent scale cannot
    // be divided by, so the world value is taken as it is.
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
  }
  const bool wasActive = activeInHierarchy_;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // A tree that comes to life by its move waits for the next wake, as it always has.
  if (!wasActive && activeInHierarchy_) game_->pendingMayWake_ = true;
}

Object* Object::findChild(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Object* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    // Only the first child with a matching name is followed: if two are called "a", "a/b" never
    // looks under the second.
    return c->findChild(path.substr(slash + 1));
  }
  return nullptr;
}

glm::mat4 Object::localToWorld() const {
  // translate · rotate · scale, written out: the rotation's columns scaled, the position
  // as the last column (the products of the three matrices come to the same numbers).
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  return parent_ ? parent_->localToWorld() * local : local;
}

// Needs a parent; position() takes the local value for a root instead.
glm::vec3 Object::positionUnderParent() const {
  return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Object::setPositionUnderParent(glm::vec3 world) {
  localPosition_ = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Object::parentRotation() const {
  return parent_ ? parent_->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat Object::rotation() const { return parentRotation() * localRotation_; }

// World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
// keeps rounding from building up over repeated turns.
void Object::setRotation(glm::quat world) {
  localRotation_ = glm::normalize(glm::inverse(parentRotation()) * world);
}

glm::vec3 Object::eulerAngles() const { return quatToEuler(rotation()); }
float Object::yaw() const { return yawOf(rotation()); }
void Object::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
glm::vec3 Object::localEulerAngles() const { return quatToEuler(localRotation_); }
void Object::setLocalEulerAngles(glm::vec3 degrees) { localRotation_ = eulerToQuat(degrees); }

glm::vec3 Object::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Object::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Object::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Object::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Object::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 direction = target - position();
  // A target at the object's own place gives no direction, so the rotation stays as it was.
  if (glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  glm::vec3 up = glm::normalize(worldUp);
  // The cross product of parallel vectors is zero and could not be normalized.
  if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0, 0, 1);  // straight up or down
  // This order keeps the axes' convention: up +y and direction +z give right +x.
  glm::vec3 right = glm::normalize(glm::cross(up, direction));
  glm::mat3 basis(right, glm::cross(direction, right), direction);  // columns: right, up, forward
  setRotation(glm::quat_cast(basis));
}

void Object::rotate(glm::vec3 axis, float degrees, Space space) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // A turn multiplied on the right acts about the object's own axes, on the left about the
  // world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * turn);
  else
    setRotation(turn * rotation());
}

void Object::rotate(glm::vec3 eulerDegrees, Space space) {
  glm::quat turn = eulerToQuat(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * turn);
  else
    setRotation(turn * rotation());
}

// A Self offset is rotated but not scaled: (0, 0, 2) moves two world units forward whatever the
// object's scale.
void Object::translate(glm::vec3 offset, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Object::attach(std::unique_ptr<Component> component, uint32_t hooks) {
  Component& c = *component;
  c.object_ = this;
  c.game_ = game_;
  components_.push_back(std::move(component));
  // Registration comes last, when the component already knows its object and game and is owned by
  // components_.
  game_->registerComponent(c, hooks);
}

// A null object leaves game_ null, and get() then returns null without a lookup.
ObjectRef::ObjectRef(Object* object) {
  if (!object) return;
  game_ = &object->game();
  id_ = object->id();
}

Object* ObjectRef::get() const { return game_ ? game_->resolve(id_) : nullptr; }

}  // namespace outposts
