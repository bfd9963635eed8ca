// battleFeedback: what makes a conquest battle feel alive, read from the battle as it goes.
// Each frame that is drawn it compares the bases and the columns with the last frame's:
//   - a column that has just left: a puff of dust at its base (puffFx);
//   - a column that has reached its target: an impact there (impactFx), the base's flash
//     and a count tick (the base's counter pops: a short bump of its size);
//   - a base that changed side: "capture" when this screen's side took it, "lost" when it
//     lost it (the burst itself is the column's capture effect);
//   - another side's column launched at one of this screen's bases: the "alarm" and a red
//     pulse of that base, at most once every kAlarmGap seconds, so a siege does not spam;
//   - the selected base: the glow (a followTarget) follows it; nothing selected, it goes;
//   - the opening seconds: the rings round this screen's own bases ("homeRing", which
//     remove themselves) breathe; a base taken meanwhile loses its ring at once.
// The puffs and impacts are one screen's objects (Object::perScreen) that remove themselves
// (DeleteParticles); this component only grows and fades them while they last.
//
// One per conquest battle scene, on an object of its own with an AudioSource. It reads the
// battle and writes only what is drawn or heard: nothing of the rules depends on it, and a
// headless run (Game::drawsFrames false) does none of it. "This screen's side" is the
// local seat's in a network match.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/BattleTypes.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

class battleFeedback : public Component {
 public:
  static constexpr float kAlarmGap = 4.0f;        // seconds of game time between alarms
  static constexpr float kTickSeconds = 0.25f;    // a count tick's bump
  static constexpr float kTickScale = 1.4f;       // the counter's size at the bump's top
  static constexpr float kFlashSeconds = 0.3f;    // an impact's flash
  static constexpr float kPulseSeconds = 0.9f;    // an alarm's pulse: two beats of red
  static constexpr float kArrivalReach = 1.6f;    // a column gone this near its target arrived

  Prefab puffFx;           // made at a base a column leaves
  Prefab impactFx;         // made where a column reaches its target
  ObjectRef selectionGlow;  // carries a followTarget; shown while a base is selected
  std::vector<ObjectRef> homeRings;

  void start() override;
  void update() override;

  // How far a count tick's bump is at `t` seconds after the arrival: 1 before and after,
  // kTickScale at its top.
  static float tickScaleAt(float t);

 private:
  struct SeenBase {
    ObjectRef base;
    baseSide side = baseSide::neutral;
    float counterSize = 0.0f;  // the counter's character size at rest
    float tickAge = -1.0f;     // seconds since the last count tick began; < 0 none
    float flashAge = -1.0f;    // likewise for the flash
    float flashLength = 0.0f;
    Color flashColour;
    float lastPulse = -1e9f;   // game time of the last alarm pulse
  };
  struct SeenColumn {
    ObjectRef column;
    uint64_t serial = 0;  // the column's creation order (Object::serial)
    ObjectRef destination;
    troopSide side = troopSide::player;
    glm::vec3 at{0.0f};
  };
  struct LiveEffect {
    ObjectRef object;
    float age = 0.0f;
    float lifetime = 1.0f;
    float grows = 1.0f;  // its scale at the end, times its scale at the start
    glm::vec3 scale{1.0f};
    float alpha = 1.0f;
  };

  void watchBases(baseSide own);
  void watchColumns(baseSide own);
  void arrived(const SeenColumn& column, baseSide own);
  void launched(Object& column, baseSide own);
  void followSelection();
  void animate(float dt, baseSide own);
  void play(const char* clip);
  void flash(SeenBase& base, Color colour, float seconds);
  // A copy of `fx` at `at`, grown `grows` times and faded over its DeleteParticles lifetime.
  void spawn(const Prefab& fx, glm::vec3 at, float grows);
  SeenBase* seen(const Object* base);

  std::vector<SeenBase> bases_;
  std::vector<SeenColumn> columns_;
  std::vector<LiveEffect> effects_;
  std::vector<glm::vec3> homeRest_;  // the home rings' scales at rest
  std::vector<Object*> scratch_;
  float lastAlarm_ = -1e9f;
};

}  // namespace outposts
