// Objects, the hierarchy, finds by name and tag, removal, templates and scene changes.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/Game.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

// Each test builds its own Game, changes it through the public calls and then compares names,
// pointers or logged lines. Creation order runs through many of them: finds, the object list and
// child lists are expected to keep it whatever is removed, hidden, renamed or retagged in between.
// Removals and scene loads are requested first and take effect during a later tick, so a test
// ticks before it checks their result. Small Component classes declared inside the tests record
// when their awake, start and update steps run, which shows both the order and the number of
// calls.
constexpr double kFrame = 1.0 / 60.0;

// Comparing names instead of pointers makes a failed check print something readable, and the order
// of the list is kept. The pointers are followed here, so the objects must still exist when this
// is called.
std::vector<std::string> namesOf(const std::vector<Object*>& objects) {
  std::vector<std::string> names;
  for (Object* o : objects) names.push_back(o->name());
  return names;
}

TEST(TagIndex, KeepsCreationOrderThroughRetaggingAndRemoval) {
  Game game;
  // All five get the tag first and x loses it afterwards, so x has a creation place between b1 and
  // b2 that it can later come back to.
  for (const char* name : {"b1", "x", "b2", "b3", "b4"}) game.createObject(name).setTag("Base");
  game.find("x")->setTag("Troop");
  EXPECT_EQ(namesOf(game.findAllWithTag("Base")), (std::vector<std::string>{"b1", "b2", "b3", "b4"}));

  game.find("b2")->setTag("Troop");
  game.find("x")->setTag("Base");  // back again: it takes its creation place, not the end
  EXPECT_EQ(namesOf(game.findAllWithTag("Base")), (std::vector<std::string>{"b1", "x", "b3", "b4"}));
  EXPECT_EQ(namesOf(game.findAllWithTag("Troop")), (std::vector<std::string>{"b2"}));

  // The removal is only requested here. The object still counts in the next check, which is why
  // four are expected before the tick and three after it.
  game.remove(*game.find("b3"));
  EXPECT_EQ(game.findAllWithTag("Base").size(), 4u) << "found until the end of the frame";
  game.tick(kFrame);
  EXPECT_EQ(namesOf(game.findAllWithTag("Base")), (std::vector<std::string>{"b1", "x", "b4"}));

  // A hidden object keeps its tag but is left out of tag finds, so the first match moves on from
  // b1 to x.
  game.find("b1")->setActive(false);
  EXPECT_EQ(namesOf(game.findAllWithTag("Base")), (std::vector<std::string>{"x", "b4"}));
  EXPECT_EQ(game.findWithTag("Base")->name(), "x");
  // With x retagged and b1 still hidden, b4 is the first one left under Base.
  game.find("x")->setTag("");
  EXPECT_EQ(game.findWithTag("Base")->name(), "b4");
  EXPECT_EQ(game.findWithTag("Nothing"), nullptr);
}

// Many trees whose children share names, some removed in one frame (as columns arrive):
// every name and tag keeps exactly its living objects, in creation order.
TEST(Removal, OfManyTreesInOneFrameKeepsTheFindsOfTheRest) {
  Game game;
  std::vector<Object*> roots;
  // Each pass makes three objects: a root and its two children. That is 18 in all; removing four
  // trees leaves 2 × 3 = 6, the count checked below.
  for (int i = 0; i < 6; ++i) {
    Object& root = game.createObject("column" + std::to_string(i));
    root.setTag("Troop");
    game.createObject("body", &root).setTag("Body");
    game.createObject("smoke", &root);
    roots.push_back(&root);
  }
  // These indices take the first tree, the last one and two neighbours in the middle, so columns 1
  // and 4 survive with gaps on every side of them.
  for (int i : {0, 2, 3, 5}) game.remove(*roots[static_cast<size_t>(i)]);
  // The find still succeeds because the removal has not run yet. The object now sits under a
  // different name than when its removal was asked for, so it has to vanish under the new one; a
  // stale entry would show up in the find for "renamed" below.
  game.find("column2")->setName("renamed");  // a rename before the removal runs
  game.tick(kFrame);
  EXPECT_EQ(namesOf(game.findAllWithTag("Troop")), (std::vector<std::string>{"column1", "column4"}));
  ASSERT_EQ(game.findAllWithTag("Body").size(), 2u);
  EXPECT_EQ(game.findAllWithTag("Body")[0]->parent()->name(), "column1");
  EXPECT_EQ(game.findAllWithTag("Body")[1]->parent()->name(), "column4");
  EXPECT_EQ(game.find("smoke")->parent()->name(), "column1");
  EXPECT_EQ(game.find("renamed"), nullptr);
  EXPECT_EQ(game.find("column0"), nullptr);
  EXPECT_EQ(game.objectCount(), 6u);
  game.remove(*roots[1]);
  game.tick(kFrame);
  EXPECT_EQ(game.find("smoke")->parent()->name(), "column4");
  Object& late = game.createObject("smoke");  // a name whose list emptied and refilled
  // The smoke of column4 is still alive when the late one is made, so the late one comes second
  // under that name. Only once column4 goes does the find reach it.
  game.remove(*roots[4]);
  game.tick(kFrame);
  EXPECT_EQ(game.find("smoke"), &late);
  EXPECT_EQ(game.findWithTag("Troop"), nullptr);
}

// Removals here and there, some before the oldest survivor and some after the newest, keep
// the rest in creation order: the object list the drawer walks, and each step's components,
// among them one added to an old object after younger ones were made, and one left waiting
// on a hidden object (never woken) that goes with its tree.
TEST(Removal, KeepsTheObjectListAndEachStepInCreationOrder) {
  // Writes one line per step, marked u or l. In a frame the update lines of all components are
  // expected before the first lateUpdate line, so one log shows the order within both steps.
  class logger : public Component {
   public:
    void update() override { log->push_back("u:" + label); }
    void lateUpdate() override { log->push_back("l:" + label); }
    // Null until addLogger sets it. The steps follow it without a check, so it has to be set
    // before the first tick.
    std::vector<std::string>* log = nullptr;
    std::string label;
  };
  Game game;
  std::vector<std::string> log;
  auto addLogger = [&](Object& o, std::string label) {
    logger& l = o.add<logger>();
    l.log = &log;
    l.label = std::move(label);
  };
  std::vector<Object*> made;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    made.push_back(&game.createObject(name));
    addLogger(*made.back(), name);
  }
  // Its parent is d, which goes in the first case below. The component is added after the object
  // is hidden, so it is still waiting for its awake when it is removed, and its label must not
  // turn up in any log.
  Object& hidden = game.createObject("hidden", made[3]);
  hidden.setActive(false);
  addLogger(hidden, "hidden");
  // Steps follow the order in which components were added, not the order of their objects: a2
  // belongs to the oldest object but is expected after f.
  addLogger(*made[0], "a2");  // registered last, on the oldest object
  game.tick(kFrame);
  log.clear();

  // The cases build on each other, and the indices always refer to the six objects first made.
  // Taking 1 and 3 (b and d) leaves a, c, e, f; taking 5 and 0 (f and a, with a2) leaves c and e;
  // taking 2 and 4 leaves nothing. The second case asks for the newest before the oldest, so
  // requests do not come in creation order.
  const struct {
    std::vector<size_t> removed;
    std::vector<std::string> objects;
    std::vector<std::string> steps;
  } cases[] = {
      {{1, 3}, {"a", "c", "e", "f"}, {"u:a", "u:c", "u:e", "u:f", "u:a2", "l:a", "l:c", "l:e", "l:f", "l:a2"}},
      {{5, 0}, {"c", "e"}, {"u:c", "u:e", "l:c", "l:e"}},
      {{2, 4}, {}, {}},
  };
  for (const auto& c : cases) {
    for (size_t i : c.removed) game.remove(*made[i]);
    game.tick(kFrame);  // the removal at the end of this frame
    // Whatever was logged in the frame of the removal is dropped; only the following frame, which
    // runs with the survivors alone, is compared.
    log.clear();
    game.tick(kFrame);
    std::vector<std::string> names;
    for (const auto& o : game.objects()) names.push_back(o->name());
    EXPECT_EQ(names, c.objects);
    EXPECT_EQ(log, c.steps);
  }
  Object& late = game.createObject("late");
  addLogger(late, "late");
  game.tick(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"u:late", "l:late"})) << "the lists take new components after emptying";
}

TEST(Find, ByNameSeesOnlyActiveObjectsInCreationOrder) {
  Game game;
  Object& first = game.createObject("twin");
  Object& second = game.createObject("twin");
  EXPECT_EQ(game.find("twin"), &first);
  first.setActive(false);
  EXPECT_EQ(game.find("twin"), &second);
  // The rename leaves the hidden first object as the sole twin, so the old name finds nothing
  // although an object still carries it.
  second.setName("renamed");
  EXPECT_EQ(game.find("twin"), nullptr);
  EXPECT_EQ(game.find("renamed"), &second);
}

TEST(Hierarchy, ChildrenInOrderByNameAndByPath) {
  Game game;
  Object& root = game.createObject("root");
  Object& a = game.createObject("a", &root);
  Object& b = game.createObject("b", &root);
  Object& deep = game.createObject("deep", &b);
  ASSERT_EQ(root.childCount(), 2u);
  EXPECT_EQ(root.child(0), &a);
  EXPECT_EQ(root.child(1), &b);
  // An index past the last child gives null, so a caller can ask without checking the count first.
  EXPECT_EQ(root.child(2), nullptr);
  EXPECT_EQ(root.findChild("b"), &b);
  EXPECT_EQ(root.findChild("b/deep"), &deep);
  EXPECT_EQ(root.findChild("deep"), nullptr) << "only direct children by plain name";

  // Hiding the root changes what deep is in the hierarchy but not its own flag, so showing the
  // root again brings deep back without touching it.
  root.setActive(false);
  EXPECT_FALSE(deep.activeInHierarchy());
  EXPECT_TRUE(deep.activeSelf());
  root.setActive(true);
  EXPECT_TRUE(deep.activeInHierarchy());

  game.remove(b);
  game.tick(kFrame);
  EXPECT_EQ(root.childCount(), 1u);
  EXPECT_EQ(game.find("deep"), nullptr) << "children go with their parent";
}

TEST(Transform, WorldAndLocalValuesAgree) {
  Game game;
  Object& parent = game.createObject("parent");
  parent.setPosition({1, 0, 2});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  Object& child = game.createObject("child", &parent);
  child.setLocalPosition({0, 0, 1});
  // Yaw 90 turns local +z to world +x; the parent's scale doubles the distance.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.position(), glm::vec3(3, 0, 2), 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(parent.forward(), glm::vec3(1, 0, 0), 1e-5f)));
  // Back to local values: the offset from the parent is (0, 5, 0), the parent's yaw leaves y
  // alone, and its scale of 2 halves it to 2.5.
  child.setPosition({1, 5, 2});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.localPosition(), glm::vec3(0, 2.5f, 0), 1e-5f)));

  struct EulerCase {
    glm::vec3 in, out;
  };
  // Angles are expected back between 0 and 360, so -90 is read as 270 and -30 as 330.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{0, 355, 0}, {0, 355, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{30, 45, 10}, {30, 45, 10}}, {{90, 0, 0}, {90, 0, 0}},   {{-30, 0, 0}, {330, 0, 0}},
  };
  Object& o = game.createObject("o");
  for (const auto& c : cases) {
    o.setEulerAngles(c.in);
    glm::vec3 e = o.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // The difference is taken the shorter way round the circle: a reading of 359.9999 where 0 is
      // expected counts as 0.0001, not as almost a full turn.
      float d = std::fmod(std::abs(e[i] - c.out[i]), 360.0f);
      EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i << " of (" << c.in.x << "," << c.in.y << ","
                                                << c.in.z << ")";
    }
  }
  // The yaw is read on its own each march step: it must be the euler y to the bit, on both
  // sides of the straight-up reading and under a turned parent.
  Object& turned = game.createObject("turned");
  turned.setEulerAngles({0, 33, 0});
  Object& below = game.createObject("below", &turned);
  for (const glm::vec3 in : {glm::vec3(0, 0, 0), glm::vec3(0, -90, 0), glm::vec3(30, 45, 10), glm::vec3(90, 20, 0),
                             glm::vec3(-90, 200, 5), glm::vec3(89.9999f, 10, 3), glm::vec3(12, 359.99f, 181)}) {
    for (Object* x : {&o, &below}) {
      x->setEulerAngles(in);
      // Compared without a tolerance on purpose: a yaw worked out by another route could differ in
      // its last bits and would fail here.
      EXPECT_EQ(x->yaw(), x->eulerAngles().y) << "(" << in.x << "," << in.y << "," << in.z << ") " << x->name();
    }
  }
  o.setPosition({0, 0, 0});
  // Yaw 90 faces +x, so facing -x is 270. The quarter turn below then makes 360, which must read
  // as about 0; these checks do not wrap, so a reading just under 360 would fail.
  o.lookAt({-1, 0, 0});
  EXPECT_NEAR(o.yaw(), 270.0f, 1e-3f);
  o.rotate(glm::vec3(0, 1, 0), 90.0f);
  EXPECT_NEAR(o.yaw(), 0.0f, 1e-3f);
}

TEST(Components, SwitchedOffComponentMissesItsStepsButKeepsItsTimedSteps) {
  Game game;
  class both : public Component {
   public:
    // The loop is started once, in the first tick, and waits at its first nextFrame. The three
    // ticks after the switch-off then resume it once each, while update has run only in that first
    // tick.
    void start() override { startStep(loop()); }
    void update() override { ++updates; }
    Step loop() {
      for (;;) {
        co_await nextFrame();
        ++resumes;
      }
    }
    int updates = 0, resumes = 0;
  };
  auto& c = game.createObject("o").add<both>();
  game.tick(kFrame);
  c.setEnabled(false);
  for (int i = 0; i < 3; ++i) game.tick(kFrame);
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.resumes, 3);
  // Asking an object for a component it does not have gives null.
  EXPECT_EQ(game.createObject("p").get<both>(), nullptr);
}

TEST(Components, InactiveObjectWakesWhenActivated) {
  Game game;
  class waker : public Component {
   public:
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    int awakes = 0, starts = 0;
  };
  // The object is hidden before the component is added. In the other order the component could
  // wake while its object was still active, and there would be no late awake to test.
  game.scenes().add("s", [](Game& g) {
    Object& o = g.createObject("sleeping");
    o.setActive(false);
    o.add<waker>();
  });
  game.loadScene("s");
  game.tick(kFrame);
  Object* o = nullptr;
  // A find by name skips hidden objects, so the full object list is searched instead.
  for (auto& obj : game.objects())
    if (obj->name() == "sleeping") o = obj.get();
  ASSERT_NE(o, nullptr);
  auto* w = o->get<waker>();
  EXPECT_EQ(w->awakes, 0);
  // The awake runs inside this call, before any tick, while start waits for the next frame.
  o->setActive(true);
  EXPECT_EQ(w->awakes, 1) << "awake at activation";
  EXPECT_EQ(w->starts, 0);
  game.tick(kFrame);
  EXPECT_EQ(w->starts, 1);
}

TEST(Removal, AfterADelayInGameTime) {
  Game game;
  Object& o = game.createObject("short-lived");
  ObjectRef ref(&o);
  game.remove(o, 0.5f);
  // 29 frames make about 0.483 s, short of the delay; the 30th brings the time to about 0.5 s. The
  // second tick after the check leaves room for rounding in the summed frame times.
  for (int i = 0; i < 29; ++i) game.tick(kFrame);
  EXPECT_TRUE(ref) << "still there before half a second";
  game.tick(kFrame);
  game.tick(kFrame);
  EXPECT_FALSE(ref);
  // Made after the removal so that it may take over the freed place. The old reference must stay
  // empty even then, while a new reference to this object holds.
  Object& other = game.createObject("reuses the slot");
  EXPECT_FALSE(ref) << "a reference never turns into a newer object";
  EXPECT_TRUE(ObjectRef(&other));
}

TEST(Templates, CopyBuildsAFreshTreeAndWakesIt) {
  Game game;
  class marker : public Component {
   public:
    // The builder adds this component before it creates the child, so an awake run at the moment
    // of adding would find no child and leave the flag false.
    void awake() override { sawChild = object().findChild("child") != nullptr; }
    bool sawChild = false;
  };
  Prefab prefab{"Troop", [](Object& root) {
                  root.setTag("Troop");
                  root.add<marker>();
                  root.game().createObject("child", &root);
                }};
  Object& a = game.instantiate(prefab, {1, 2, 3});
  Object& b = game.instantiate(prefab, {4, 5, 6});
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.name(), "Troop");
  EXPECT_EQ(b.position(), glm::vec3(4, 5, 6));
  EXPECT_TRUE(a.get<marker>()->sawChild) << "awake runs when the whole copy exists";
  EXPECT_EQ(game.findAllWithTag("Troop").size(), 2u);
}

// Copies whose hidden parts wait for their awake (a column's trails): each part wakes once,
// when it is shown, however many copies came between; a removed one never wakes; and one
// that comes to life by a move out from under a hidden parent wakes at the next copy.
TEST(Templates, HiddenPartsOfManyCopiesWakeWhenShownAndNoSooner) {
  Game game;
  std::vector<std::string> woke;
  class logged : public Component {
   public:
    explicit logged(std::vector<std::string>& log) : log_(log) {}
    // The waiting part has the same name in every copy, so the parent's name is logged to tell
    // which copy woke.
    void awake() override { log_.push_back(object().parent()->name()); }
    std::vector<std::string>& log_;
  };
  Object& shelf = game.createObject("shelf");
  shelf.setActive(false);
  // Makes a copy whose only component sits on a hidden child, so the copy itself wakes nothing.
  // The child is hidden before the component is added, which leaves the awake pending until show
  // is called.
  auto copy = [&](const std::string& name, Object* parent = nullptr) -> Object& {
    return game.instantiate(Prefab{name, [&woke](Object& root) {
                              Object& hidden = root.game().createObject("hidden", &root);
                              hidden.setActive(false);
                              hidden.add<logged>(woke);
                            }},
                            {}, {1, 0, 0, 0}, parent);
  };
  auto show = [](Object& copied) { copied.findChild("hidden")->setActive(true); };
  std::vector<Object*> copies;
  for (int i = 0; i < 5; ++i) copies.push_back(&copy("c" + std::to_string(i)));
  Object& shelved = copy("shelved", &shelf);
  show(shelved);  // its own part is shown, but the shelf hides the whole copy
  EXPECT_TRUE(woke.empty());
  // Copies are shown out of the order they were made in, so the log follows the order of showing
  // and not of creation.
  show(*copies[3]);
  EXPECT_EQ(woke, (std::vector<std::string>{"c3"}));
  copy("c5");
  copy("c6");
  show(*copies[1]);
  EXPECT_EQ(woke, (std::vector<std::string>{"c3", "c1"})) << "a part parked behind other copies is still woken";
  // This copy goes while its part still waits for an awake. Its name must be missing from the
  // final list, even after further copies have made the game look at the waiting parts again.
  game.remove(*copies[0]);
  game.tick(kFrame);
  copy("c7");
  // The part was already shown by itself, so leaving the hidden shelf makes it active. The move
  // alone wakes nothing; the next copy does.
  shelved.setParent(nullptr);
  EXPECT_EQ(woke.size(), 2u) << "a moved tree waits for the next wake";
  copy("c8");
  EXPECT_EQ(woke, (std::vector<std::string>{"c3", "c1", "shelved"}));
  show(*copies[4]);
  show(*copies[2]);
  show(*copies[1]);  // shown already: no second awake
  EXPECT_EQ(woke, (std::vector<std::string>{"c3", "c1", "shelved", "c4", "c2"}));
}

TEST(Scenes, LoadByNameAndPositionKeepingPersistentObjects) {
  Game game;
  game.scenes().add("first", [](Game& g) { g.createObject("first-thing"); });
  game.scenes().add("second", [](Game& g) { g.createObject("second-thing"); });
  // The second function is the scene's check: the reason it returns stops the load and ends up in
  // the log line tested below.
  game.scenes().add("broken", [](Game&) {}, [](Game&) { return std::string("the map is faulty"); });
  std::vector<std::string> changes;
  game.setSceneListener([&](const std::string& n) { changes.push_back(n); });

  game.loadScene(0);
  game.tick(kFrame);
  Object& music = game.createObject("music");
  game.createObject("music-child", &music);
  // Only the parent is marked, yet its child has to survive the scene change as well.
  game.keepAcrossScenes(music);
  EXPECT_EQ(game.activeSceneName(), "first");

  game.loadScene("second");
  EXPECT_NE(game.find("first-thing"), nullptr) << "the load waits for the next frame";
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneIndex(), 1);
  EXPECT_EQ(game.find("first-thing"), nullptr);
  EXPECT_NE(game.find("second-thing"), nullptr);
  EXPECT_NE(game.find("music"), nullptr);
  EXPECT_NE(game.find("music-child"), nullptr);

  game.loadScene("broken");
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneName(), "second") << "a scene that fails its check is never half-loaded";
  EXPECT_TRUE(game.log().contains("Scene \"broken\" cannot be loaded: the map is faulty"));
  // Neither request matches one of the three scenes. Both leave the active scene as it is, and the
  // listener hears only of the two loads that succeeded.
  game.loadScene("nowhere");
  game.loadScene(7);
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneName(), "second");
  EXPECT_EQ(changes, (std::vector<std::string>{"first", "second"}));
}

TEST(Shared, ProcessWideValuesSurviveSceneChanges) {
  struct Battle {
    int counter = 0;
  };
  Game game;
  // The builder runs at each load and adds one to the same value, so two loads give 2. A value
  // made anew with the scene would stand at 1.
  game.scenes().add("a", [](Game& g) { g.shared<Battle>().counter += 1; });
  game.loadScene("a");
  game.tick(kFrame);
  game.loadScene("a");
  game.tick(kFrame);
  EXPECT_EQ(game.shared<Battle>().counter, 2);
  Game other;
  EXPECT_EQ(other.shared<Battle>().counter, 0) << "values belong to one Game, not the process";
}

}  // namespace
}  // namespace outposts

namespace outposts {
namespace {

// A component that copies a template while it wakes: the copy's components wake once, and
// so does the waking component itself.
TEST(Templates, CopyMadeInsideAwakeWakesEveryComponentOnce) {
  // Kept outside the components, so a second awake of the same component raises a number instead
  // of going unnoticed.
  struct Counts {
    int spawnerAwakes = 0;
    int childAwakes = 0;
  };
  class counted : public Component {
   public:
    explicit counted(int& n) : n_(n) {}
    void awake() override { ++n_; }
    int& n_;
  };
  class spawner : public Component {
   public:
    explicit spawner(Counts& c) : c_(c) {}
    void awake() override {
      ++c_.spawnerAwakes;
      // The builder captures this reference to the counts and so does not depend on the component
      // that is waking.
      Counts& counts = c_;
      game().instantiate(Prefab{"child", [&counts](Object& root) {
                                  root.add<counted>(counts.childAwakes);
                                  root.add<SphereCollider>();
                                }},
                         {0, 0, 0});
    }
    Counts& c_;
  };
  Game game;
  Counts counts;
  game.scenes().add("s", [&](Game& g) {
    // With two spawners in one scene, the first makes its copy while the second may still be
    // waiting. A wake started from inside an awake must neither skip a waiting component nor wake
    // one twice, so both counts have to be exactly 2.
    g.createObject("a").add<spawner>(counts);
    g.createObject("b").add<spawner>(counts);
  });
  game.loadScene("s");
  game.tick(kFrame);
  EXPECT_EQ(counts.spawnerAwakes, 2);
  EXPECT_EQ(counts.childAwakes, 2);
  EXPECT_EQ(game.physics().colliders().size(), 2u) << "each copy's collider registered once";
}

}  // namespace
}  // namespace outposts
