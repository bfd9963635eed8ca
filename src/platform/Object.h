// Object: a scene object — name, tag, active flag, place in the hierarchy, transform, and
// the components it owns.
//
// Owned by Game, which creates it (Game::createObject, Game::instantiate) and removes it at
// the end of the frame in which Game::remove() was asked (or after a delay). A raw Object*
// stays valid until that removal; code that keeps a reference across frames keeps an
// ObjectRef, which turns empty when the object goes.
//
// Transform conventions: y is up; an object's forward is rotation × (0, 0, 1), right is
// rotation × (1, 0, 0). A positive yaw about y turns forward from +z towards +x. Euler
// angles are degrees, applied z first, then x, then y; read back in [0, 360).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace outposts {

class Game;
class UIRect;
struct ObjectIndexList;

// Identifies an object for as long as it lives; resolves to null afterwards.
struct ObjectId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// The steps a component class overrides, found at compile time so that the frame walks
// only the components that have something to do in each stage.
enum Hook : uint32_t {
  kHookAwake = 1u << 0,
  kHookStart = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookLateUpdate = 1u << 4,
  kHookGUI = 1u << 5,
  kHookTrigger = 1u << 6,
  kHookScreen = 1u << 7,
};

// Overrides must be public for the detection to see them.
template <class T>
constexpr uint32_t hooksOf() {
  using Plain = void (Component::*)();
  uint32_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::awake), Plain>) hooks |= kHookAwake;
  if constexpr (!std::is_same_v<decltype(&T::start), Plain>) hooks |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Plain>) hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::update), Plain>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Plain>) hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onGUI), Plain>) hooks |= kHookGUI;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>)
    hooks |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::onScreenChange), Plain>) hooks |= kHookScreen;
  return hooks;
}

enum class Space { Self, World };

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // --- Identity ---
  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);  // "" is untagged
  ObjectId id() const { return id_; }
  uint64_t serial() const { return serial_; }  // creation order within the process
  Game& game() const { return *game_; }

  // --- Activity and removal ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool isRemoved() const { return removed_; }  // removal asked; gone at the end of the frame

  // --- One screen's: what this object and its children hold belongs to the screen that
  // shows the battle (the HUD, the results panel, the loading fade, what each peer of a
  // network match draws its own way) and not to the battle itself. The state digest leaves
  // them out, so peers whose screens differ keep equal digests. Game code must not decide
  // anything of the battle by them. ---
  bool perScreen() const { return perScreen_; }
  void setPerScreen(bool perScreen) { perScreen_ = perScreen; }
  bool perScreenInHierarchy() const;  // this object or one of its parents is one screen's

  // --- Hierarchy: children keep the order in which they were attached ---
  Object* parent() const { return parent_; }
  // Attaches to `parent` (null: a root). With keepWorld the object stays where it is.
  void setParent(Object* parent, bool keepWorld = true);
  const std::vector<Object*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // The first direct child of that name; "a/b" walks down a path. Null when none.
  Object* findChild(std::string_view path) const;

  // --- Transform (local values are relative to the parent) ---
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) { localScale_ = s; }
  // A root's world place is its local one: asked for many times a step (every column's
  // march), it costs no call.
  glm::vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  void setPosition(glm::vec3 world) {
    if (parent_)
      setPositionUnderParent(world);
    else
      localPosition_ = world;
  }
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;  // world, degrees in [0, 360)
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);
  float yaw() const;  // eulerAngles().y, to the bit
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 lossyScale() const;  // the world scale, ignoring skew
  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  // Turns so that forward points at `target`, with up as close to `worldUp` as it can be.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
  void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);  // z, then x, then y
  void translate(glm::vec3 offset, Space space = Space::World);

  // --- Components: in the order they were added ---
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_base_of_v<UIRect, T>) hasUiElement_ = true;
    ref.classKey_ = classKeyOf<T>();
    attach(std::move(component), hooksOf<T>());
    return ref;
  }
  // Room for this many children and components, for a builder that knows how many it adds
  // (a template copied thousands of times a battle).
  void reserve(size_t children, size_t components) {
    children_.reserve(children);
    components_.reserve(components);
  }
  // Whether some component of this object is an interface element (UIRect): the pointer's
  // search over the interface passes the others by without looking at their components.
  bool hasUiElement() const { return hasUiElement_; }
  // This object's first T. A class no other derives from (final) is found by the key of
  // the class it was added as, which costs a comparison where a cast walks the class tree:
  // the battle asks for its bases' renderers and managers many times a frame.
  template <class T>
  T* get() const {
    if constexpr (std::is_final_v<T>) {
      for (const auto& c : components_)
        if (c->classKey_ == classKeyOf<T>()) return static_cast<T*>(c.get());
    } else {
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // This object's first T, else its children's, depth first in child order.
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (Object* c : children_)
      if (T* t = c->getInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Game;
  Object(Game& game, std::string name, ObjectId id, uint64_t serial);
  void attach(std::unique_ptr<Component> component, uint32_t hooks);
  void refreshActive(bool parentActive);
  bool waitsToWake() const;  // whether a component of this tree has not woken yet
  glm::quat parentRotation() const;
  glm::vec3 positionUnderParent() const;
  void setPositionUnderParent(glm::vec3 world);

  // This object's place among the objects of its name in the game's index: a list in
  // creation order, linked through the objects so that a removal or a rename takes the
  // object out without a search (Game.cpp).
  struct IndexLink {
    Object* prev = nullptr;
    Object* next = nullptr;
    ObjectIndexList* list = nullptr;  // null: in no list
  };

  Game* game_;
  std::string name_;
  std::string tag_;
  ObjectId id_;
  uint64_t serial_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool removed_ = false;
  bool persistent_ = false;
  bool hasUiElement_ = false;
  bool perScreen_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::vector<std::unique_ptr<Component>> components_;
  IndexLink nameLink_;
};

// A reference that survives its object: get() is null once the object has been removed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* object);  // NOLINT: a reference is made from an object implicitly
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return id_ == other.id_ && game_ == other.game_; }
  bool is(const Object* object) const { return object ? *this == ObjectRef(const_cast<Object*>(object)) : !get(); }

 private:
  Game* game_ = nullptr;
  ObjectId id_;
};

}  // namespace outposts
