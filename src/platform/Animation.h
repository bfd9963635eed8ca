// Animation: the animation state of a unit's model — which clip plays, how far into it,
// and how two clips blend during a cross-fade — with a small state machine driven by
// named triggers and bool/float parameters.
//
// An Animator is a component; its object owns it. It advances in its update(), by the
// frame's scaled game time times `speed`, so at time scale 0 it stands still (no time
// passes and no transition fires; triggers set meanwhile wait). The device poses the
// model from this state; headless, tests read it. Names are compared exactly; values
// returned by reference stay valid until the next call that changes the animator.
//
// The state machine's states are the clips themselves: a transition from state A (or from
// any state) to state B cross-fades from A's clip to B's. Each update, after time has
// advanced, the first transition (in the order they were added) whose conditions all hold
// fires, and consumes its trigger; at most one fires per update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace outposts {

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds [Limit: > 0]
  bool loop = false;    // looping clips wrap; the others hold their last frame
};

// A condition on a parameter of the animator.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less };  // bool true, bool false, float > t, float < t
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr std::string_view kAnyState = "";
  std::string from;     // the state it leaves; kAnyState for any (never to itself)
  std::string trigger;  // "" for none: fires on its conditions (and exit time) alone
  std::string to;
  float fadeSeconds = 0.25f;
  float exitTime = -1.0f;  // >= 0: only once `from`'s normalized time has reached it
  std::vector<AnimatorCondition> conditions;
};

class Animator : public Component {
 public:
  float speed = 1.0f;  // multiplies game time [Limit: >= 0]

  // --- Clips ---
  // Adds a clip; false (and a log line) for an empty or taken name or a length <= 0.
  bool addClip(AnimationClip clip);
  const AnimationClip* clip(std::string_view name) const;  // null when unknown

  // --- Playing ---
  // Starts `name` from its beginning at full weight, ending any fade; false when unknown.
  bool play(std::string_view name);
  // Fades from the current clip to `name` (started from its beginning) over `seconds`;
  // the clip being left keeps advancing until it has faded out. A clip already current
  // (or being faded in) keeps playing undisturbed. With no current clip, or seconds <= 0,
  // it is play(). False when unknown.
  bool crossFade(std::string_view name, float seconds);
  // Stops every clip.
  void stopAll();

  const std::string& currentClip() const { return current_.name; }    // "" when none
  const std::string& previousClip() const { return previous_.name; }  // "" unless fading
  bool isFading() const { return !previous_.name.empty(); }
  // The current clip's weight: rising from 0 to 1 over a cross-fade, 1 otherwise (0 with
  // no clip). The previous clip's weight is 1 minus it.
  float blendWeight() const;
  float weight(std::string_view name) const;  // of any clip; 0 when it does not play
  // True for the current clip and the one fading out, but not for a non-looping clip that
  // has reached its end (it holds its last frame).
  bool isPlaying(std::string_view name) const;
  // How far into the clip it is: 0..1 for a non-looping clip (1 at and after its end),
  // wrapping within [0, 1) for a looping one. 0 for a clip that does not play.
  float normalizedTime(std::string_view name) const;

  // --- State machine ---
  void addTransition(AnimatorTransition transition);
  // Adds one and returns it, for an exit time or conditions to be set on it; the
  // reference stays valid until the next transition is added.
  AnimatorTransition& addTransition(std::string from, std::string trigger, std::string to,
                                    float fadeSeconds = 0.25f);
  const std::string& state() const { return current_.name; }  // the state is the current clip
  void setTrigger(std::string_view name);    // stays set until a transition consumes it
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // false when never set
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;  // 0 when never set

  // Advances the clips and fires at most one transition. Game's update stage calls it;
  // tests may call advance() directly with a time in seconds.
  void update() override;
  void advance(float seconds);

 private:
  struct Playing {
    std::string name;
    int clip = -1;      // into clips_
    float time = 0.0f;  // seconds into the clip; wrapped for looping clips
  };
  struct Parameter {
    std::string name;
    bool trigger = false;
    bool boolean = false;
    float number = 0.0f;
  };

  const Playing* playing(std::string_view name) const;
  Parameter& parameter(std::string_view name);
  const Parameter* findParameter(std::string_view name) const;
  bool holds(const AnimatorTransition& t) const;
  void advanceClip(Playing& p, float seconds) const;
  float normalized(const Playing& p) const;
  int clipIndex(std::string_view name) const;

  std::vector<AnimationClip> clips_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<Parameter> parameters_;
  Playing current_;
  Playing previous_;
  float fadeSeconds_ = 0.0f;  // the length of the running cross-fade
  float fadeElapsed_ = 0.0f;
};

}  // namespace outposts
