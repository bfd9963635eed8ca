#include "platform/Game.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "platform/Gui.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

// The objects of one name, first to last in creation order, linked through
// the objects themselves (Object::IndexLink). The key is the index's copy.
struct ObjectIndexList {
  Object* first = nullptr;
  Object* last = nullptr;
  const std::string* key = nullptr;
};

// Objects by name, each list in creation order, for finds that never scan the scene:
// an object joins at its creation place (a new one at the end at once) and leaves without a
// search, so removing a column's objects costs what it removes.
class Game::OrderedIndex {
 public:
  explicit OrderedIndex(Object::IndexLink Object::*link) : link_(link) {}

  void insert(const std::string& key, Object* object) {
    auto [it, made] = map_.try_emplace(key);
    ObjectIndexList& list = it->second;
    if (made) list.key = &it->first;
    Object::IndexLink& link = object->*link_;
    link.list = &list;
    // Renamed or retagged objects go back among older ones; new ones are the newest.
    Object* before = list.last;
    while (before && before->serial() > object->serial()) before = (before->*link_).prev;
    link.prev = before;
    link.next = before ? (before->*link_).next : list.first;
    (link.prev ? (link.prev->*link_).next : list.first) = object;
    (link.next ? (link.next->*link_).prev : list.last) = object;
  }
  void erase(Object* object) {
    Object::IndexLink& link = object->*link_;
    ObjectIndexList* list = link.list;
    if (!list) return;
    (link.prev ? (link.prev->*link_).next : list->first) = link.next;
    (link.next ? (link.next->*link_).prev : list->last) = link.prev;
    link = {};
    if (!list->first) map_.erase(map_.find(*list->key));
  }
  // The first object of the key, then next(o) to the last; null past it.
  Object* first(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second.first;
  }
  Object* next(const Object* object) const { return (object->*link_).next; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  Object::IndexLink Object::*link_;
  std::unordered_map<std::string, ObjectIndexList, KeyHash, std::equal_to<>> map_;
};

// Objects by tag, each list an array in creation order: a tag's objects are walked whole
// (every column, every base), which an array does faster than links. Removal takes a
// frame's dying objects out of each list in one pass from the first of them, comparing
// pointers, without looking at the objects that stay.
class Game::TagIndex {
 public:
  void insert(const std::string& tag, Object* object) {
    std::vector<Object*>& list = map_.try_emplace(tag).first->second;
    if (list.empty() || list.back()->serial() < object->serial())
      list.push_back(object);  // a new object: the newest
    else
      list.insert(std::lower_bound(list.begin(), list.end(), object, bySerial), object);
  }
  void erase(const std::string& tag, Object* object) {
    auto it = map_.find(tag);
    if (it == map_.end()) return;
    std::vector<Object*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), object, bySerial);
    if (at != list.end() && *at == object) list.erase(at);
    if (list.empty()) map_.erase(it);
  }
  // `dying` in creation order; each keeps the tag it is listed under until this is done.
  void eraseDying(const std::vector<Object*>& dying) {
    tagged_.clear();
    for (Object* o : dying)
      if (!o->tag().empty()) tagged_.push_back({&*map_.find(o->tag()), o});
    if (tagged_.empty()) return;
    // Grouped by list, each group still in creation order.
    std::sort(tagged_.begin(), tagged_.end(), [](const Tagged& a, const Tagged& b) {
      return a.entry != b.entry ? a.entry < b.entry : a.object->serial() < b.object->serial();
    });
    for (size_t from = 0; from < tagged_.size();) {
      Entry* entry = tagged_[from].entry;
      std::vector<Object*>& list = entry->second;
      size_t next = from;
      auto kept = std::lower_bound(list.begin(), list.end(), tagged_[from].object, bySerial);
      for (auto it = kept; it != list.end(); ++it) {
        if (next < tagged_.size() && tagged_[next].entry == entry && *it == tagged_[next].object)
          ++next;
        else
          *kept++ = *it;
      }
      list.erase(kept, list.end());
      while (next < tagged_.size() && tagged_[next].entry == entry) ++next;  // none is left out
      from = next;
      if (list.empty()) map_.erase(entry->first);
    }
  }
  const std::vector<Object*>* find(std::string_view tag) const {
    auto it = map_.find(tag);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, std::vector<Object*>, KeyHash, std::equal_to<>>;
  using Entry = Map::value_type;
  struct Tagged {
    Entry* entry;
    Object* object;
  };
  static bool bySerial(const Object* a, const Object* b) { return a->serial() < b->serial(); }
  Map map_;
  std::vector<Tagged> tagged_;  // eraseDying's objects, refilled
};

Game::Game(GameConfig config)
    : catalogue_(&log_),
      random_(config.seed),
      prefs_(config.prefs ? std::move(config.prefs) : makeMemoryPrefStore()),
      adverts_(config.adverts ? std::move(config.adverts) : std::make_unique<RecordingAdverts>()),
      addressOpener_(config.addressOpener ? std::move(config.addressOpener)
                                          : std::make_unique<RecordingAddressOpener>()),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<RecordingAudio>()),
      matches_(config.matches ? config.matches : &noMatches_),
      fonts_(config.fonts ? std::move(config.fonts) : std::make_unique<EstimatedFontMetrics>()),
      replays_(config.replays ? std::move(config.replays) : std::make_unique<RecordingReplayShelf>()),
      sounds_(clock_.timeSource(), std::move(config.clipSeconds)),
      physics_(std::make_unique<Physics>(*this)),
      gui_(std::make_unique<Gui>(*this)),
      ui_(std::make_unique<UISystem>(*this)),
      renderSettings_(std::make_unique<RenderSettings>()),
      names_(std::make_unique<OrderedIndex>(&Object::nameLink_)),
      tags_(std::make_unique<TagIndex>()) {}

Game::~Game() {
  // Steps first (their frames may refer to components), then the objects, whose
  // components still reach physics and audio as they go.
  steps_.clear();
  for (auto& o : objects_) o->removed_ = true;
  objects_.clear();
}

// ---------------------------------------------------------------------------------------
// The frame

void Game::tick(double realFrameTime) {
  clock_.beginFrame(realFrameTime);
  steps_.setClock(clock_.preciseTime(), clock_.frameCount());
  applySceneLoad();
  noticeScreen();
  runAwakeAndStart();
  runFixedSteps();
  ui_->dispatchClicks();
  if (navigation_) navigation_->step(clock_.deltaTime());
  runHook(kHookUpdate);
  steps_.resumeDue();
  runHook(kHookLateUpdate);
  gui_->beginPass();
  runHook(kHookGUI);
  if (drawer_) drawer_(*this);
  runRemovals();
}

Navigation& Game::navigation() {
  if (!navigation_) navigation_ = std::make_unique<Navigation>(*this);
  return *navigation_;
}

void Game::runFixedSteps() {
  while (clock_.takeFixedStep()) {
    clock_.setInFixedStep(true);
    runHook(kHookFixedUpdate);
    physics_->step(Clock::kFixedDeltaTime);
    physics_->findContacts();
    clock_.setInFixedStep(false);
  }
}

void Game::noticeScreen() {
  if (screen_.sameShape(noticedScreen_)) return;
  noticedScreen_ = screen_;
  ++screenVersion_;
  runHook(kHookScreen);
}

void Game::runHook(uint32_t hook) {
  std::vector<Component*>* list = nullptr;
  void (Component::*call)() = nullptr;
  switch (hook) {
    case kHookFixedUpdate: list = &fixedUpdaters_, call = &Component::fixedUpdate; break;
    case kHookUpdate: list = &updaters_, call = &Component::update; break;
    case kHookLateUpdate: list = &lateUpdaters_, call = &Component::lateUpdate; break;
    case kHookGUI: list = &guiUsers_, call = &Component::onGUI; break;
    case kHookScreen: list = &screenListeners_, call = &Component::onScreenChange; break;
    default: assert(false && "runHook takes a per-frame step or the screen's notice"); return;
  }
  // Index, not iterators: components added during the walk append to the list (and are
  // skipped, not started yet).
  for (size_t i = 0; i < list->size(); ++i) {
    Component* c = (*list)[i];
    if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_) (c->*call)();
  }
}

size_t Game::nextSharedSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Game::wakePending() {
  if (buildDepth_ > 0) return;
  // awake() may copy templates, which wakes their components through a nested call: each
  // call takes the waiting list as it stands, so no component is woken twice.
  const size_t parked = parkedChanged_ || wakeDepth_ > 0 ? 0 : std::min(parkedCount_, pendingAwake_.size());
  parkedChanged_ = false;
  // A buffer of its own for each depth of nesting, kept from call to call: a copy of a
  // template wakes without an allocation.
  if (wakeBatches_.size() <= static_cast<size_t>(wakeDepth_))
    wakeBatches_.push_back(std::make_unique<std::vector<Component*>>());
  std::vector<Component*>& batch = *wakeBatches_[static_cast<size_t>(wakeDepth_)];
  batch.assign(pendingAwake_.begin() + static_cast<long>(parked), pendingAwake_.end());
  ++wakeDepth_;
  const uint64_t call = ++wakeCalls_;
  pendingAwake_.resize(parked);
  pendingMayWake_ = false;  // those put back below are inactive; awake() may add others
  size_t putBack = 0;
  bool nested = false;
  for (Component* c : batch) {
    if (c->object_->removed_ || c->awoken_) continue;
    if (!c->object_->activeInHierarchy_) {
      pendingAwake_.push_back(c);
      ++putBack;
      continue;
    }
    awakeComponent(*c);
    nested = nested || wakeCalls_ != call || pendingAwake_.size() != parked + putBack;
  }
  --wakeDepth_;
  // Only a list that holds nothing but what this call parked may be skipped next time.
  parkedCount_ = nested || pendingAwake_.size() != parked + putBack ? 0 : pendingAwake_.size();
}

void Game::runAwakeAndStart() {
  wakePending();
  size_t kept = 0;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->object_->removed_) continue;
    if (!c->enabled_ || !c->object_->activeInHierarchy_) {
      pendingStart_[kept++] = c;
      continue;
    }
    c->started_ = true;
    c->start();
  }
  pendingStart_.resize(kept);
}

void Game::awakeComponent(Component& c) {
  c.awoken_ = true;
  pendingStart_.push_back(&c);
  c.awake();
}

void Game::registerComponent(Component& c, uint32_t hooks) {
  c.hooks_ = hooks;
  c.order_ = nextComponentOrder_++;
  if (hooks & kHookFixedUpdate) fixedUpdaters_.push_back(&c);
  if (hooks & kHookUpdate) updaters_.push_back(&c);
  if (hooks & kHookLateUpdate) lateUpdaters_.push_back(&c);
  if (hooks & kHookGUI) guiUsers_.push_back(&c);
  if (hooks & kHookScreen) screenListeners_.push_back(&c);
  // Outside a scene build or template copy, a component added to an active object wakes
  // at once, as it would in any engine; otherwise when its tree is complete and active.
  if (buildDepth_ == 0 && c.object_->activeInHierarchy_) {
    awakeComponent(c);
    return;
  }
  pendingAwake_.push_back(&c);
  if (c.object_->activeInHierarchy_) pendingMayWake_ = true;
}

// ---------------------------------------------------------------------------------------
// Scenes

void Game::loadScene(std::string_view name) {
  int index = catalogue_.indexOf(name);
  if (index < 0) {
    const RefusedScene* refused = catalogue_.findRefused(name);
    log("Scene \"" + std::string(name) + "\" is not in the scene list." + (refused ? " " + refused->why : ""));
    return;
  }
  pendingIndex_ = index;
}

void Game::loadScene(int buildIndex) {
  if (!catalogue_.at(buildIndex)) {
    log("No scene at build position " + std::to_string(buildIndex) + ".");
    return;
  }
  pendingIndex_ = buildIndex;
}

void Game::applySceneLoad() {
  if (pendingIndex_ < 0) return;
  const SceneDefinition& scene = *catalogue_.at(std::exchange(pendingIndex_, -1));
  if (scene.check) {
    std::string fault = scene.check(*this);
    if (!fault.empty()) {
      log("Scene \"" + scene.name + "\" cannot be loaded: " + fault);
      return;
    }
  }
  for (auto& o : objects_) {
    const Object* root = o.get();
    while (root->parent_) root = root->parent_;
    if (!root->persistent_ && !o->removed_) markRemoved(*o);
  }
  runRemovals();
  prefs_->checkpoint();  // the quiet moment between scenes
  activeScene_ = scene.name;
  activeIndex_ = catalogue_.indexOf(scene.name);
  ++sceneLoads_;
  clock_.markLevelLoad();
  ++buildDepth_;
  scene.build(*this);
  --buildDepth_;
  if (sceneListener_) sceneListener_(activeScene_);
}

// ---------------------------------------------------------------------------------------
// Objects

Object& Game::createObject(std::string name, Object* parent) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  ObjectId id{index, ++slot.generation};
  auto object = std::unique_ptr<Object>(new Object(*this, std::move(name), id, nextSerial_++));
  Object& ref = *object;
  slot.object = &ref;
  objects_.push_back(std::move(object));
  names_->insert(ref.name_, &ref);
  if (parent) ref.setParent(parent, false);
  return ref;
}

Object& Game::instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation, Object* parent) {
  ++buildDepth_;
  Object& root = createObject(prefab.name, parent);
  root.setPosition(position);
  root.setRotation(rotation);
  if (prefab.build) prefab.build(root);
  --buildDepth_;
  // The copy is whole now: wake it, unless a scene is being built around it.
  wakePending();
  return root;
}

void Game::remove(Object& object, float delay) {
  if (object.removed_) return;
  if (delay > 0.0f) {
    delayed_.push_back(DelayedRemoval{object.id(), clock_.preciseTime() + static_cast<double>(delay)});
    return;
  }
  // The object goes at the end of the frame; its children with it.
  removing_.push_back(&object);
}

void Game::keepAcrossScenes(Object& object) {
  Object* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

Object* Game::resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

void Game::markRemoved(Object& object) {
  if (object.removed_) return;
  object.removed_ = true;
  dying_.push_back(&object);  // the removal stage takes its components out of the waiting list too
  for (Object* c : object.children_) markRemoved(*c);
}

void Game::runRemovals() {
  if (!delayed_.empty()) {
    const double now = clock_.preciseTime();
    size_t kept = 0;
    for (const DelayedRemoval& d : delayed_) {
      Object* o = resolve(d.id);
      if (!o) continue;
      if (now + 1e-6 >= d.at)
        removing_.push_back(o);
      else
        delayed_[kept++] = d;
    }
    delayed_.resize(kept);
  }
  for (Object* o : removing_) markRemoved(*o);
  removing_.clear();
  if (dying_.empty()) return;

  steps_.endStepsOfRemoved();
  // In creation order, as a walk over every object would meet them: the free slots are
  // handed out and the objects destroyed in the same order as ever.
  auto bySerial = [](const Object* a, const Object* b) { return a->serial() < b->serial(); };
  if (!std::is_sorted(dying_.begin(), dying_.end(), bySerial)) std::sort(dying_.begin(), dying_.end(), bySerial);
  compactLists();
  tags_->eraseDying(dying_);
  unlinkDying();
  eraseDying();
}

// Takes the dying objects out of their parents' children, the indexes and the slots.
void Game::unlinkDying() {
  for (Object* o : dying_) {
    if (o->parent_ && !o->parent_->removed_) {
      auto& siblings = o->parent_->children_;
      siblings.erase(std::find(siblings.begin(), siblings.end(), o));
    }
    names_->erase(o);
    if (!o->tag_.empty()) ++tagVersion_;
    Slot& slot = slots_[o->id_.index];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots_.push_back(o->id_.index);
  }
}

// Where `object` stands in the creation-ordered list, searched from `from` on: the next
// place first (a tree's objects stand together), then in strides that double.
Game::ObjectList::iterator Game::placeOf(ObjectList::iterator from, const Object* object) {
  if (from != objects_.end() && from->get() == object) return from;
  auto before = [](const std::unique_ptr<Object>& o, const Object* d) { return o->serial() < d->serial(); };
  size_t stride = 1;
  auto low = from;
  while (static_cast<size_t>(objects_.end() - low) > stride && before(low[static_cast<long>(stride)], object)) {
    low += static_cast<long>(stride);
    stride *= 2;
  }
  const auto high = static_cast<size_t>(objects_.end() - low) > stride ? low + static_cast<long>(stride) + 1 : objects_.end();
  return std::lower_bound(low, high, object, before);
}

// Closes the gaps the dying objects leave in the creation-ordered list, from the first of
// them on, moving the stretches between them; the others keep their order. Their
// components go with them, and their destructors may still call into physics and audio,
// which outlive this.
void Game::eraseDying() {
  auto at = placeOf(objects_.begin(), dying_.front());
  auto kept = at;
  for (size_t next = 0; next < dying_.size(); ++next) {
    assert(at != objects_.end() && at->get() == dying_[next] && "every dying object is in the object list");
    gone_.push_back(std::move(*at));
    const auto stretchEnd = next + 1 < dying_.size() ? placeOf(at + 1, dying_[next + 1]) : objects_.end();
    kept = std::move(at + 1, stretchEnd, kept);
    at = stretchEnd;
  }
  objects_.erase(kept, objects_.end());
  dying_.clear();
  gone_.clear();
}

// The per-step lists hold their components in registration order, so the dying ones are
// found by a walk from the first of them, comparing pointers; the waiting lists are looked
// through only when a dying component may be in them.
void Game::compactLists() {
  bool mayWait = false, mayStart = false;
  for (const Object* o : dying_)
    for (const auto& c : o->components_) {
      mayWait = mayWait || !c->awoken_;
      mayStart = mayStart || (c->awoken_ && !c->started_);
    }
  eraseDyingFrom(fixedUpdaters_, kHookFixedUpdate);
  eraseDyingFrom(updaters_, kHookUpdate);
  eraseDyingFrom(lateUpdaters_, kHookLateUpdate);
  eraseDyingFrom(guiUsers_, kHookGUI);
  eraseDyingFrom(screenListeners_, kHookScreen);
  if (mayWait) eraseDyingWaiting();
  auto dead = [](const Component* c) { return c->object_->removed_; };
  if (mayStart) pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
}

// The parked components that stay keep their order at the front of the list, still parked:
// the next wake goes on skipping them.
void Game::eraseDyingWaiting() {
  size_t kept = 0, parkedKept = 0;
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c->object_->removed_) continue;
    if (i < parkedCount_) ++parkedKept;
    pendingAwake_[kept++] = c;
  }
  pendingAwake_.resize(kept);
  parkedCount_ = parkedKept;
}

void Game::eraseDyingFrom(std::vector<Component*>& list, uint32_t hook) {
  dyingHooked_.clear();
  for (const Object* o : dying_)
    for (const auto& c : o->components_)
      if (c->hooks_ & hook) dyingHooked_.push_back(c.get());
  if (dyingHooked_.empty()) return;
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  if (!std::is_sorted(dyingHooked_.begin(), dyingHooked_.end(), byOrder))
    std::sort(dyingHooked_.begin(), dyingHooked_.end(), byOrder);
  auto first = std::lower_bound(list.begin(), list.end(), dyingHooked_.front(), byOrder);
  size_t next = 0;
  auto kept = first;
  for (auto it = first; it != list.end(); ++it) {
    if (next < dyingHooked_.size() && *it == dyingHooked_[next])
      ++next;
    else
      *kept++ = *it;
  }
  assert(next == dyingHooked_.size() && "every component of a step is in that step's list");
  list.erase(kept, list.end());
}

void Game::indexName(Object& object) {
  names_->erase(&object);
  names_->insert(object.name_, &object);
}

void Game::indexTag(Object& object, const std::string& oldTag) {
  if (!oldTag.empty()) tags_->erase(oldTag, &object);
  if (!object.tag_.empty()) tags_->insert(object.tag_, &object);
  ++tagVersion_;
}

Object* Game::find(std::string_view name) const {
  for (Object* o = names_->first(name); o; o = names_->next(o))
    if (o->activeInHierarchy_) return o;
  return nullptr;
}

void Game::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
  out.clear();
  if (const auto* list = tags_->find(tag))
    for (Object* o : *list)
      if (o->activeInHierarchy_) out.push_back(o);
}

std::vector<Object*> Game::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  findAllWithTag(tag, out);
  return out;
}

Object* Game::findWithTag(std::string_view tag) const {
  if (const auto* list = tags_->find(tag))
    for (Object* o : *list)
      if (o->activeInHierarchy_) return o;
  return nullptr;
}

void Game::setListener(float volume, bool paused) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  listenerPaused_ = paused;
  audio_->setListener(listenerVolume_, listenerPaused_);
}

void Game::setMusicTension(float tension) {
  const float clamped = std::isnan(tension) ? 0.0f : std::clamp(tension, 0.0f, 1.0f);
  if (clamped == musicTension_) return;
  musicTension_ = clamped;
  audio_->setMusicTension(musicTension_);
}

}  // namespace outposts
