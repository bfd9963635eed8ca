// Waves of backup troops: the decision and its thresholds, the start sleep and the
// cooldown, the siren plane, the ring and the backup column, the endless counter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CommanderFixture.h"
#include "battle/gameManager.h"
#include "commanders/endlessManager.h"
#include "commanders/enemyMastermind.h"
#include "commanders/sirenPlaneManager.h"
#include "commanders/waveCircleManager.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/Services.h"

namespace outposts {
namespace {

using namespace commanderFixture;
using fixture::addBase;
using fixture::baseOf;
using fixture::moverOf;

// The flashing may change the alpha only. The siren test sets the alpha back to 1 and compares the
// result with this colour.
constexpr Color kSirenRed{1.0f, 0.2f, 0.1f, 1.0f};

// Of this scale only the height 0.25 outlasts a wave: width and depth are set from the base the
// ring is laid around.
Prefab ringTemplate() {
  return Prefab{"Ring", [](Object& ring) {
                  ring.setLocalScale({1.0f, 0.25f, 1.0f});
                  ring.add<waveCircleManager>();
                }};
}

// The plane needs something to flash and something to sound: its manager drives the alpha of the
// Renderer and plays the clip once.
Prefab sirenTemplate() {
  return Prefab{"SirenPlane", [](Object& plane) {
                  plane.add<Renderer>().material.color = kSirenRed;
                  plane.add<AudioSource>();
                  plane.add<sirenPlaneManager>().sirenSfx = "siren";
                }};
}

// Waves on from the first second, with `waves` waves of `power` units each.
void waveSettings(enemyMastermind& e, int waves, int32_t power = 7) {
  e.useNewWave = true;
  e.newWaveStartSleep = 0;
  // Powers and sent flags are matched by the number of the wave, so both lists must have the same
  // length.
  e.wavesPower.assign(static_cast<size_t>(waves), power);
  e.wavesSendFlag.assign(static_cast<size_t>(waves), false);
  e.troops = makeColumnTemplate();
}

// The decision weighs the number of enemy bases E against half the player's L. With L 4, E 3 is
// above 2 and a wave goes out at 15 units or fewer, while E 2 is not and the limit is 20. With L
// 9, E 4 still falls under the limit of 20 and E 5 under that of 15. With one enemy base or none
// the units do not count, as the row with 500 shows.
TEST(WaveDecision, ThresholdsOfTheEnemyUnits) {
  struct Case {
    int E, L;
    int32_t units;
    bool wave;
  };
  const Case cases[] = {
      {3, 4, 15, true},  {3, 4, 16, false},  // E above L / 2: 15 at most
      {2, 4, 20, true},  {2, 4, 21, false},  // E not above L / 2: 20 at most
      {2, 2, 15, true},  {2, 2, 16, false},  {4, 9, 20, true}, {4, 9, 21, false}, {5, 9, 16, false},
      {1, 6, 500, true}, {0, 3, 0, true},    {0, 0, 0, true},  // one base or none: always
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("E " + std::to_string(c.E) + ", L " + std::to_string(c.L) + ", units " + std::to_string(c.units));
    Game game;
    for (int i = 0; i < c.E; ++i) {
      // The first base holds all the units and the others none, so the sum over the enemy's bases
      // equals the number in the row.
      const int32_t units = i == 0 ? c.units : 0;
      addBase(game, baseSide::enemy, baseType::ground, i, units, units);
    }
    for (int i = 0; i < c.L; ++i) addBase(game, baseSide::captured, baseType::ground, 100 + i, 1, 1);
    // A neutral base counts for neither E nor L. It also gives the wave of the row 0, 0 a base to
    // land on.
    addBase(game, baseSide::neutral, baseType::ground, 200, 1, 1);
    auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) { waveSettings(e, 1); });
    game.log().clear();

    // The status must be read first: the decision works on the lists and totals it gathers.
    commander.getGameStatus();
    commander.sendWave();

    const std::vector<std::string> lines(game.log().lines().begin(), game.log().lines().end());
    if (c.wave)
      EXPECT_EQ(lines, (std::vector<std::string>{"Send a Wave!", "created backup enemy plane ID: 0"}));
    else
      EXPECT_EQ(lines, (std::vector<std::string>{"No need to send backup Wave"}));
    EXPECT_EQ(commander.wavesSendFlag[0], c.wave);
    // A wave takes the flag down and starts the cooldown. Deciding against one leaves it up, so
    // the question can come again in the next cycle.
    EXPECT_EQ(commander.waveSendCooldown, !c.wave);
  }
}

TEST(WaveDecision, GatesDecideNothingAndWriteNothing) {
  struct Case {
    const char* what;
    bool useNewWave;
    bool cooldownUp;
    int32_t startSleep;
  };
  // Each row closes one gate and leaves the other two open. With one player base and no enemy base
  // a wave would otherwise always go out, so the silence can only come from that gate.
  const Case cases[] = {{"waves off", false, true, 0}, {"cooling down", true, false, 0}, {"too early", true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    addBase(game, baseSide::captured, baseType::ground, 1, 1, 1);
    auto& commander = addCommander<enemyMastermind>(game, [&](enemyMastermind& e) {
      waveSettings(e, 1);
      e.useNewWave = c.useNewWave;
      e.waveSendCooldown = c.cooldownUp;
      e.newWaveStartSleep = c.startSleep;
    });
    game.log().clear();
    commander.getGameStatus();
    commander.sendWave();
    EXPECT_TRUE(game.log().lines().empty());
    EXPECT_FALSE(commander.wavesSendFlag[0]);
  }
}

TEST(WaveDecision, NothingBeforeTheStartSleep) {
  Game game;
  addBase(game, baseSide::captured, baseType::ground, 1, 1, 1);
  addCommander<enemyMastermind>(game, [](enemyMastermind& e) {
    waveSettings(e, 3);
    e.newWaveStartSleep = 60;
  });
  // The run ends 10 seconds after the sleep, less than the 20 seconds of cooldown, so there is
  // room for just one wave.
  const auto lines = runRecording(game, 70.0);
  const auto sends = timesOf(lines, "Send a Wave!");
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_GE(sends[0], 60.0);
  EXPECT_LT(sends[0], 65.5);  // the first cycle after 60 s
  // The search for "Wave" also catches the line that says no wave is needed: before the sleep is
  // over the question must not even be asked.
  for (const TimedLine& l : lines)
    if (l.time < 60.0) {
      EXPECT_EQ(l.line.find("Wave"), std::string::npos) << l.line;
    }
}

TEST(WaveDecision, CooldownKeepsWavesApartAndSpentWavesStillRestartIt) {
  Game game;
  addBase(game, baseSide::captured, baseType::ground, 1, 1, 1);
  auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) { waveSettings(e, 2); });
  const auto lines = runRecording(game, 80.0);

  const auto sends = timesOf(lines, "Send a Wave!");
  // Even at the widest spacing, 2.2 + 2 * 25.3 = 52.8 seconds, three decisions fit into the run.
  // With two waves in the list the third finds nothing left to send.
  ASSERT_GE(sends.size(), 3u);
  EXPECT_LT(sends[0], 2.2);
  for (size_t i = 1; i < sends.size(); ++i) {
    EXPECT_GE(sends[i] - sends[i - 1], 20.0) << i;
    EXPECT_LT(sends[i] - sends[i - 1], 20.0 + 5.0 + 0.3) << i;  // the first cycle after the cooldown
  }
  // Each wave once, in order, in the cycle that decided it; then only the line and the cooldown.
  EXPECT_EQ(linesOf(lines, "created backup enemy plane ID: "),
            (std::vector<std::string>{"created backup enemy plane ID: 0", "created backup enemy plane ID: 1"}));
  // Comparing the times exactly is sound, because both lines are written in one tick and so carry
  // the same time.
  EXPECT_EQ(timesOf(lines, "created backup enemy plane ID: "), (std::vector<double>{sends[0], sends[1]}));
  EXPECT_EQ(commander.wavesSendFlag, (std::vector<bool>{true, true}));
  EXPECT_TRUE(linesOf(lines, "No need").empty());
}

// ---------------------------------------------------------------------------------------
// One wave

TEST(WaveBackup, SirenRingAndBackupColumn) {
  Game game;
  Object& base = addBase(game, baseSide::captured, baseType::ground, 1, 5, 5, 1, {}, {3.0f, 0.0f, 2.0f});
  auto& commander = addCommander<enemyMastermind>(
      game,
      [](enemyMastermind& e) {
        waveSettings(e, 1, 7);
        e.waveCircle = ringTemplate();
        e.sirenPlane = sirenTemplate();
      },
      "EnemyAI");
  // The commander stands off the origin, so a siren placed relative to it would miss the point (0,
  // 1, 0).
  commander.object().setPosition({-1.0f, 0.0f, -4.0f});

  while (!game.log().contains("created backup enemy plane ID: 0") && game.clock().time() < 5.0f) game.tick(kFrame);
  // The ring and the siren appear at this moment; the column follows 2 seconds later. The later
  // times are all measured from here.
  const float waveTime = game.clock().time();
  Object* siren = game.find("SirenPlane");
  ASSERT_NE(siren, nullptr);
  EXPECT_EQ(siren->position(), glm::vec3(0.0f, 1.0f, 0.0f));
  Object* ring = game.find("waveCircle");
  ASSERT_NE(ring, nullptr);
  // Turns false once the ring is gone. The plain pointer would not notice, so the ring is read
  // later only after this has been checked.
  const ObjectRef ringRef(ring);
  const glm::vec3 baseScale = base.localScale();
  // The ring lies slightly below the base and in front of it: for the base at (3, 0, 2) that is
  // (3, -0.05, 1.65).
  EXPECT_EQ(ring->position(), base.position() - glm::vec3(0.0f, 0.05f, 0.35f));
  EXPECT_EQ(ring->localScale(), glm::vec3(baseScale.x * 1.3f, 0.25f, baseScale.z * 0.6f));

  std::vector<Object*> columns;
  while (columns.empty() && game.clock().time() < waveTime + 3.0f) {
    game.tick(kFrame);
    // Looked up anew after each tick, so the loop ends in the very frame that makes the column.
    // The limit of 3 seconds keeps a missing column from hanging the test.
    columns = columnsNamed(game, "EnemyBackUpTroop_");
  }
  ASSERT_EQ(columns.size(), 1u);
  Object& column = *columns[0];
  EXPECT_GE(game.clock().time(), waveTime + 2.0f);
  EXPECT_LT(game.clock().time(), waveTime + 2.1f);
  const int32_t number = nameNumber(column.name(), "EnemyBackUpTroop_");
  EXPECT_GE(number, 1);
  EXPECT_LE(number, 10000);
  const glm::vec3 at = column.position();
  // The column starts at a whole number of x, one of the twenty from -10 to 9, and always at the
  // same height and depth.
  EXPECT_EQ(at.x, std::floor(at.x));
  EXPECT_GE(at.x, -10.0f);
  EXPECT_LE(at.x, 9.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_EQ(at.z, 8.0f);
  const troopMover& mover = moverOf(column);
  EXPECT_TRUE(mover.destination.is(&base));
  // A backup column has no sending base, so the commander's own object stands in as its start.
  EXPECT_TRUE(mover.startPoint.is(&commander.object()));
  EXPECT_EQ(mover.troopAlliance, troopSide::enemy);
  EXPECT_EQ(mover.troopPower, 7);
  EXPECT_EQ(mover.speed, 1.2f);
  EXPECT_EQ(mover.troopAppliance, troopType::aerial);
  EXPECT_FALSE(mover.pathToFollow);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 5);  // no base pays for a backup troop
  ASSERT_TRUE(ringRef);
  // The ring is laid before the column exists and is told about it only when the column is made.
  EXPECT_TRUE(ring->get<waveCircleManager>()->target.is(&column));

  // The ring stays while its column flies, and goes once the column is gone.
  while (game.clock().time() < waveTime + 3.5f) game.tick(kFrame);
  // By now the ring is older than the 3 seconds after which one without a column removes itself,
  // so it is the column that keeps it here.
  ASSERT_TRUE(ringRef);
  game.remove(column);
  game.tick(kFrame);
  game.tick(kFrame);
  EXPECT_FALSE(ringRef);
}

TEST(WaveBackup, WavesMayLandOnAnySide) {
  // The base is drawn among all bases, whatever their side: the first draw of the wave.
  const baseSide sides[] = {baseSide::neutral, baseSide::captured, baseSide::enemy, baseSide::outlander};
  // One mark for each side. The seeds are fixed, so whether all four are reached does not change
  // from run to run.
  bool landed[4] = {false, false, false, false};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Game game;
    std::vector<Object*> bases;
    for (int i = 0; i < 4; ++i)
      bases.push_back(&addBase(game, sides[i], baseType::ground, i, 1, 1, 1, {}, {2.0f * static_cast<float>(i), 0.0f, 1.0f}));
    auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) {
      waveSettings(e, 1);
      e.waveCircle = ringTemplate();
    });
    game.random().reseed(seed);
    // Replays the wave's first draw with a second generator of the same seed. The upper bound is
    // left out of the range, so the result is a valid place among the four bases, which stand 2
    // apart so that the ring's position tells which one was drawn.
    const auto drawn = static_cast<size_t>(Random(seed).range(0, 4));
    commander.getGameStatus();
    commander.sendWave();
    const Object* ring = game.find("waveCircle");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->position(), bases[drawn]->position() - glm::vec3(0.0f, 0.05f, 0.35f)) << seed;
    landed[drawn] = true;
  }
  for (bool side : landed) EXPECT_TRUE(side);
}

TEST(WaveBackup, RingWithoutColumnGoesAfterThreeSeconds) {
  Game game;
  // Moves the clock off zero, so the ring's age and the game time are not the same number.
  game.tick(kFrame);
  // Made directly, without a wave, the ring keeps the name of its template, "Ring", and never gets
  // a column.
  game.instantiate(ringTemplate(), glm::vec3(0.0f));
  const float made = game.clock().time();
  while (game.find("Ring") && game.clock().time() < made + 5.0f) game.tick(kFrame);
  EXPECT_GE(game.clock().time(), made + 3.0f);
  EXPECT_LT(game.clock().time(), made + 3.1f);
}

TEST(WaveSiren, FlashesWithGameTimeSoundsOnceAndGoesAfterSevenAndAHalfSeconds) {
  Game game;
  fixture::runSeconds(game, 0.3);  // so that the plane's age and the game time differ
  Object& plane = game.instantiate(sirenTemplate(), glm::vec3(0.0f, 1.0f, 0.0f));
  const ObjectRef planeRef(&plane);
  game.tick(kFrame);
  const float started = game.clock().time();
  // This reference is into the plane itself, so it may be read only while planeRef holds, which
  // the loop checks before each pass.
  const Renderer& look = *plane.get<Renderer>();
  float highest = 0.0f;
  while (planeRef && game.clock().time() < started + 7.4f) {
    const float t = game.clock().time();
    // A triangle with a period of 0.8 * 1.3 = 1.04 seconds. At t 0.26, t / 1.3 is 0.2, which is
    // 0.2 away from 0.4, so the alpha is 0.2; at t 0.52 the distance is 0 and the alpha peaks at
    // 0.4.
    EXPECT_NEAR(look.material.color.a, 0.4f - std::abs(std::fmod(t / 1.3f, 0.8f) - 0.4f), 1e-5f);
    EXPECT_EQ(look.material.color.withAlpha(1.0f), kSirenRed);
    highest = std::max(highest, look.material.color.a);
    game.tick(kFrame);
  }
  EXPECT_TRUE(planeRef);
  EXPECT_GT(highest, 0.39f);
  EXPECT_LE(highest, 0.4f);
  // The loop stopped at 7.4 seconds with the plane still there; these 0.2 seconds carry it past
  // its end at 7.5.
  fixture::runSeconds(game, 0.2);
  EXPECT_FALSE(planeRef);
  // The cast to a reference throws if the game's audio is not the recording kind, so the test
  // cannot pass without counting.
  auto& audio = dynamic_cast<RecordingAudio&>(game.audio());
  EXPECT_EQ(audio.countOf("oneshot", "siren"), 1u);
}

// ---------------------------------------------------------------------------------------
// The endless counter

void buildCountedMap(Game& game) {
  // With no enemy base on the map each decision sends a wave, so the count falls as fast as the
  // cooldown allows.
  addBase(game, baseSide::captured, baseType::ground, 1, 20, 20, 1, {}, {0.0f, 0.0f, 0.0f});
  Object& text = game.createObject("WaveText");
  text.add<TextMesh>();
  auto& commander = addCommander<enemyMastermind>(game, [](enemyMastermind& e) {
    waveSettings(e, 3, 1);
    // The counter starts from this number, which has to agree with the length of the wave list set
    // just above.
    e.numberOfWaves = 3;
  });
  auto& counter = game.createObject("Endless").add<endlessManager>();
  counter.enemyAI = &commander.object();
  counter.wave3dText = &text;
}

TEST(EndlessCounter, CountsWavesDownOnTheEndlessMapOnly) {
  struct Case {
    const char* scene;
    std::vector<std::string> texts;
    int32_t remaining;
  };
  const Case cases[] = {
      {"endless-01", {"3 Wave to go", "2 Wave to go", "1 Wave to go", "Final Wave"}, 0},
      {"scene12", {"3 Wave to go"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Game game;
    game.scenes().add(c.scene, buildCountedMap);
    game.loadScene(c.scene);
    std::vector<std::string> shown;
    std::vector<double> changes;
    // The cooldown keeps waves at least 20 seconds apart, so a fourth decision would come more
    // than 60 seconds into the game, after this loop. The third comes by 52.8 at the latest.
    while (game.clock().time() < 60.0f) {
      game.tick(kFrame);
      const std::string& text = game.find("WaveText")->get<TextMesh>()->text;
      // Only a change of text is recorded, so a text that stays up for many frames counts once. An
      // empty text, not yet filled in, is passed over.
      if (!text.empty() && (shown.empty() || shown.back() != text)) {
        shown.push_back(text);
        changes.push_back(game.clock().preciseTime());
      }
    }
    EXPECT_EQ(shown, c.texts);
    EXPECT_EQ(game.shared<endlessManager::Shared>().remainingWave, c.remaining);
    // Both maps send the same three waves, so the text that stands still on the second map is due
    // to the scene's name and not to a lack of waves.
    EXPECT_EQ(game.log().countOf("Send a Wave!"), 3u);
    // The starting text is up almost at once, well before the first wave.
    EXPECT_LT(changes[0], 0.1);
  }
}

}  // namespace
}  // namespace outposts
