// The poses of the units' clips and of an Animator's state, as the drawer reads them every
// frame: no display needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/Poses.h"
#include "platform/Animation.h"
#include "platform/Game.h"

namespace outposts {
namespace {

TEST(Poses, RunningSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
  const size_t ll = static_cast<size_t>(Joint::LeftLeg), rl = static_cast<size_t>(Joint::RightLeg),
               la = static_cast<size_t>(Joint::LeftArm), ra = static_cast<size_t>(Joint::RightArm);
  const Pose quarter = clipPose("Running", 0.25f);
  EXPECT_GT(std::abs(quarter[ll]), 0.3f);
  EXPECT_FLOAT_EQ(quarter[ll], -quarter[rl]);
  EXPECT_LT(quarter[ll] * quarter[la], 0.0f) << "the left arm swings with the left leg";
  EXPECT_FLOAT_EQ(quarter[la], -quarter[ra]);
  const Pose threeQuarters = clipPose("Running", 0.75f);
  EXPECT_NEAR(threeQuarters[ll], -quarter[ll], 1e-5f) << "the stride does not swap over";
  for (float f : clipPose("Running", 0.0f)) EXPECT_NEAR(f, 0.0f, 1e-6f);
  for (float t : {0.0f, 0.3f, 0.9f})
    for (const char* other : {"running", "", "Dying"})
      for (float f : clipPose(other, t)) EXPECT_EQ(f, 0.0f) << other;
}

TEST(Poses, AttackingRaisesTheWeaponArmAndStrikes) {
  const size_t ra = static_cast<size_t>(Joint::RightArm), rl = static_cast<size_t>(Joint::RightLeg);
  const float raised = clipPose("Attacking", 0.45f)[ra];
  EXPECT_LT(raised, -2.0f) << "not raised over the head (forward and up is negative)";
  const float struck = clipPose("Attacking", 0.7f)[ra];
  EXPECT_GT(struck, raised + 1.0f);
  EXPECT_LT(struck, 0.0f);
  EXPECT_NEAR(clipPose("Attacking", 0.0f)[ra], 0.0f, 1e-6f);
  EXPECT_NEAR(clipPose("Attacking", 1.0f)[ra], 0.0f, 1e-6f) << "a looping attack jumps at its end";
  EXPECT_EQ(clipPose("Attacking", 0.5f)[rl], 0.0f) << "the legs stand while striking";
}

float jointAt(const Pose& pose, Joint joint) { return pose[static_cast<size_t>(joint)]; }

bool atRest(const Pose& pose) {
  return std::all_of(pose.begin(), pose.end(), [](float f) { return f == 0.0f; });
}

// The unit viewer's moves: each leaves the rest pose somewhere in its clip; "Run" and
// "Atack_0" are the battle's own "Running" and "Attacking" at every moment.
TEST(Poses, ViewerMovesLeaveTheRestAndReuseTheBattleClips) {
  for (const char* clip : {"Run", "Walk", "Atack_0", "Atack_1", "Atack_2", "Threaten", "GetDamage", "GetDamage_1",
                           "Die", "LookInStumik", "Idle"}) {
    bool moved = false;
    for (int i = 0; i <= 20; ++i) moved = moved || !atRest(clipPose(clip, static_cast<float>(i) / 20.0f));
    EXPECT_TRUE(moved) << clip << " never leaves the rest pose";
  }
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    EXPECT_EQ(clipPose("Run", t), clipPose("Running", t)) << t;
    EXPECT_EQ(clipPose("Atack_0", t), clipPose("Attacking", t)) << t;
  }
}

// The smallest and largest angle of one joint over a clip.
std::pair<float, float> rangeOf(const char* clip, Joint joint) {
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i <= 100; ++i) {
    const float a = jointAt(clipPose(clip, static_cast<float>(i) / 100.0f), joint);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  return {lo, hi};
}

TEST(Poses, ViewerMovesReadAsWhatTheyAreCalled) {
  using J = Joint;
  // Walking is the run's stride, smaller.
  const auto walkLeg = rangeOf("Walk", J::LeftLeg), runLeg = rangeOf("Run", J::LeftLeg);
  EXPECT_GT(walkLeg.second, 0.2f);
  EXPECT_LT(walkLeg.second, runLeg.second);
  EXPECT_FLOAT_EQ(jointAt(clipPose("Walk", 0.25f), J::LeftLeg), -jointAt(clipPose("Walk", 0.25f), J::RightLeg));

  // The thrust reaches straight forward (a quarter turn) and is drawn back before it.
  const auto thrust = rangeOf("Atack_1", J::RightArm);
  EXPECT_NEAR(thrust.first, -1.5708f, 0.05f) << "not straight forward";
  EXPECT_GT(thrust.second, 0.3f) << "not drawn back first";
  // The sweep goes from far back to forward, staying below the shoulder in front.
  const auto sweep = rangeOf("Atack_2", J::RightArm);
  EXPECT_GT(sweep.second, 0.8f);
  EXPECT_LT(sweep.first, -0.6f);
  EXPECT_GT(sweep.first, -1.4f) << "a low sweep comes no higher than the shoulder";
  for (const char* move : {"Atack_1", "Atack_2", "GetDamage", "GetDamage_1", "LookInStumik"}) {
    EXPECT_TRUE(atRest(clipPose(move, 0.0f))) << move << " jumps as it starts";
    for (float f : clipPose(move, 1.0f)) EXPECT_NEAR(f, 0.0f, 1e-6f) << move << " does not end at rest";
  }

  // Threatening: the weapon high over the head the whole time, and shaking.
  const auto threat = rangeOf("Threaten", J::RightArm);
  EXPECT_LT(threat.second, -2.4f);
  EXPECT_GT(threat.second - threat.first, 0.1f) << "no shake";

  // Hit: both arms thrown back (positive), and a foot steps back.
  for (const char* hit : {"GetDamage", "GetDamage_1"}) {
    const Pose p = clipPose(hit, 0.3f);
    EXPECT_GT(jointAt(p, J::LeftArm), 0.4f) << hit;
    EXPECT_GT(jointAt(p, J::RightArm), 0.4f) << hit;
    EXPECT_GT(std::max(jointAt(p, J::LeftLeg), jointAt(p, J::RightLeg)), 0.2f) << hit;
  }
  EXPECT_NE(clipPose("GetDamage", 0.3f), clipPose("GetDamage_1", 0.3f)) << "two hits that look alike";

  // Dying: arms up, legs splayed, and the last part of the clip held still.
  const Pose dead = clipPose("Die", 1.0f);
  EXPECT_LT(jointAt(dead, J::LeftArm), -2.4f);
  EXPECT_LT(jointAt(dead, J::RightArm), -2.4f);
  EXPECT_LT(jointAt(dead, J::LeftLeg) * jointAt(dead, J::RightLeg), -0.2f) << "legs not apart";
  EXPECT_EQ(clipPose("Die", 0.8f), dead);

  // Looking at the belly: both arms forward and down, alike.
  const Pose look = clipPose("LookInStumik", 0.5f);
  EXPECT_LT(jointAt(look, J::LeftArm), -0.4f);
  EXPECT_GT(jointAt(look, J::LeftArm), -1.2f);
  EXPECT_EQ(jointAt(look, J::LeftArm), jointAt(look, J::RightArm));

  // Idle breathes: the arms move, a little, the legs stand.
  const auto breath = rangeOf("Idle", J::LeftArm);
  EXPECT_GT(breath.second - breath.first, 0.02f);
  EXPECT_LT(breath.second - breath.first, 0.2f);
  EXPECT_EQ(rangeOf("Idle", J::LeftLeg), (std::pair<float, float>{0.0f, 0.0f}));
}

TEST(Poses, AnimatorPoseFollowsTheClipAndBlendsACrossFade) {
  Game game;
  Animator& animator = game.createObject("Unit").add<Animator>();
  ASSERT_TRUE(animator.addClip({"Running", 1.0f, true}));
  ASSERT_TRUE(animator.addClip({"Attacking", 1.0f, true}));
  for (float f : animatorPose(&animator)) EXPECT_EQ(f, 0.0f) << "no clip plays: at rest";
  for (float f : animatorPose(nullptr)) EXPECT_EQ(f, 0.0f);
  ASSERT_TRUE(animator.play("Running"));
  animator.advance(0.2f);
  const Pose running = animatorPose(&animator);
  const Pose expected = clipPose("Running", animator.normalizedTime("Running"));
  for (size_t i = 0; i < kJointCount; ++i) EXPECT_FLOAT_EQ(running[i], expected[i]);
  EXPECT_NE(running[static_cast<size_t>(Joint::LeftLeg)], 0.0f);

  ASSERT_TRUE(animator.crossFade("Attacking", 1.0f));
  animator.advance(0.4f);
  ASSERT_TRUE(animator.isFading());
  const float w = animator.blendWeight();
  ASSERT_GT(w, 0.1f);
  ASSERT_LT(w, 0.9f);
  const Pose from = clipPose("Running", animator.normalizedTime("Running"));
  const Pose to = clipPose("Attacking", animator.normalizedTime("Attacking"));
  const Pose blended = animatorPose(&animator);
  for (size_t i = 0; i < kJointCount; ++i) EXPECT_NEAR(blended[i], w * to[i] + (1.0f - w) * from[i], 1e-5f) << i;
  // Halfway through the fade the legs still stride, less than running alone.
  const size_t ll = static_cast<size_t>(Joint::LeftLeg);
  EXPECT_NE(blended[ll], 0.0f);
  EXPECT_LT(std::abs(blended[ll]), std::abs(from[ll]));
}

}  // namespace
}  // namespace outposts
