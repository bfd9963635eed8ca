// The battle's tension for its music: what raises it (a wave coming, the player's last
// bases attacked), how long it holds, and that a shipped battle's wave really raises it.
#include "effects/battleTension.h"

#include <gtest/gtest.h>

#include "../commanders/CommanderFixture.h"
#include "EffectTestSupport.h"
#include "battle/gameManager.h"
#include "battle/SeatPlayers.h"
#include "commanders/enemyMastermind.h"
#include "game/MatchSeats.h"
#include "platform/Game.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using namespace fixture;

// The readings are given by position: battle over, wave coming, own bases held, attacks on them.
// An attack counts with one or two bases left and no longer with three. No base left is calm even
// with two attacks, and a finished battle is calm whatever else is true.
TEST(BattleTension, EachReadingGivesItsTension) {
  using R = battleTension::Reading;
  struct Case {
    const char* what;
    R reading;
    float tension;
  };
  const Case cases[] = {
      {"a quiet battle", R{false, false, 3, 0}, 0.0f},
      {"a wave coming", R{false, true, 5, 0}, 1.0f},
      {"the last base attacked", R{false, false, 1, 1}, 1.0f},
      {"the last two bases attacked", R{false, false, 2, 3}, 1.0f},
      {"three bases, one attacked", R{false, false, 3, 1}, 0.0f},
      {"the last base, left alone", R{false, false, 1, 0}, 0.0f},
      {"no base left", R{false, false, 0, 2}, 0.0f},
      {"over, with a wave on its way", R{true, true, 1, 2}, 0.0f},
  };
  // Compared exactly, because the tension is either 0 or 1 here with nothing in between.
  for (const Case& c : cases) EXPECT_EQ(battleTension::tensionOf(c.reading), c.tension) << c.what;
}

// The members are built in the order they are declared, so game has to come first: the bases and
// the meter are made inside it. Home is the player's only base and raider the enemy's only one,
// forty units apart; tests that need a calmer player add bases of their own.
struct Tension : ::testing::Test {
  Game game;
  Object& home = addBase(game, baseSide::captured, baseType::ground, 1, 30, 10, 1, {}, {0, 0, 0});
  Object& raider = addBase(game, baseSide::enemy, baseType::ground, 2, 30, 20, 1, {}, {0, 0, -40});
  battleTension& meter = [this]() -> battleTension& {
    return game.createObject("BattleMusic").add<battleTension>();
  }();

  // What reached the playback, as against game.musicTension(), which is the value the game holds.
  float heard() { return effects_test::recording(game).musicTension; }
};

TEST_F(Tension, AnAttackOnThePlayersLastBaseRaisesItAndItHoldsAWhileAfter) {
  addSceneGraph(game);
  runSeconds(game, 1.0);
  // A calm second first, so that the rise below can only come from the column.
  EXPECT_EQ(game.musicTension(), 0.0f);
  Object& column = launchColumn(game, baseOf(raider).troops, raider, home, troopSide::enemy, 5)->object();
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 1.0f);
  EXPECT_EQ(heard(), 1.0f) << "the playback hears of it";
  // Taking the column away ends the attack without a fight, so home stays the player's and only
  // the hold can keep the tension up. It is checked half a second before the hold runs out and
  // half a second after.
  game.remove(column);
  runSeconds(game, battleTension::kHoldSeconds - 0.5);
  EXPECT_EQ(game.musicTension(), 1.0f) << "it holds after the attack is gone";
  runSeconds(game, 1.0);
  EXPECT_EQ(game.musicTension(), 0.0f);
}

TEST_F(Tension, APlayerWithBasesToSpareStaysCalmUnderAttack) {
  // Two more bases make three, one above the number at which an attack counts. The column is the
  // same as in the test before.
  addBase(game, baseSide::captured, baseType::ground, 3, 30, 10, 1, {}, {4, 0, 0});
  addBase(game, baseSide::captured, baseType::ground, 4, 30, 10, 1, {}, {-4, 0, 0});
  addSceneGraph(game);
  launchColumn(game, baseOf(raider).troops, raider, home, troopSide::enemy, 5);
  runSeconds(game, 1.0);
  EXPECT_EQ(game.musicTension(), 0.0f);
}

TEST_F(Tension, AWaveRingRaisesItAndTheEndOfTheBattleDropsItAtOnce) {
  addBase(game, baseSide::captured, baseType::ground, 3, 30, 10, 1, {}, {4, 0, 0});
  addBase(game, baseSide::captured, baseType::ground, 4, 30, 10, 1, {}, {-4, 0, 0});
  addSceneGraph(game);
  // A bare object with this name is enough to count as a wave. With three bases and no column,
  // nothing else can raise the tension.
  game.createObject("waveCircle");
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 1.0f);
  // The ring is still in the game, so the drop can only come from the end of the battle.
  game.shared<gameManager::Shared>().GameIsFinished = true;
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 0.0f) << "no hold once the battle is over";
}

// A peer on the enemy's seat: its last base attacked by the player's column is its danger,
// the enemy's own wave is not.
TEST_F(Tension, InANetworkMatchItFollowsTheSideThisScreenPlays) {
  // The last value is the seat this screen plays.
  game.shared<MatchSeats>() = {true, 0b011, kEnemySeat};
  // The player now holds two bases, few enough that the attack on home would raise the tension on
  // the player's own screen. The calm below therefore shows that the side is what matters.
  addBase(game, baseSide::captured, baseType::ground, 3, 30, 10, 1, {}, {4, 0, 0});
  addSceneGraph(game);
  game.createObject("waveCircle");
  launchColumn(game, baseOf(raider).troops, raider, home, troopSide::enemy, 5);
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 0.0f) << "the enemy's own wave and attack are no threat to it";
  // Raider is the enemy's only base, so one column against it is enough.
  launchColumn(game, baseOf(home).troops, home, raider, troopSide::player, 5);
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 1.0f) << "its last base is attacked";
}

TEST_F(Tension, ANewBattleStartsCalm) {
  // Left high on purpose, as if by the battle before. One frame of the new meter must bring it
  // down, with no hold.
  game.setMusicTension(1.0f);
  Object& next = game.createObject("BattleMusic");
  next.add<battleTension>();
  game.tick(kFrame);
  EXPECT_EQ(game.musicTension(), 0.0f);
}

// A real wave, with the maps' own ring: the music rises with the siren and calms down once
// the backup column has landed and the ring is gone.
TEST(BattleTensionOfAWave, RisesWithTheSirenAndFallsWhenTheBackupHasLanded) {
  Game game;
  // Three bases, so that the backup column's attack does not count and the wave alone drives the
  // music.
  addBase(game, baseSide::captured, baseType::ground, 1, 30, 10, 1, {}, {3.0f, 0.0f, 2.0f});
  addBase(game, baseSide::captured, baseType::ground, 2, 30, 10, 1, {}, {-3.0f, 0.0f, 2.0f});
  addBase(game, baseSide::captured, baseType::ground, 3, 30, 10, 1, {}, {0.0f, 0.0f, -2.0f});
  commanderFixture::addCommander<enemyMastermind>(
      game,
      [](enemyMastermind& e) {
        e.useNewWave = true;
        e.newWaveStartSleep = 0;
        e.wavesPower = {3};
        e.wavesSendFlag = {false};
        e.troops = makeColumnTemplate();
        e.waveCircle = makeWaveCircleTemplate();
        e.sirenPlane = makeSirenPlaneTemplate();
      },
      "EnemyAI");
  addSceneGraph(game);
  game.createObject("BattleMusic").add<battleTension>();
  while (!game.log().contains("created backup enemy plane ID: 0") && game.clock().time() < 10.0f) game.tick(kFrame);
  // The loop above also ends after ten seconds of game time; this tells a wave that came from one
  // that never did.
  ASSERT_TRUE(game.log().contains("created backup enemy plane ID: 0"));
  runSeconds(game, 0.5);
  EXPECT_EQ(game.musicTension(), 1.0f) << "the siren sounds";
  while (game.find("waveCircle") && game.clock().time() < 60.0f) game.tick(kFrame);
  ASSERT_EQ(game.find("waveCircle"), nullptr) << "the backup never landed";
  // The hold starts once the ring is gone, so the calm is due only after it, with half a second to
  // spare.
  runSeconds(game, battleTension::kHoldSeconds + 0.5);
  EXPECT_EQ(game.musicTension(), 0.0f);
}

}  // namespace
}  // namespace outposts
