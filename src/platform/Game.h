// Game: everything of one process — the objects of the active scene (and those kept across
// scenes), the scene catalogue, the clock, input, random source, log, preference store,
// services (adverts, address opener, sound, the replay shelf), the font's metrics, physics
// and the process-wide values of the game's components.
//
// There are no globals: tests make a fresh Game. One frame, tick(), runs these stages in
// this order, all on the calling thread:
//   1. scene load   apply a pending scene load (old objects removed, new ones built)
//   2. screen       when the screen's size or density differs from the last frame's:
//                   screenVersion() goes up, then onScreenChange() of the started ones
//   3. awake/start  awake() then start() for the components that have not had them
//   4. fixed steps  each: fixedUpdate() of all, rigid bodies, trigger contacts
//   5. interface    clicks on retained interface buttons run their handlers
//   6. navigation   the crowd of navigation agents moves; their objects follow (Navigation.h)
//   7. update       update() of all
//   8. timed steps  steps whose waits ended this frame, in the order they began waiting
//   9. late update  lateUpdate() of all
//  10. GUI          onGUI() of all, into this frame's immediate-mode GUI list
//  11. drawing      the drawer set by the device, if any
//  12. removals     objects whose removal was asked (or whose delay has run out) go
// Components run in the order in which they were created.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Clock.h"
#include "platform/FontMetrics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MatchService.h"
#include "platform/Object.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/SceneCatalogue.h"
#include "platform/Services.h"
#include "platform/SoundTimeline.h"
#include "platform/StepScheduler.h"

namespace outposts {

class Physics;
class Navigation;
class Gui;
class UISystem;
struct RenderSettings;

// A template: a named builder that fills a fresh object tree. Game::instantiate() makes the
// root (named after the template, at the given position and rotation) and hands it over.
struct Prefab {
  std::string name;
  std::function<void(Object& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// The screen as the game sees it: its size in pixels, its density and the sleep timeout.
// The device sets it before a frame (a window resized, full screen toggled, a phone turned),
// and so does a replay's recorded Screen event; the frame's screen stage tells the
// components that lay out from it (Component::onScreenChange).
struct Screen {
  int width = 1280;
  int height = 720;
  int sleepTimeout = -2;  // -1 never sleep, -2 the system's setting
  float dpiScale = 1.0f;  // pixels per point: 1 on a desktop screen, 2 to 4 on a phone

  // The same size and density: what a layout depends on (the sleep timeout is not).
  bool sameShape(const Screen& other) const {
    return width == other.width && height == other.height && dpiScale == other.dpiScale;
  }
};

struct GameConfig {
  uint64_t seed = 1;
  std::unique_ptr<PrefStore> prefs;  // null: a store in memory
  std::unique_ptr<Adverts> adverts;  // null: recording ones (likewise below)
  std::unique_ptr<AddressOpener> addressOpener;
  std::unique_ptr<AudioPlayback> audio;
  MatchService* matches = nullptr;  // not owned: the app's, outliving the game; null none
  std::unique_ptr<FontMetrics> fonts;  // null: an estimate (EstimatedFontMetrics)
  std::unique_ptr<ReplayShelf> replays;
  // The length of each clip in seconds (0 unknown), for the game's own answer to whether a
  // sound still plays (SoundTimeline.h); null: every length unknown.
  SoundTimeline::ClipLengths clipSeconds;
};

class Game {
 public:
  explicit Game(GameConfig config = {});
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  // --- The frame ---
  void tick(double realFrameTime);  // one frame of the stages above
  using Drawer = std::function<void(Game&)>;
  void setDrawer(Drawer drawer) { drawer_ = std::move(drawer); }
  // Whether frames are drawn: a drawer is set, or a viewer that draws the frames it shows
  // itself (the replay window) says the next frame is seen. Effects that are only seen skip
  // their work when nobody watches (a headless run, a replay seeking ahead unseen).
  bool drawsFrames() const { return framesShown_ || static_cast<bool>(drawer_); }
  void setFramesShown(bool shown) { framesShown_ = shown; }

  // --- Scenes ---
  SceneCatalogue& scenes() { return catalogue_; }
  // Asks for a scene change at the start of the next frame. Unknown names and scenes whose
  // check fails are refused with a log line; the active scene stays.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeIndex_; }
  bool sceneLoadPending() const { return pendingIndex_ >= 0; }
  // Scenes loaded so far, a reload of the same scene too (a recording tells battles apart by it).
  uint64_t sceneLoads() const { return sceneLoads_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Called at every scene change with the new scene's name (headless play prints it).
  void setSceneListener(std::function<void(const std::string&)> listener) {
    sceneListener_ = std::move(listener);
  }

  // --- Objects ---
  Object& createObject(std::string name, Object* parent = nullptr);
  Object& instantiate(const Prefab& prefab, glm::vec3 position,
                      glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Object* parent = nullptr);
  // Removes the object and its children at the end of this frame, or `delay` seconds of
  // game time from now. Until then it is still found and still runs.
  void remove(Object& object, float delay = 0.0f);
  // The object (a root) and its children survive scene loads.
  void keepAcrossScenes(Object& object);
  Object* resolve(ObjectId id) const;

  // The first active object of that name, in creation order; null when none.
  Object* find(std::string_view name) const;
  // Objects with the tag, active ones only, in creation order. The first form fills the
  // caller's buffer (cleared first) so that a per-frame scan allocates nothing.
  void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  Object* findWithTag(std::string_view tag) const;
  // Goes up whenever what findAllWithTag returns may have changed (a tag set or cleared, an
  // object removed, an object switched on or off) and at movedTagged(). Indexes built over
  // the tagged objects (the castle battle's nearest-unit grid) compare it to know when to
  // build anew.
  uint64_t tagVersion() const { return tagVersion_; }
  // Objects were put elsewhere outside the navigation stage (a navigation mesh rebuilt puts
  // every agent back on it): indexes over tagged objects' positions build anew.
  void movedTagged() { ++tagVersion_; }
  size_t objectCount() const { return objects_.size(); }
  // Every object, in creation order (the drawer walks them).
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // --- Subsystems ---
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  const Random& random() const { return random_; }
  Log& log() { return log_; }
  void log(std::string line) { log_.write(std::move(line)); }
  PrefStore& prefs() { return *prefs_; }
  Adverts& adverts() { return *adverts_; }
  AddressOpener& addressOpener() { return *addressOpener_; }
  AudioPlayback& audio() { return *audio_; }
  MatchService& matches() { return *matches_; }  // network play (MatchService.h)
  // The font's metrics, for laying texts out as they will be drawn (UIText's best fit).
  FontMetrics& fonts() { return *fonts_; }
  // Goes up in the screen stage of each frame that sees a new size or density; code that
  // keeps something laid out from the screen compares it to know when to lay out anew.
  uint64_t screenVersion() const { return screenVersion_; }
  ReplayShelf& replays() { return *replays_; }
  SoundTimeline& sounds() { return sounds_; }
  const SoundTimeline& sounds() const { return sounds_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Physics& physics() { return *physics_; }
  Navigation& navigation();  // made on first use
  Gui& gui() { return *gui_; }
  UISystem& ui() { return *ui_; }
  RenderSettings& renderSettings() { return *renderSettings_; }
  StepScheduler& steps() { return steps_; }
  // The listener: master volume 0..1 and pause of every sound.
  float listenerVolume() const { return listenerVolume_; }
  bool listenerPaused() const { return listenerPaused_; }
  void setListener(float volume, bool paused);
  // How tense the music should be: 0 calm to 1 (clamped), set by the battle as it goes and
  // kept across scenes. Music with a tense layer fades into it as this rises (art/Sounds.h);
  // the playback smooths the change, so it may be set every frame.
  float musicTension() const { return musicTension_; }
  void setMusicTension(float tension);

  // Process-wide values of a component class: made on first use, kept across scenes.
  // Each class has a slot of its own, numbered the first time any game asks for it, so a
  // value asked for many times a frame costs an index, not a hash of the class's name.
  template <class T>
  T& shared() {
    static const size_t slot = nextSharedSlot();
    if (slot >= shared_.size()) shared_.resize(slot + 1);
    std::shared_ptr<void>& value = shared_[slot];
    if (!value) value = std::make_shared<T>();
    return *static_cast<T*>(value.get());
  }

 private:
  friend class Object;
  friend class Component;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  struct DelayedRemoval {
    ObjectId id;
    double at;
  };
  class OrderedIndex;
  class TagIndex;

  void applySceneLoad();
  void runAwakeAndStart();
  void wakePending();  // awake() for the waiting components of active objects
  void runFixedSteps();
  void noticeScreen();
  void runHook(uint32_t hook);
  void runRemovals();
  void registerComponent(Component& component, uint32_t hooks);
  void awakeComponent(Component& component);
  void markRemoved(Object& object);
  void indexName(Object& object);
  void indexTag(Object& object, const std::string& oldTag);
  void unlinkDying();
  void eraseDying();
  using ObjectList = std::vector<std::unique_ptr<Object>>;
  ObjectList::iterator placeOf(ObjectList::iterator from, const Object* object);
  void compactLists();
  void eraseDyingFrom(std::vector<Component*>& list, uint32_t hook);
  void eraseDyingWaiting();

  SceneCatalogue catalogue_;
  std::string activeScene_;
  int activeIndex_ = -1;
  int pendingIndex_ = -1;
  uint64_t sceneLoads_ = 0;
  bool quitRequested_ = false;
  std::function<void(const std::string&)> sceneListener_;
  Drawer drawer_;
  bool framesShown_ = false;

  Clock clock_;
  Input input_;
  Random random_;
  Log log_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Adverts> adverts_;
  std::unique_ptr<AddressOpener> addressOpener_;
  std::unique_ptr<AudioPlayback> audio_;
  NoMatchService noMatches_;
  MatchService* matches_ = &noMatches_;
  std::unique_ptr<FontMetrics> fonts_;
  std::unique_ptr<ReplayShelf> replays_;
  SoundTimeline sounds_;
  Screen screen_;
  Screen noticedScreen_;  // the screen as the last screen stage saw it
  uint64_t screenVersion_ = 0;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<Gui> gui_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<RenderSettings> renderSettings_;
  StepScheduler steps_;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
  float musicTension_ = 0.0f;
  static size_t nextSharedSlot();
  std::vector<std::shared_ptr<void>> shared_;  // by slot; null until first asked for

  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSerial_ = 0;
  std::unique_ptr<OrderedIndex> names_;
  std::unique_ptr<TagIndex> tags_;
  uint64_t tagVersion_ = 0;
  uint64_t nextComponentOrder_ = 0;

  // Components per step, in creation order; compacted when something was removed.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_, guiUsers_, screenListeners_;
  std::vector<Component*> pendingAwake_, pendingStart_;
  // Whether a waiting component's object may be active outside the tree a setActive just
  // woke: one added during a build, or a tree moved under an active parent. While it is
  // false, waking a tree needs only a look at that tree, not at every waiting component.
  bool pendingMayWake_ = false;
  // The first parkedCount_ waiting components were found on inactive objects by the last
  // wake, and none of them can have changed since unless parkedChanged_ (an object came to
  // life): a wake then skips them, as a look at each would only put it back where it was.
  // The removal stage drops the removed ones and counts the rest. A battle parks thousands
  // (hidden trails).
  size_t parkedCount_ = 0;
  bool parkedChanged_ = false;
  int wakeDepth_ = 0;       // wakePending calls under way: a nested one reorders the list
  std::vector<std::unique_ptr<std::vector<Component*>>> wakeBatches_;  // by depth, refilled
  uint64_t wakeCalls_ = 0;  // every wakePending call that looked at the list
  int buildDepth_ = 0;  // inside a scene build or a template copy: awake waits for the whole tree
  std::vector<Object*> removing_;
  std::vector<DelayedRemoval> delayed_;
  // The objects marked removed since the last removal stage, their trees included: that
  // stage takes them out of every list at a cost of what goes, not of what stays.
  std::vector<Object*> dying_;
  std::vector<std::unique_ptr<Object>> gone_;  // the removal stage's objects, refilled
  std::vector<Component*> dyingHooked_;        // the dying components of one step, refilled
};

}  // namespace outposts
