/*
 * Keeps one current clip and, during a cross-fade, the clip it replaced, and moves both along by
 * elapsed time. play() and crossFade() set these two slots, and the weight and time queries read
 * them. Parameters set by callers stay stored until advance(), which moves the clips first, then
 * settles the fade, and only then tests the transitions, so exit times see the new time. A slot
 * refers to its clip by index, which holds because clips are only ever appended.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/Game.h"

namespace outposts {

bool Animator::addClip(AnimationClip clip) {
  // An empty name is refused because isFading() and currentClip() read "" as no clip. The negated
  // comparison also refuses a NaN length, and a positive length keeps the divisions and fmod below
  // defined.
  if (clip.name.empty() || clipIndex(clip.name) >= 0 || !(clip.length > 0.0f)) {
    game().log("Animator: clip \"" + clip.name + "\" refused (empty or taken name, or length <= 0)");
    return false;
  }
  clips_.push_back(std::move(clip));
  return true;
}

int Animator::clipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* Animator::clip(std::string_view name) const {
  const int i = clipIndex(name);
  return i < 0 ? nullptr : &clips_[static_cast<size_t>(i)];
}

bool Animator::play(std::string_view name) {
  const int i = clipIndex(name);
  if (i < 0) return false;
  current_ = Playing{clips_[static_cast<size_t>(i)].name, i, 0.0f};
  // Emptying the outgoing slot is what ends a fade, since isFading() looks at its name alone.
  previous_ = Playing{};
  fadeSeconds_ = fadeElapsed_ = 0.0f;
  return true;
}

bool Animator::crossFade(std::string_view name, float seconds) {
  const int i = clipIndex(name);
  if (i < 0) return false;
  // Returning before anything changes lets repeated calls neither restart the clip nor its fade.
  // It also keeps the two slots on different clips, so a name matches at most one of them.
  if (current_.clip == i) return true;
  if (current_.clip < 0 || seconds <= 0.0f) return play(name);
  previous_ = std::move(current_);  // a fade under way is cut: its outgoing clip drops
  current_ = Playing{clips_[static_cast<size_t>(i)].name, i, 0.0f};
  fadeSeconds_ = seconds;
  fadeElapsed_ = 0.0f;
  return true;
}

void Animator::stopAll() {
  current_ = Playing{};
  previous_ = Playing{};
  fadeSeconds_ = fadeElapsed_ = 0.0f;
}

float Animator::blendWeight() const {
  if (current_.clip < 0) return 0.0f;
  if (!isFading()) return 1.0f;
  // Zero or negative fade lengths go to play() instead, so the divisor is not zero here. With 0.1
  // s of a 0.25 s fade gone, the weight is 0.4 and the outgoing clip has 0.6.
  return std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
}

float Animator::weight(std::string_view name) const {
  if (current_.clip >= 0 && current_.name == name) return blendWeight();
  if (isFading() && previous_.name == name) return 1.0f - blendWeight();
  return 0.0f;
}

const Animator::Playing* Animator::playing(std::string_view name) const {
  if (current_.clip >= 0 && current_.name == name) return &current_;
  if (previous_.clip >= 0 && previous_.name == name) return &previous_;
  return nullptr;
}

bool Animator::isPlaying(std::string_view name) const {
  const Playing* p = playing(name);
  if (!p) return false;
  const AnimationClip& c = clips_[static_cast<size_t>(p->clip)];
  return c.loop || p->time < c.length;
}

float Animator::normalized(const Playing& p) const {
  const AnimationClip& c = clips_[static_cast<size_t>(p.clip)];
  // A looping clip is capped at the largest float below 1, because a time just under the length
  // could round to 1 when divided.
  return std::min(p.time / c.length, c.loop ? std::nextafter(1.0f, 0.0f) : 1.0f);
}

float Animator::normalizedTime(std::string_view name) const {
  const Playing* p = playing(name);
  return p ? normalized(*p) : 0.0f;
}

void Animator::advanceClip(Playing& p, float seconds) const {
  const AnimationClip& c = clips_[static_cast<size_t>(p.clip)];
  // A 2 s loop at 1.9 s that advances 0.3 s lands at 0.2 s; a 2 s clip that doesn't loop stops at
  // 2 s.
  p.time += seconds;
  // Looping clips keep their time within one cycle, so that hours of play lose no precision.
  p.time = c.loop ? std::fmod(p.time, c.length) : std::min(p.time, c.length);
}

// --- State machine ---

void Animator::addTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

AnimatorTransition& Animator::addTransition(std::string from, std::string trigger, std::string to,
                                            float fadeSeconds) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.trigger = std::move(trigger);
  t.to = std::move(to);
  t.fadeSeconds = fadeSeconds;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// Setters create the parameter on first use, while getters go through findParameter() and add
// nothing. The reference can dangle once another parameter is added, so it is used at once.
Animator::Parameter& Animator::parameter(std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.name == name) return p;
  parameters_.push_back(Parameter{std::string(name)});
  return parameters_.back();
}

const Animator::Parameter* Animator::findParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::setTrigger(std::string_view name) { parameter(name).trigger = true; }
void Animator::resetTrigger(std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.name == name) p.trigger = false;
}
bool Animator::isTriggerSet(std::string_view name) const {
  const Parameter* p = findParameter(name);
  return p && p->trigger;
}
void Animator::setBool(std::string_view name, bool value) { parameter(name).boolean = value; }
bool Animator::getBool(std::string_view name) const {
  const Parameter* p = findParameter(name);
  return p && p->boolean;
}
void Animator::setFloat(std::string_view name, float value) { parameter(name).number = value; }
float Animator::getFloat(std::string_view name) const {
  const Parameter* p = findParameter(name);
  return p ? p->number : 0.0f;
}

bool Animator::holds(const AnimatorTransition& t) const {
  if (t.from == AnimatorTransition::kAnyState) {
    // Without this check an any-state transition with no trigger would keep firing on its own
    // target and hold back those listed after it.
    if (t.to == current_.name) return false;
  } else if (t.from != current_.name) {
    return false;
  }
  if (!t.trigger.empty() && !isTriggerSet(t.trigger)) return false;
  // An exit time of 0.9 on a 2 s clip holds from 1.8 s on. With no current clip there is no time
  // to compare, so it can't hold.
  if (t.exitTime >= 0.0f && (current_.clip < 0 || normalized(current_) < t.exitTime)) return false;
  for (const AnimatorCondition& c : t.conditions) {
    switch (c.mode) {
      case AnimatorCondition::Mode::If: if (!getBool(c.parameter)) return false; break;
      case AnimatorCondition::Mode::IfNot: if (getBool(c.parameter)) return false; break;
      // Written as a negated comparison so that a NaN parameter satisfies neither Greater nor
      // Less.
      case AnimatorCondition::Mode::Greater: if (!(getFloat(c.parameter) > c.threshold)) return false; break;
      case AnimatorCondition::Mode::Less: if (!(getFloat(c.parameter) < c.threshold)) return false; break;
    }
  }
  return true;
}

void Animator::update() { advance(game().clock().deltaTime() * std::max(0.0f, speed)); }

void Animator::advance(float seconds) {
  if (!(seconds > 0.0f)) return;
  if (current_.clip >= 0) advanceClip(current_, seconds);
  if (isFading()) {
    advanceClip(previous_, seconds);
    fadeElapsed_ += seconds;
    // With a 0.25 s fade and steps of 0.1 s, the third step brings 0.3 s and ends it, leaving the
    // current clip at full weight.
    if (fadeElapsed_ >= fadeSeconds_) {
      previous_ = Playing{};
      fadeSeconds_ = fadeElapsed_ = 0.0f;
    }
  }
  for (const AnimatorTransition& t : transitions_) {
    if (!holds(t)) continue;
    // The trigger is cleared by name, so other transitions waiting on the same one don't see it
    // next time.
    if (!t.trigger.empty()) resetTrigger(t.trigger);
    crossFade(t.to, t.fadeSeconds);
    break;
  }
}

}  // namespace outposts
