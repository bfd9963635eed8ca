#include "platform/Game.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>

#include "platform/Gui.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

// Objects by name or tag, each list in creation order, for finds that never scan the scene.
class Game::OrderedIndex {
 public:
  void insert(const std::string& key, Object* object) {
    auto& list = map_[key];
    auto at = std::lower_bound(list.begin(), list.end(), object, bySerial);
    list.insert(at, object);
  }
  void erase(const std::string& key, Object* object) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    auto& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), object, bySerial);
    if (at != list.end() && *at == object) list.erase(at);
    if (list.empty()) map_.erase(it);
  }
  // Takes every object that `gone` holds out of the lists of `keys`, each list in one pass:
  // the lists of names that many objects share (the children of every column) are long, and
  // erasing their removed objects one by one moves the rest of the list each time.
  template <class Gone>
  void eraseAll(const std::vector<const std::string*>& keys, Gone gone) {
    lists_.clear();
    for (const std::string* key : keys)
      if (auto it = map_.find(*key); it != map_.end()) lists_.push_back(it);
    auto byList = [](Map::iterator a, Map::iterator b) { return &a->second < &b->second; };
    auto sameList = [](Map::iterator a, Map::iterator b) { return &a->second == &b->second; };
    std::sort(lists_.begin(), lists_.end(), byList);
    lists_.erase(std::unique(lists_.begin(), lists_.end(), sameList), lists_.end());
    for (Map::iterator it : lists_) {
      auto& list = it->second;
      list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
      if (list.empty()) map_.erase(it);
    }
  }
  const std::vector<Object*>* find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  static bool bySerial(const Object* a, const Object* b) { return a->serial() < b->serial(); }
  using Map = std::map<std::string, std::vector<Object*>, std::less<>>;
  Map map_;
  std::vector<Map::iterator> lists_;  // eraseAll's lists, refilled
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
      names_(std::make_unique<OrderedIndex>()),
      tags_(std::make_unique<OrderedIndex>()) {}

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
  ++wakeDepth_;
  const uint64_t call = ++wakeCalls_;
  std::vector<Component*> batch(pendingAwake_.begin() + static_cast<long>(parked), pendingAwake_.end());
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
  removalsPending_ = true;
  parkedChanged_ = true;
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
  if (!removalsPending_) return;
  removalsPending_ = false;

  steps_.endStepsOfRemoved();
  compactLists();
  removedNames_.clear();
  removedTags_.clear();
  for (auto& o : objects_) {
    if (!o->removed_) continue;
    if (o->parent_ && !o->parent_->removed_) {
      auto& siblings = o->parent_->children_;
      siblings.erase(std::find(siblings.begin(), siblings.end(), o.get()));
    }
    removedNames_.push_back(&o->name_);
    if (!o->tag_.empty()) {
      removedTags_.push_back(&o->tag_);
      ++tagVersion_;
    }
    Slot& slot = slots_[o->id_.index];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots_.push_back(o->id_.index);
  }
  eraseRemoved(*names_, removedNames_);
  eraseRemoved(*tags_, removedTags_);
  // Components go with their objects; their destructors may still call into physics and
  // audio, which outlive this.
  auto first = std::stable_partition(objects_.begin(), objects_.end(),
                                     [](const std::unique_ptr<Object>& o) { return !o->removed_; });
  std::vector<std::unique_ptr<Object>> gone;
  gone.reserve(static_cast<size_t>(objects_.end() - first));
  std::move(first, objects_.end(), std::back_inserter(gone));
  objects_.erase(first, objects_.end());
  gone.clear();
}

// The keys are the names or tags of the removed objects (their strings live until the
// objects go).
void Game::eraseRemoved(OrderedIndex& index, std::vector<const std::string*>& keys) {
  index.eraseAll(keys, [](const Object* o) { return o->removed_; });
}

void Game::compactLists() {
  auto dead = [](const Component* c) { return c->object_->removed_; };
  for (auto* list :
       {&fixedUpdaters_, &updaters_, &lateUpdaters_, &guiUsers_, &screenListeners_, &pendingAwake_, &pendingStart_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  parkedChanged_ = true;
}

void Game::indexName(Object& object, const std::string& oldName) {
  names_->erase(oldName, &object);
  names_->insert(object.name_, &object);
}

void Game::indexTag(Object& object, const std::string& oldTag) {
  if (!oldTag.empty()) tags_->erase(oldTag, &object);
  if (!object.tag_.empty()) tags_->insert(object.tag_, &object);
  ++tagVersion_;
}

Object* Game::find(std::string_view name) const {
  if (const auto* list = names_->find(name))
    for (Object* o : *list)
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
