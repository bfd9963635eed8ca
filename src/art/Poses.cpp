#include "art/Poses.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"

namespace outposts {

namespace {

constexpr float kPi = 3.14159265f;

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The poses of the clips, each `t` (normalized time) into its clip.

float& angle(Pose& pose, Joint joint) { return pose[static_cast<size_t>(joint)]; }

// Legs against each other and arms against the legs, `legs` and `arms` radians at most.
Pose stride(float t, float legs, float arms) {
  Pose pose{};
  const float s = std::sin(2.0f * kPi * t);
  angle(pose, Joint::LeftLeg) = legs * s;
  angle(pose, Joint::RightLeg) = -legs * s;
  angle(pose, Joint::LeftArm) = -arms * s;
  angle(pose, Joint::RightArm) = arms * s;
  return pose;
}

Pose running(float t) { return stride(t, 0.6f, 0.5f); }

Pose attacking(float t) {
  Pose pose{};
  // Raise the weapon over the head, strike down in front, come back to rest.
  constexpr float kRaised = -2.4f, kStruck = -0.5f;
  float arm;
  if (t < 0.45f) arm = kRaised * smooth(t / 0.45f);
  else if (t < 0.7f) arm = kRaised + (kStruck - kRaised) * smooth((t - 0.45f) / 0.25f);
  else arm = kStruck * (1.0f - smooth((t - 0.7f) / 0.3f));
  angle(pose, Joint::RightArm) = arm;
  angle(pose, Joint::LeftArm) = -0.4f;
  return pose;
}

// 0 at rest, rising to 1 over [in0, in1], held, falling back to 0 over [out0, out1].
float envelope(float t, float in0, float in1, float out0, float out1) {
  return smooth((t - in0) / (in1 - in0)) * (1.0f - smooth((t - out0) / (out1 - out0)));
}

// Three keys in turn: from rest to `back` by `tBack`, on to `hit` by `tHit`, held to `tHold`,
// then back to rest.
float swing(float t, float back, float tBack, float hit, float tHit, float tHold) {
  if (t < tBack) return back * smooth(t / tBack);
  if (t < tHit) return back + (hit - back) * smooth((t - tBack) / (tHit - tBack));
  if (t < tHold) return hit;
  return hit * (1.0f - smooth((t - tHold) / (1.0f - tHold)));
}

Pose thrust(float t) {
  Pose pose{};
  // Drawn back, driven straight forward at shoulder height, held a moment, drawn home.
  angle(pose, Joint::RightArm) = swing(t, 0.6f, 0.3f, -0.5f * kPi, 0.45f, 0.65f);
  angle(pose, Joint::LeftArm) = -0.3f * envelope(t, 0.0f, 0.2f, 0.8f, 1.0f);
  // The lunge: the left foot forward and the right one back while the arm is out.
  const float lunge = envelope(t, 0.3f, 0.45f, 0.65f, 1.0f);
  angle(pose, Joint::LeftLeg) = -0.35f * lunge;
  angle(pose, Joint::RightLeg) = 0.25f * lunge;
  return pose;
}

Pose sweep(float t) {
  Pose pose{};
  // Wound far back, then swept forward below the shoulder, never over the head.
  angle(pose, Joint::RightArm) = swing(t, 1.1f, 0.35f, -0.9f, 0.6f, 0.7f);
  angle(pose, Joint::LeftArm) = 0.3f * envelope(t, 0.0f, 0.2f, 0.8f, 1.0f);
  const float crouch = envelope(t, 0.2f, 0.4f, 0.7f, 1.0f);
  angle(pose, Joint::LeftLeg) = -0.3f * crouch;
  angle(pose, Joint::RightLeg) = 0.3f * crouch;
  return pose;
}

Pose threaten(float t) {
  Pose pose{};
  // The weapon held high over the head and shaken; the other arm forward, feet apart.
  angle(pose, Joint::RightArm) = -2.7f + 0.15f * std::sin(4.0f * 2.0f * kPi * t);
  angle(pose, Joint::LeftArm) = -0.7f;
  angle(pose, Joint::LeftLeg) = -0.2f;
  angle(pose, Joint::RightLeg) = 0.2f;
  return pose;
}

// Hit: the arms thrown back and a step back, fast, then slowly home.
Pose flinch(float t, float leftArm, float rightArm, Joint stepLeg) {
  Pose pose{};
  const float f = envelope(t, 0.0f, 0.2f, 0.35f, 1.0f);
  angle(pose, Joint::LeftArm) = leftArm * f;
  angle(pose, Joint::RightArm) = rightArm * f;
  angle(pose, stepLeg) = 0.35f * f;
  return pose;
}

Pose dying(float t) {
  Pose pose{};
  // Arms flung up and legs splayed, reached early and held to the end.
  const float f = smooth(t / 0.6f);
  angle(pose, Joint::LeftArm) = -2.8f * f;
  angle(pose, Joint::RightArm) = -2.6f * f;
  angle(pose, Joint::LeftLeg) = -0.55f * f;
  angle(pose, Joint::RightLeg) = 0.55f * f;
  return pose;
}

Pose lookInStomach(float t) {
  Pose pose{};
  const float f = envelope(t, 0.0f, 0.25f, 0.75f, 1.0f);
  angle(pose, Joint::LeftArm) = -0.9f * f;
  angle(pose, Joint::RightArm) = -0.9f * f;
  return pose;
}

Pose idle(float t) {
  Pose pose{};
  // Breathing: both arms drift a little forward and back, once a loop.
  const float a = -0.08f * 0.5f * (1.0f - std::cos(2.0f * kPi * t));
  angle(pose, Joint::LeftArm) = a;
  angle(pose, Joint::RightArm) = a;
  return pose;
}

}  // namespace

Pose clipPose(std::string_view clip, float t) {
  if (clip == "Running" || clip == "Run") return running(t);
  if (clip == "Attacking" || clip == "Atack_0") return attacking(t);
  if (clip == "Walk") return stride(t, 0.35f, 0.25f);
  if (clip == "Atack_1") return thrust(t);
  if (clip == "Atack_2") return sweep(t);
  if (clip == "Threaten") return threaten(t);
  if (clip == "GetDamage") return flinch(t, 0.9f, 0.9f, Joint::RightLeg);
  if (clip == "GetDamage_1") return flinch(t, 1.2f, 0.5f, Joint::LeftLeg);
  if (clip == "Die") return dying(t);
  if (clip == "LookInStumik") return lookInStomach(t);
  if (clip == "Idle") return idle(t);
  return Pose{};
}

Pose animatorPose(const Animator* animator) {
  Pose pose{};
  if (!animator || animator->currentClip().empty()) return pose;
  const float w = animator->blendWeight();
  const Pose current = clipPose(animator->currentClip(), animator->normalizedTime(animator->currentClip()));
  Pose previous{};
  if (animator->isFading())
    previous = clipPose(animator->previousClip(), animator->normalizedTime(animator->previousClip()));
  for (size_t i = 0; i < kJointCount; ++i) pose[i] = w * current[i] + (1.0f - w) * previous[i];
  return pose;
}

}  // namespace outposts
