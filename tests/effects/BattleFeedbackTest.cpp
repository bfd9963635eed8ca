// The conquest battle's feedback: puffs, impacts, count ticks, the base flash, the capture
// and loss sounds, the alarm, the selection's glow and the opening rings — all seen only
// when frames are drawn, and none of it part of the battle's state.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "effects/AnimatedTextureUV.h"
#include "effects/DeleteParticles.h"
#include "effects/DestroyDelayed.h"
#include "effects/battleFeedback.h"
#include "effects/followTarget.h"
#include "effects/resetMaterialColor.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using effects_test::recording;
using effects_test::runFor;

constexpr double kFrame = 1.0 / 60.0;
// OUTPOSTS_TEST_DIR has to be a string literal, because the compiler joins it to the path that
// follows.
const std::string kFixtures = OUTPOSTS_TEST_DIR "/scenes/maps";

// The two-bases fixture (a player base at x = -4, an enemy base of 10 at x = 4), with the
// commanders' own attacks kept out of the way, drawn or headless.
struct Battle {
  // The game owns the two bases; player and enemy only point into it. They stay null when the
  // loaded scene has no base for that side, which is why the first test asserts both before using
  // them.
  Game game;
  Object* player = nullptr;
  Object* enemy = nullptr;

  // Static, because it runs in the constructor's initialiser list: the seed must be in the config
  // before the Game is built from it.
  static GameConfig seeded(uint64_t seed) {
    GameConfig config;
    config.seed = seed;
    return config;
  }
  // The drawer draws nothing, but having one makes the battle a drawn one. It is set before the
  // scene loads, so that this holds from the first frame. That frame runs here, so each test
  // begins one frame into the battle.
  explicit Battle(bool drawn, uint64_t seed = 1) : game(seeded(seed)) {
    if (drawn) game.setDrawer([](Game&) {});
    registerMapScenes(game.scenes(), kFixtures);
    game.loadScene("fixture-two-bases");
    game.tick(kFrame);
    // Every base that is not the enemy's goes to player, and a later base replaces an earlier one
    // of the same side. The fixture must therefore keep to one base a side; a neutral third one
    // could be taken for the player's.
    for (Object* b : game.findAllWithTag("Base"))
      (b->get<baseManager>()->baseAlliance == baseSide::enemy ? enemy : player) = b;
  }
  baseManager& base(Object* o) { return *o->get<baseManager>(); }
  // The column uses the sending base's own troops template. The side is the caller's to give and
  // is not checked here against the base's owner, so the two have to agree.
  troopMover* send(Object* from, Object* to, troopSide side, int32_t units) {
    return launchColumn(game, base(from).troops, *from, *to, side, units);
  }
  // An object already marked as removed may still be in the game's list; it is left out, so an
  // effect counts as gone from the moment it is removed.
  size_t count(const std::string& name) {
    size_t n = 0;
    for (const auto& o : game.objects())
      if (o->name() == name && !o->isRemoved()) ++n;
    return n;
  }
  // Counts from the start of the battle, not since the last call, so a test expects running
  // totals. The same clip played by another object is not counted.
  size_t heard(const std::string& clip) {
    size_t n = 0;
    for (const auto& e : recording(game).events) n += e.kind == "oneshot" && e.clip == clip && e.object == "BattleFeedback";
    return n;
  }
  // The scale pop is read from the text's character size. The base must still have its counter,
  // since nothing here checks for null.
  float counterSize(Object* b) { return base(b).populationCounter.get()->get<TextMesh>()->characterSize; }
};

TEST(BattleFeedbackTest, AColumnLeavesInAPuffAndArrivesWithAnImpactThatGoAway) {
  Battle b(true);
  ASSERT_NE(b.player, nullptr);
  ASSERT_NE(b.enemy, nullptr);
  b.base(b.player).baseCurrentPopulation = 20;
  ASSERT_NE(b.send(b.player, b.enemy, troopSide::player, 4), nullptr);
  // The puff is looked for only after a frame has run, not straight after the launch.
  b.game.tick(kFrame);
  ASSERT_EQ(b.count("dustPuff"), 1u);
  Object* puff = b.game.find("dustPuff");
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->perScreen());
  EXPECT_NEAR(puff->position().x, b.player->position().x, 1e-4f) << "the puff is at the base the column left";
  ASSERT_NE(puff->get<DeleteParticles>(), nullptr);
  // The times below come from the puff's own timer, so the test still holds when the effect is
  // made longer or shorter. Scale and alpha are copied now, because the puff itself changes as it
  // ages.
  const double lifetime = puff->get<DeleteParticles>()->lifetime;
  const glm::vec3 puffStart = puff->localScale();
  const float puffAlpha = puff->get<Renderer>()->material.color.a;
  runFor(b.game, lifetime / 2.0, kFrame);
  ASSERT_EQ(b.count("dustPuff"), 1u);
  EXPECT_GT(puff->localScale().x, puffStart.x) << "the puff spreads";
  EXPECT_LT(puff->get<Renderer>()->material.color.a, puffAlpha) << "and thins";
  // The second half of the lifetime plus a tenth of a second, to be clear of the frame in which
  // the timer runs out. From here on the puff pointer must not be used.
  runFor(b.game, lifetime / 2.0 + 0.1, kFrame);
  EXPECT_EQ(b.count("dustPuff"), 0u) << "removed by its timer";

  // Eight units at a speed of 1: the column reaches the enemy within nine seconds.
  const float rest = b.counterSize(b.enemy);
  bool impact = false, ticked = false;
  // The impact and the pop are both over before the nine seconds are, so they are looked for after
  // every frame and remembered once seen. A single look at the end would find neither.
  runFor(b.game, 9.0, kFrame, [&] {
    impact = impact || b.count("impactFx") > 0;
    ticked = ticked || b.counterSize(b.enemy) > rest * 1.2f;
  });
  EXPECT_TRUE(impact);
  EXPECT_TRUE(ticked) << "the counter pops on the arrival";
  EXPECT_EQ(b.count("impactFx"), 0u);
  EXPECT_FLOAT_EQ(b.counterSize(b.enemy), rest) << "and comes back to its size";
}

// The scale is 1 up to the start, reaches kTickScale halfway and is 1 again from kTickSeconds on.
// Times before and after the bump are in the table because a counter may be asked for its size
// then too, and must show its resting one.
TEST(BattleFeedbackTest, CountTickIsAShortBumpThatEndsWhereItBegan) {
  const struct {
    float t, scale;
  } cases[] = {{-0.1f, 1.0f},
               {0.0f, 1.0f},
               {battleFeedback::kTickSeconds / 2.0f, battleFeedback::kTickScale},
               {battleFeedback::kTickSeconds, 1.0f},
               {1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(battleFeedback::tickScaleAt(c.t), c.scale, 1e-5f) << "t " << c.t;
  // The table alone would also accept a jump at the exact middle. A quarter of the way in, the
  // scale must already be above 1.1, so the bump has to rise over time.
  EXPECT_GT(battleFeedback::tickScaleAt(battleFeedback::kTickSeconds / 4.0f), 1.1f);
}

// Who takes a base decides what this screen hears: a base won, a base lost, or nothing.
TEST(BattleFeedbackTest, CaptureAndLossSoundApart) {
  const struct {
    const char* what;
    bool playerAttacks;
    const char* heard;
    const char* notHeard;
  } cases[] = {{"the player takes the enemy's base", true, "capture", "lost"},
               {"the enemy takes the player's base", false, "lost", "capture"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new battle for each case, so that the sound totals start from nothing.
    Battle b(true);
    Object* from = c.playerAttacks ? b.player : b.enemy;
    Object* to = c.playerAttacks ? b.enemy : b.player;
    // Fifty attackers against a single defender, so the outcome is not in doubt and the base falls
    // within the ten seconds.
    b.base(from).baseCurrentPopulation = 60;
    b.base(to).baseCurrentPopulation = 1;
    ASSERT_NE(b.send(from, to, c.playerAttacks ? troopSide::player : troopSide::enemy, 50), nullptr);
    runFor(b.game, 10.0, kFrame);
    // Checked before the sounds, which would mean nothing if the base had held. The player's own
    // bases carry the side called captured, so a base the player loses is one that no longer has
    // that value.
    ASSERT_NE(b.base(to).baseAlliance, c.playerAttacks ? baseSide::enemy : baseSide::captured) << "the base fell";
    // Exactly one: the sound belongs to the change of owner, not to each of the units that go on
    // landing.
    EXPECT_EQ(b.heard(c.heard), 1u);
    EXPECT_EQ(b.heard(c.notHeard), 0u);
  }
}

TEST(BattleFeedbackTest, AnAttackOnTheBaseSoundsTheAlarmAtMostOnceInItsGapAndPulsesRed) {
  Battle b(true);
  // Thirty on each side, so that attacks of two units cannot take the base and bring capture or
  // loss into the test.
  b.base(b.enemy).baseCurrentPopulation = 30;
  b.base(b.player).baseCurrentPopulation = 30;
  ASSERT_NE(b.send(b.enemy, b.player, troopSide::enemy, 2), nullptr);
  b.game.tick(kFrame);
  EXPECT_EQ(b.heard("alarm"), 1u);
  Object* flash = nullptr;
  // The flash hangs under the base as a child, so it is searched for there and not in the whole
  // game.
  for (Object* child : b.player->children())
    if (child->name() == "baseFlash") flash = child;
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->perScreen());
  runFor(b.game, battleFeedback::kPulseSeconds / 4.0, kFrame);
  // A reference, not a copy: the checks after the second attack read the same renderer again and
  // see its later state.
  const Renderer& look = *flash->get<Renderer>();
  EXPECT_TRUE(look.visible);
  EXPECT_GT(look.material.color.r, 0.9f);
  EXPECT_LT(look.material.color.g, 0.5f) << "red";

  ASSERT_NE(b.send(b.enemy, b.player, troopSide::enemy, 2), nullptr);  // within the gap
  runFor(b.game, 1.0, kFrame);
  EXPECT_EQ(b.heard("alarm"), 1u) << "a second attack within the gap is quiet";
  EXPECT_FALSE(look.visible) << "the pulse is over";
  EXPECT_EQ(look.material.color, (Color{1.0f, 1.0f, 1.0f, 1.0f})) << "and the flash is back to white";

  // With the second already run, more than a full gap has now passed since both attacks. The third
  // one must sound whether the gap is counted from the first or from the quiet second.
  runFor(b.game, battleFeedback::kAlarmGap, kFrame);
  ASSERT_NE(b.send(b.enemy, b.player, troopSide::enemy, 2), nullptr);
  b.game.tick(kFrame);
  EXPECT_EQ(b.heard("alarm"), 2u) << "after the gap the alarm sounds again";

  // The player's own columns never sound it.
  ASSERT_NE(b.send(b.player, b.enemy, troopSide::player, 2), nullptr);
  // Longer than the gap, so that the silence cannot come from the alarm that sounded just before.
  runFor(b.game, battleFeedback::kAlarmGap + 0.5, kFrame);
  EXPECT_EQ(b.heard("alarm"), 2u);
}

TEST(BattleFeedbackTest, TheGlowFollowsTheSelectedBaseAndGoesWithTheSelection) {
  Battle b(true);
  Object* glow = b.game.find("selectionGlow");
  EXPECT_EQ(glow, nullptr) << "nothing selected: no glow";
  // The selection is state shared through the game. The test writes it directly, with no touch
  // input, and sets both the base and the level.
  auto& selection = b.game.shared<globalTouchManager::Shared>();
  selection.selectedBase = b.player;
  selection.selectionLevel = 1;
  b.game.tick(kFrame);
  b.game.tick(kFrame);
  glow = b.game.find("selectionGlow");
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->get<followTarget>(), nullptr);
  EXPECT_EQ(glow->get<followTarget>()->targetToFollow.get(), b.player);
  EXPECT_NEAR(glow->position().x, b.player->position().x, 1e-4f);
  EXPECT_NEAR(glow->position().z, b.player->position().z, 1e-4f);
  const AnimatedTextureUV* sheet = glow->get<AnimatedTextureUV>();
  ASSERT_NE(sheet, nullptr);
  // Copied before time passes; the sheet plays by moving this offset.
  const glm::vec2 before = glow->get<Renderer>()->material.textureOffset;
  runFor(b.game, 0.2, kFrame);
  EXPECT_NE(glow->get<Renderer>()->material.textureOffset, before) << "the glow's sheet plays";

  selection.selectionLevel = 0;
  selection.selectedBase = ObjectRef{};
  // One frame is enough for the glow to go once both fields are cleared.
  b.game.tick(kFrame);
  EXPECT_EQ(b.game.find("selectionGlow"), nullptr);
}

TEST(BattleFeedbackTest, RingsMarkTheOwnBasesForTheOpeningSecondsThenRemoveThemselves) {
  Battle b(true);
  std::vector<Object*> rings;
  for (const auto& o : b.game.objects())
    if (o->name() == "homeRing") rings.push_back(o.get());
  ASSERT_EQ(rings.size(), 1u) << "one own base";
  EXPECT_NE(rings[0]->get<DestroyDelayed>(), nullptr);
  EXPECT_NEAR(rings[0]->position().x, b.player->position().x, 1e-4f);
  // The ring is looked at about 0.2 seconds before destroyTime and again about 0.2 seconds after
  // it, so a timer that is early or late by more than that fails. The pointers in rings are stale
  // after the second run.
  runFor(b.game, DestroyDelayed::destroyTime - 0.2, kFrame);
  EXPECT_EQ(b.count("homeRing"), 1u);
  runFor(b.game, 0.4, kFrame);
  EXPECT_EQ(b.count("homeRing"), 0u);
}

TEST(BattleFeedbackTest, ABaseTakenInTheOpeningSecondsLosesItsRingAtOnce) {
  Battle b(true);
  runFor(b.game, 1.0, kFrame);
  ASSERT_EQ(b.count("homeRing"), 1u);
  // Only the owner is changed, with no column and no fight. The ring was still there a second into
  // the battle, and two frames later its own timer cannot be what removed it.
  b.base(b.player).baseAlliance = baseSide::enemy;  // as a capture leaves it
  b.game.tick(kFrame);
  b.game.tick(kFrame);
  EXPECT_EQ(b.count("homeRing"), 0u) << "a ring that says \"yours\" goes with the base";
}

// Only a battle someone watches shows its feedback: one drawn, or one whose viewer draws
// the frames it shows itself (the replay window).
TEST(BattleFeedbackTest, OnlyAWatchedBattleShowsIt) {
  // Either a drawer or the shown flag is enough to bring the feedback; with neither, no effect and
  // no sound may appear.
  const struct {
    const char* what;
    bool drawer, shown, feedback;
  } cases[] = {{"headless", false, false, false}, {"drawn", true, false, true}, {"shown by its viewer", false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Battle b(c.drawer);
    b.game.setFramesShown(c.shown);
    EXPECT_EQ(b.game.drawsFrames(), c.feedback);
    b.base(b.enemy).baseCurrentPopulation = 30;
    ASSERT_NE(b.send(b.enemy, b.player, troopSide::enemy, 25), nullptr);
    size_t effects = 0;
    // Adds up the live effects after every frame, so one puff is counted many times. The sum only
    // tells whether there was ever one.
    runFor(b.game, 10.0, kFrame, [&] { effects += b.count("dustPuff") + b.count("impactFx"); });
    const size_t sounds = b.heard("alarm") + b.heard("lost") + b.heard("capture");
    EXPECT_EQ(effects > 0, c.feedback);
    EXPECT_EQ(sounds > 0, c.feedback);
  }
}

// Drawn or not, the battle is the same battle: its digest never parts, puffs, flashes,
// ticks and all (they are one screen's, or outside what the digest reads).
TEST(BattleFeedbackTest, TheBattleStateIsTheSameDrawnOrHeadless) {
  Battle drawn(true, 7), headless(false, 7);
  // Both battles share a seed and get the same populations and columns in the same order, so the
  // drawer is the one difference between them.
  for (Battle* b : {&drawn, &headless}) {
    b->base(b->enemy).baseCurrentPopulation = 40;
    b->base(b->player).baseCurrentPopulation = 12;
    b->send(b->enemy, b->player, troopSide::enemy, 20);
    b->send(b->player, b->enemy, troopSide::player, 6);
  }
  // Fifteen seconds of battle, compared after each frame. The first difference stops the test and
  // names its frame, before later ones can hide where it began.
  for (int frame = 0; frame < 900; ++frame) {
    drawn.game.tick(kFrame);
    headless.game.tick(kFrame);
    ASSERT_EQ(stateDigest(drawn.game), stateDigest(headless.game)) << "frame " << frame;
  }
  // Without this the comparison could pass for a poor reason: a drawn battle that showed nothing
  // would match the headless one just as well.
  EXPECT_GT(drawn.heard("lost") + drawn.heard("alarm"), 0u) << "the drawn battle did show its feedback";
}

}  // namespace
}  // namespace outposts
