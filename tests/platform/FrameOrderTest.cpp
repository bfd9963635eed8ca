// The frame's stage order, the clock and timed steps, checked by ticking a Game by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Game.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Journal {
  std::vector<std::string> entries;
  void add(std::string e) { entries.push_back(std::move(e)); }
  std::vector<std::string> take() { return std::exchange(entries, {}); }
};

// Writes every step it gets into the journal, and starts a timed step at its first update.
class recorder : public Component {
 public:
  recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void awake() override { journal_.add(name_ + ".awake"); }
  void start() override { journal_.add(name_ + ".start"); }
  void fixedUpdate() override { journal_.add(name_ + ".fixed"); }
  void update() override {
    journal_.add(name_ + ".update");
    if (!stepStarted_) {
      stepStarted_ = true;
      startStep(waiter());
    }
  }
  void lateUpdate() override { journal_.add(name_ + ".late"); }
  void onGUI() override { journal_.add(name_ + ".gui"); }

 private:
  Step waiter() {
    journal_.add(name_ + ".step-begins");
    co_await nextFrame();
    journal_.add(name_ + ".step-after-frame");
    co_await wait(0.02f);
    journal_.add(name_ + ".step-after-wait");
  }
  Journal& journal_;
  std::string name_;
  bool stepStarted_ = false;
};

class remover : public Component {
 public:
  explicit remover(Journal& journal) : journal_(journal) {}
  void update() override {
    if (Object* victim = game().find("a")) {
      game().remove(*victim);
      journal_.add(game().find("a") ? "a-still-found-this-frame" : "a-gone-at-once");
    }
  }
  Journal& journal_;
};

TEST(FrameOrder, StagesRunInTheDocumentedOrder) {
  Game game;
  Journal j;
  game.scenes().add("test", [&](Game& g) {
    g.createObject("a").add<recorder>(j, "a");
    g.createObject("b").add<recorder>(j, "b");
  });
  game.loadScene("test");

  struct FrameCase {
    const char* what;
    std::vector<std::string> expected;
  };
  // At 1/60 s a frame, fixed steps of 0.02 s fall in frames 2, 3, 4, 5 and 6 (not 1).
  const std::vector<FrameCase> frames = {
      {"frame 1: awake of all before start of all; steps begin inside update",
       {"a.awake", "b.awake", "a.start", "b.start", "a.update", "a.step-begins", "b.update", "b.step-begins",
        "a.late", "b.late", "a.gui", "b.gui"}},
      {"frame 2: a fixed step first; steps resume after every update",
       {"a.fixed", "b.fixed", "a.update", "b.update", "a.step-after-frame", "b.step-after-frame", "a.late",
        "b.late", "a.gui", "b.gui"}},
      {"frame 3: the 0.02 s wait begun in frame 2 has not run out",
       {"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "a.gui", "b.gui"}},
      {"frame 4: it has",
       {"a.fixed", "b.fixed", "a.update", "b.update", "a.step-after-wait", "b.step-after-wait", "a.late",
        "b.late", "a.gui", "b.gui"}},
  };
  for (const auto& frame : frames) {
    game.tick(kFrame);
    EXPECT_EQ(j.take(), frame.expected) << frame.what;
  }
}

TEST(FrameOrder, RemovalHappensAtTheEndOfTheFrame) {
  Game game;
  Journal j;
  game.scenes().add("test", [&](Game& g) {
    g.createObject("killer").add<remover>(j);
    g.createObject("a").add<recorder>(j, "a");
  });
  game.loadScene("test");
  game.tick(kFrame);
  std::vector<std::string> first = j.take();
  // The remover runs first; the victim still updates, lates and draws its GUI this frame.
  EXPECT_EQ(first, (std::vector<std::string>{"a.awake", "a.start", "a-still-found-this-frame", "a.update",
                                             "a.step-begins", "a.late", "a.gui"}));
  EXPECT_EQ(game.find("a"), nullptr);
  game.tick(kFrame);
  EXPECT_TRUE(j.take().empty()) << "the removed object's steps ended with it";
  EXPECT_EQ(game.steps().liveCount(), 0u);
}

TEST(FrameOrder, FixedStepsFollowTheAccumulatorAndTimeScale) {
  struct Case {
    double frameTime;
    float timeScale;
    int frames;
    int expectedFixedSteps;
  };
  const Case cases[] = {
      {1.0 / 60.0, 1.0f, 6, 5},   // 0.1 s: five steps despite rounding
      {1.0 / 60.0, 1.0f, 60, 50},
      {1.0 / 60.0, 0.0f, 60, 0},  // time scale 0 stops them
      {1.0 / 60.0, 0.5f, 60, 25},
      {0.5, 1.0f, 1, 5},          // a long frame is clamped to 0.1 s
  };
  for (const Case& c : cases) {
    Game game;
    int steps = 0;
    class counter : public Component {
     public:
      explicit counter(int& n) : n_(n) {}
      void fixedUpdate() override { ++n_; }
      int& n_;
    };
    game.createObject("o").add<counter>(steps);
    game.clock().setTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) game.tick(c.frameTime);
    EXPECT_EQ(steps, c.expectedFixedSteps) << "frame " << c.frameTime << " scale " << c.timeScale;
  }
}

// Notes the screen it lays out for, at its start and at each screen change, and its updates.
class screenWatcher : public Component {
 public:
  explicit screenWatcher(Journal& journal) : journal_(journal) {}
  void start() override { journal_.add("start " + shape()); }
  void onScreenChange() override { journal_.add("change " + shape()); }
  void update() override { journal_.add("update"); }

 private:
  std::string shape() const {
    const Screen& s = game().screen();
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "@" + std::to_string(s.dpiScale).substr(0, 3);
  }
  Journal& journal_;
};

TEST(FrameOrder, AScreenChangeIsHeardOnceBeforeTheFramesOtherSteps) {
  Game game;
  Journal j;
  game.createObject("watcher").add<screenWatcher>(j);
  Object& asleep = game.createObject("asleep");
  asleep.add<screenWatcher>(j);
  asleep.setActive(false);

  struct FrameCase {
    const char* what;
    Screen screen;
    std::vector<std::string> expected;
    uint64_t version;  // screenVersion() after the frame
  };
  const std::vector<FrameCase> frames = {
      {"a size set before the first frame: start reads it, nobody started hears a change",
       {800, 600, -2, 1.0f}, {"start 800x600@1.0", "update"}, 1},
      {"the same screen: no change", {800, 600, -2, 1.0f}, {"update"}, 1},
      {"turned upright: heard before update", {600, 800, -2, 1.0f}, {"change 600x800@1.0", "update"}, 2},
      {"the density alone", {600, 800, -2, 3.0f}, {"change 600x800@3.0", "update"}, 3},
      {"the sleep timeout is no change of layout", {600, 800, -1, 3.0f}, {"update"}, 3},
  };
  for (const auto& frame : frames) {
    game.screen() = frame.screen;
    game.tick(kFrame);
    EXPECT_EQ(j.take(), frame.expected) << frame.what;
    EXPECT_EQ(game.screenVersion(), frame.version) << frame.what;
  }

  // Resized and resized back before the frame: the frame sees the screen it had.
  game.screen().width = 1920;
  game.screen().width = 600;
  game.tick(kFrame);
  EXPECT_EQ(j.take(), std::vector<std::string>{"update"});

  // The switched-off object missed the changes; switched on, it starts with the screen as it is.
  asleep.setActive(true);
  game.tick(kFrame);
  EXPECT_EQ(j.take(), (std::vector<std::string>{"start 600x800@3.0", "update", "update"}));
}

// A step that waits `seconds`, then notes the frame it resumed in.
class sleeper : public Component {
 public:
  explicit sleeper(float seconds) : seconds_(seconds) {}
  void start() override { startStep(run()); }
  Step run() {
    co_await wait(seconds_);
    resumedAtFrame = static_cast<int64_t>(game().clock().frameCount());
  }
  float seconds_;
  int64_t resumedAtFrame = -1;
};

TEST(TimedSteps, WaitsRunInGameTime) {
  struct Case {
    float timeScale;
    float seconds;
    int framesToRun;
    int64_t expectedFrame;  // -1: not resumed within framesToRun
  };
  // Started in frame 1 at time 1/60; a wait of s resumes in the first frame whose time has
  // reached 1/60 + s (at scale k, the time advances k/60 a frame).
  const Case cases[] = {
      {1.0f, 0.5f, 100, 31},
      {1.0f, 0.02f, 10, 3},
      {1.0f, 0.0f, 10, 2},  // no wait resumes in the frame it began
      {0.0f, 0.5f, 600, -1},
      {0.001f, 0.5f, 600, -1},
      {0.5f, 0.5f, 100, 61},
  };
  for (const Case& c : cases) {
    Game game;
    auto& s = game.createObject("s").add<sleeper>(c.seconds);
    game.clock().setTimeScale(c.timeScale);
    // Time scale applies from the first frame, the step starts at that frame's start stage.
    for (int i = 0; i < c.framesToRun; ++i) game.tick(kFrame);
    EXPECT_EQ(s.resumedAtFrame, c.expectedFrame) << "scale " << c.timeScale << " wait " << c.seconds;
  }
}

TEST(TimedSteps, StepEndsWithItsOwnerAndNotWithOthers) {
  Game game;
  auto& kept = game.createObject("kept").add<sleeper>(1.0f);
  Object& doomed = game.createObject("doomed");
  auto& lost = doomed.add<sleeper>(1.0f);
  game.tick(kFrame);
  EXPECT_EQ(game.steps().liveCount(), 2u);
  game.remove(doomed);
  game.tick(kFrame);
  EXPECT_EQ(game.steps().liveCount(), 1u);
  for (int i = 0; i < 70; ++i) game.tick(kFrame);
  EXPECT_GT(kept.resumedAtFrame, 0);
  (void)lost;  // freed with its object: reading it would be a use after free
}

TEST(TimedSteps, StartedStepRunsAtOnceToItsFirstWait) {
  Game game;
  std::vector<int> marks;
  class starter : public Component {
   public:
    explicit starter(std::vector<int>& m) : m_(m) {}
    void start() override {
      m_.push_back(1);
      startStep(body());
      m_.push_back(3);
    }
    Step body() {
      m_.push_back(2);
      co_await nextFrame();
      m_.push_back(4);
    }
    std::vector<int>& m_;
  };
  game.createObject("o").add<starter>(marks);
  game.tick(kFrame);
  EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
  game.tick(kFrame);
  EXPECT_EQ(marks, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TimedSteps, StoppedStepsNeverResume) {
  Game game;
  int resumed = 0;
  class stopper : public Component {
   public:
    explicit stopper(int& r) : r_(r) {}
    void start() override {
      StepHandle h = startStep(body());
      startStep(body());
      stopStep(h);
    }
    void update() override {
      if (game().clock().frameCount() == 2) stopAllSteps();
    }
    Step body() {
      co_await nextFrame();
      ++r_;
      co_await nextFrame();
      ++r_;
    }
    int& r_;
  };
  game.createObject("o").add<stopper>(resumed);
  for (int i = 0; i < 5; ++i) game.tick(kFrame);
  // Frame 2: the one unstopped step resumes after update... but update stopped it first.
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(game.steps().liveCount(), 0u);
}

TEST(Clock, TimeSinceLevelLoadRestartsWithEachScene) {
  Game game;
  game.scenes().add("one", [](Game&) {});
  game.scenes().add("two", [](Game&) {});
  game.loadScene("one");
  for (int i = 0; i < 30; ++i) game.tick(kFrame);
  EXPECT_NEAR(game.clock().timeSinceLevelLoad(), 29.0 / 60.0, 1e-5);
  game.loadScene("two");
  game.tick(kFrame);
  EXPECT_NEAR(game.clock().timeSinceLevelLoad(), 0.0, 1e-6);
  EXPECT_NEAR(game.clock().time(), 31.0 / 60.0, 1e-5);
  game.clock().setTimeScale(0.0f);
  game.tick(kFrame);
  EXPECT_NEAR(game.clock().time(), 31.0 / 60.0, 1e-5);
  EXPECT_FLOAT_EQ(game.clock().deltaTime(), 0.0f);
}

}  // namespace
}  // namespace outposts
