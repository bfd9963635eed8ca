// Animation state: clip time for looping and one-shot clips, cross-fade weights, the
// trigger-driven state machine, and game time (scaled, frozen at 0) driving it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Game.h"

namespace outposts {
namespace {

Animator& unitAnimator(Game& game) {
  Animator& a = game.createObject("archer").add<Animator>();
  a.addClip({"idle", 2.0f, true});
  a.addClip({"walk", 1.0f, true});
  a.addClip({"attack", 0.8f, false});
  a.addClip({"die", 1.5f, false});
  return a;
}

TEST(AnimatorClip, NormalizedTimeWrapsWhenLoopingAndHoldsWhenNot) {
  struct Case {
    const char* clip;
    float seconds;
    float normalized;
    bool playing;
  };
  const Case cases[] = {
      {"idle", 0.0f, 0.0f, true},     {"idle", 0.5f, 0.25f, true},    {"idle", 2.5f, 0.25f, true},
      {"idle", 7.0f, 0.5f, true},     {"idle", 4.0f, 0.0f, true},     {"attack", 0.0f, 0.0f, true},
      {"attack", 0.2f, 0.25f, true},  {"attack", 0.79f, 0.9875f, true}, {"attack", 0.8f, 1.0f, false},
      {"attack", 5.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip << " after " << c.seconds << " s");
    Game game;
    Animator& a = unitAnimator(game);
    ASSERT_TRUE(a.play(c.clip));
    a.advance(c.seconds);
    EXPECT_NEAR(a.normalizedTime(c.clip), c.normalized, 1e-4f);
    EXPECT_EQ(a.isPlaying(c.clip), c.playing);
    EXPECT_EQ(a.currentClip(), c.clip);  // a finished one-shot stays current, on its last frame
    EXPECT_FALSE(a.isPlaying("walk"));
    EXPECT_EQ(a.normalizedTime("walk"), 0.0f);
  }
}

TEST(AnimatorClip, RefusesUnknownAndFaultyClips) {
  Game game;
  Animator& a = unitAnimator(game);
  EXPECT_FALSE(a.play("dance"));
  EXPECT_FALSE(a.crossFade("dance", 0.2f));
  EXPECT_EQ(a.currentClip(), "");
  EXPECT_EQ(a.blendWeight(), 0.0f);
  for (const AnimationClip& bad : {AnimationClip{"", 1.0f, false}, AnimationClip{"idle", 1.0f, false},
                                   AnimationClip{"jump", 0.0f, false}, AnimationClip{"jump", -1.0f, true}}) {
    SCOPED_TRACE(bad.name);
    const size_t logged = game.log().count();
    EXPECT_FALSE(a.addClip(bad));
    EXPECT_EQ(game.log().count(), logged + 1);
  }
  EXPECT_EQ(a.clip("idle")->length, 2.0f);  // the taken name kept its first clip
  EXPECT_EQ(a.clip("jump"), nullptr);
}

TEST(AnimatorCrossFade, WeightsRiseLinearlyAndTheOutgoingClipRunsOn) {
  struct Step {
    float seconds;  // advanced before the checks
    float walkWeight;
    float idleNormalized;  // idle started at 0 and fades out while it runs on
    bool fading;
  };
  const Step steps[] = {
      {0.0f, 0.0f, 0.5f, true},  {0.1f, 0.25f, 0.55f, true}, {0.1f, 0.5f, 0.6f, true},
      {0.15f, 0.875f, 0.675f, true}, {0.05f, 1.0f, 0.0f, false}, {0.3f, 1.0f, 0.0f, false},
  };
  Game game;
  Animator& a = unitAnimator(game);
  a.play("idle");
  a.advance(1.0f);
  ASSERT_TRUE(a.crossFade("walk", 0.4f));
  float walked = 0.0f;
  for (const Step& s : steps) {
    a.advance(s.seconds);
    walked += s.seconds;
    SCOPED_TRACE(testing::Message() << walked << " s into the fade");
    EXPECT_EQ(a.currentClip(), "walk");
    EXPECT_NEAR(a.blendWeight(), s.walkWeight, 1e-4f);
    EXPECT_NEAR(a.weight("walk"), s.walkWeight, 1e-4f);
    EXPECT_NEAR(a.weight("idle"), s.fading ? 1.0f - s.walkWeight : 0.0f, 1e-4f);
    EXPECT_EQ(a.isFading(), s.fading);
    EXPECT_EQ(a.isPlaying("idle"), s.fading);
    EXPECT_EQ(a.previousClip(), s.fading ? "idle" : "");
    EXPECT_NEAR(a.normalizedTime("idle"), s.idleNormalized, 1e-4f);
    EXPECT_NEAR(a.normalizedTime("walk"), walked - static_cast<float>(static_cast<int>(walked)), 1e-4f);
  }
}

TEST(AnimatorCrossFade, ToTheCurrentClipLeavesItAloneAndAThirdCutsTheFade) {
  Game game;
  Animator& a = unitAnimator(game);
  a.play("walk");
  a.advance(0.3f);
  EXPECT_TRUE(a.crossFade("walk", 0.5f));
  EXPECT_FALSE(a.isFading());
  EXPECT_NEAR(a.normalizedTime("walk"), 0.3f, 1e-5f);  // not restarted

  a.crossFade("idle", 0.5f);
  a.advance(0.25f);
  a.crossFade("attack", 0.2f);  // idle, half faded in, becomes the one fading out
  EXPECT_EQ(a.currentClip(), "attack");
  EXPECT_EQ(a.previousClip(), "idle");
  EXPECT_FALSE(a.isPlaying("walk"));
  EXPECT_EQ(a.blendWeight(), 0.0f);
  EXPECT_NEAR(a.normalizedTime("idle"), 0.125f, 1e-5f);

  a.play("die");  // play ends any fade at once
  EXPECT_FALSE(a.isFading());
  EXPECT_EQ(a.blendWeight(), 1.0f);
  EXPECT_FALSE(a.isPlaying("idle"));
}

TEST(AnimatorStateMachine, TriggersFireTheirTransitionOnce) {
  Game game;
  Animator& a = unitAnimator(game);
  a.addTransition("idle", "attack", "attack", 0.1f);
  // Back to idle once the swing is over.
  a.addTransition("attack", "", "idle", 0.2f).exitTime = 1.0f;
  a.addTransition(std::string(AnimatorTransition::kAnyState), "die", "die", 0.1f);
  a.play("idle");
  struct Step {
    const char* trigger;  // set before advancing; "" none
    float seconds;
    const char* state;
    const char* pending;  // a trigger still waiting afterwards; "" none
  };
  const Step steps[] = {
      {"", 0.1f, "idle", ""},
      {"attack", 0.1f, "attack", ""},  // fired, and the trigger consumed
      {"", 0.5f, "attack", ""},        // not fired again: the swing runs on
      {"attack", 0.1f, "attack", "attack"},  // no transition from attack takes it: it waits
      {"", 0.2f, "idle", "attack"},    // swing over (0.8 s): back to idle, the waiting trigger...
      {"", 0.1f, "attack", ""},        // ...fires from idle at the next update
      {"die", 0.1f, "die", ""},        // from any state
      {"die", 0.1f, "die", "die"},     // but never from die to itself
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "trigger '" << s.trigger << "', then " << s.state);
    if (*s.trigger) a.setTrigger(s.trigger);
    a.advance(s.seconds);
    EXPECT_EQ(a.state(), s.state);
    for (const char* t : {"attack", "die"}) EXPECT_EQ(a.isTriggerSet(t), std::string(t) == s.pending) << t;
  }
  // Triggers taken back before the update fire nothing: the waiting "die" and a new "attack".
  a.resetTrigger("die");
  EXPECT_FALSE(a.isTriggerSet("die"));
  a.play("idle");
  a.setTrigger("attack");
  a.resetTrigger("attack");
  a.advance(0.1f);
  EXPECT_EQ(a.state(), "idle");
}

TEST(AnimatorStateMachine, OneShotIsNotRestartedByItsTriggerWhileItPlays) {
  Game game;
  Animator& a = unitAnimator(game);
  a.addTransition("idle", "attack", "attack", 0.1f);
  a.play("idle");
  a.setTrigger("attack");
  a.advance(0.02f);
  a.advance(0.4f);
  a.setTrigger("attack");
  a.advance(0.02f);
  EXPECT_NEAR(a.normalizedTime("attack"), 0.42f / 0.8f, 1e-4f);
}

TEST(AnimatorStateMachine, ParametersDriveTransitionsWithoutTriggers) {
  using Mode = AnimatorCondition::Mode;
  Game game;
  Animator& a = unitAnimator(game);
  a.addTransition("idle", "", "walk", 0.2f).conditions = {{"speed", Mode::Greater, 0.1f}, {"alive", Mode::If, 0.0f}};
  a.addTransition("walk", "", "idle", 0.2f).conditions = {{"speed", Mode::Less, 0.1f}};
  a.addTransition(std::string(AnimatorTransition::kAnyState), "", "die", 0.1f).conditions = {
      {"alive", Mode::IfNot, 0.0f}};
  a.play("idle");
  a.setBool("alive", true);
  struct Step {
    float speed;
    bool alive;
    const char* state;
  };
  const Step steps[] = {{0.0f, true, "idle"}, {0.1f, true, "idle"}, {2.0f, true, "walk"},
                        {0.5f, true, "walk"}, {0.05f, true, "idle"}, {3.0f, false, "die"}, {3.0f, false, "die"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "speed " << s.speed << (s.alive ? " alive" : " dead"));
    a.setFloat("speed", s.speed);
    a.setBool("alive", s.alive);
    a.advance(0.05f);
    EXPECT_EQ(a.state(), s.state);
  }
  EXPECT_EQ(a.getFloat("speed"), 3.0f);
  EXPECT_FALSE(a.getBool("alive"));
  EXPECT_EQ(a.getFloat("never set"), 0.0f);
}

TEST(AnimatorTime, FollowsScaledGameTimeAndStandsStillAtZero) {
  struct Case {
    float timeScale;
    float speed;
    float normalizedAfterTenFrames;  // walk, 1 s long, at 1/50 s frames
    const char* state;               // with an attack trigger set before
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, "walk"},
      {1.0f, 1.0f, 0.2f, "attack"},
      {2.0f, 1.0f, 0.4f, "attack"},
      {1.0f, 0.5f, 0.1f, "attack"},
      {1.0f, 0.0f, 0.0f, "walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", speed " << c.speed);
    Game game;
    Animator& a = unitAnimator(game);
    a.speed = c.speed;
    a.addTransition("walk", "attack", "attack", 0.5f);
    a.play("walk");
    game.clock().setTimeScale(c.timeScale);
    a.setTrigger("attack");
    for (int i = 0; i < 10; ++i) game.tick(0.02);
    EXPECT_EQ(a.state(), c.state);
    EXPECT_EQ(a.isTriggerSet("attack"), std::string(c.state) == "walk");  // waiting, not lost
    // Fired in the first frame, walk fades out over 0.5 s while its time runs on.
    EXPECT_NEAR(a.normalizedTime("walk"), c.normalizedAfterTenFrames, 1e-4f);
  }
}

}  // namespace
}  // namespace outposts
