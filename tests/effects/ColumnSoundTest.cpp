// The sound of a conquest troop column: engine loops for the opponents, a battle cry or
// an engine loop for the player, on the column template the maps use.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "battle/troopMover.h"
#include "effects/troopAudioManager.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "scenes/MapLoader.h"
#include "../battle/BattleFixture.h"

namespace outposts {
namespace {

using effects_test::recording;

// Game time of one frame at sixty frames a second; the ten frames run by launch() therefore cover
// about 0.17 s.
constexpr double kFrame = 1.0 / 60.0;

// What one column asked of the playback: every "play" of its source.
struct Heard {
  // Kept apart from the other events so that a test can ask for exactly one play request and,
  // separately, for nothing else.
  std::vector<RecordingAudio::Event> plays;
  std::vector<RecordingAudio::Event> others;  // one-shots and stops
  // Read from the source once the frames have run, not from an event, so it is the state the
  // column was left in.
  bool looping = false;
};

// Two bases of the kind asked for and a launch between them with the maps' own template.
class ColumnSoundTest : public testing::Test {
 protected:
  // Builds a new game on each call, so the recording holds the events of this launch alone and the
  // seed fixes its random draws. The column is launched at once, ten frames pass, and the events
  // are then sorted by kind for the caller.
  Heard launch(troopSide side, baseType kind, uint64_t seed = 1) {
    game = std::make_unique<Game>(config(seed));
    Object& from = fixture::addBase(*game, baseSide::captured, kind, 1, 50, 40, 1, {2}, {-3.0f, 0.0f, 0.0f});
    Object& to = fixture::addBase(*game, baseSide::neutral, kind, 2, 50, 5, 1, {}, {3.0f, 0.0f, 0.0f});
    // Only the ground case lays a path from the first base to the second; the aerial column is
    // launched without one.
    if (kind == baseType::ground) fixture::addPath(*game, from, 1, 2, {{3.0f, 0.21f, 0.0f}});
    troopMover* mover = launchColumn(*game, makeColumnTemplate(), from, to, side, 10);
    // ASSERT_* needs a function returning void, so the failure is recorded here and an empty Heard
    // goes back. The callers' demand for one play then stops their test before plays[0] is
    // touched.
    EXPECT_NE(mover, nullptr);
    if (!mover) return {};
    // Lets a test reach the column after launch() has returned. The object belongs to the game
    // held by the fixture, so the next launch, which replaces that game, ends its use.
    column = &mover->object();
    const std::string name = mover->object().name();
    AudioSource* source = mover->object().get<AudioSource>();
    EXPECT_NE(source, nullptr);
    for (int i = 0; i < 10; ++i) game->tick(kFrame);
    Heard heard;
    // The recording covers the whole game, so events are matched by the name of their object;
    // whatever the bases play is left out.
    for (const auto& e : recording(*game).events)
      if (e.object == name) (e.kind == "play" ? heard.plays : heard.others).push_back(e);
    // The source was only expected, not asserted, so a null one must still be survived here.
    heard.looping = source && source->loop();
    return heard;
  }
  static GameConfig config(uint64_t seed) {
    GameConfig c;
    c.seed = seed;
    return c;
  }
  std::unique_ptr<Game> game;
  ObjectRef column;  // the last column launched
};

// Runs each case with fifteen seeds because a player's sound is a random choice. Were an opponent
// to take that same draw, at 35 cries in a hundred, all fifteen seeds would miss it with a chance
// of 0.65^15, or about 0.002.
TEST_F(ColumnSoundTest, OpponentsHumTheirEngineAtHalfVolumeAndNeverShout) {
  const struct {
    troopSide side;
    baseType kind;
    const char* loop;
  } cases[] = {
      {troopSide::enemy, baseType::ground, "tank"},
      {troopSide::enemy, baseType::aerial, "plane"},
      {troopSide::outlander, baseType::ground, "tank"},
      {troopSide::outlander, baseType::aerial, "plane"},
  };
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 15; ++seed) {
      SCOPED_TRACE(testing::Message() << sideWord(c.side) << " " << c.loop << ", seed " << seed);
      const Heard heard = launch(c.side, c.kind, seed);
      // Must be an ASSERT, since the next lines index plays[0].
      ASSERT_EQ(heard.plays.size(), 1u);
      EXPECT_EQ(heard.plays[0].clip, c.loop);
      EXPECT_FLOAT_EQ(heard.plays[0].volume, 0.5f);
      EXPECT_TRUE(heard.looping);
      EXPECT_TRUE(heard.others.empty()) << "no cry, no stop";
    }
  }
}

// Sorts each launch into cry or hum by the clip of its single play. A cry must not loop and a hum
// must, and both go at full volume where the opponents have half.
TEST_F(ColumnSoundTest, PlayerColumnsShoutOnceOrHumTheirEngineNeverBoth) {
  for (baseType kind : {baseType::ground, baseType::aerial}) {
    const std::string engine = kind == baseType::ground ? "tank" : "plane";
    // Counted anew for each kind of base, so a wrong share for planes cannot hide behind a right
    // one for tanks.
    int cries = 0, hums = 0;
    const int launches = 200;
    for (uint64_t seed = 1; seed <= launches; ++seed) {
      SCOPED_TRACE(testing::Message() << engine << ", seed " << seed);
      const Heard heard = launch(troopSide::player, kind, seed);
      ASSERT_EQ(heard.plays.size(), 1u) << "one sound per column";
      EXPECT_TRUE(heard.others.empty());
      const RecordingAudio::Event& e = heard.plays[0];
      EXPECT_FLOAT_EQ(e.volume, 1.0f);
      if (e.clip == "cry") {
        ++cries;
        EXPECT_FALSE(heard.looping) << "a cry is heard once";
      } else {
        ++hums;
        EXPECT_EQ(e.clip, engine);
        EXPECT_TRUE(heard.looping);
      }
    }
    // 35 cries in a hundred launches: 70 of 200 expected, with a standard deviation near 7.
    EXPECT_GT(cries, 40) << engine;
    // Both bounds lie about four standard deviations from 70: sqrt(200 × 0.35 × 0.65) is 6.7, and
    // 29 / 6.7 is 4.3. The seeds are fixed from 1 to 200, so the count repeats from run to run.
    EXPECT_LT(cries, 100) << engine;
    EXPECT_EQ(cries + hums, launches);
  }
}

// A hand-made column, to look at the cry drawn at creation and at playTaunt.
Object& handMadeColumn(Game& game, std::vector<std::string> taunts, troopSide side) {
  // The lists are assigned after the component has been added, yet the tests read currentSfx
  // straight after instantiate(). The cry must therefore be drawn once this builder has finished,
  // not while the component is being added. The captures are copies, so the prefab does not depend
  // on the caller's vector.
  Prefab column{"column", [taunts, side](Object& root) {
                  root.add<troopMover>().troopAlliance = side;
                  root.add<AudioSource>();
                  troopAudioManager& sound = root.add<troopAudioManager>();
                  sound.tauntArray = taunts;
                  sound.defaultTankSfx = {"tank"};
                }};
  return game.instantiate(column, glm::vec3(0.0f));
}

// With three cries each is expected 600 / 3 = 200 times, with a standard deviation of about 11.5.
// The tolerance of 60 is thus some five deviations wide, yet would still catch a cry that is left
// out or strongly favoured.
TEST(ColumnSoundCryTest, EachCryOfTheListIsDrawnAlikeAtCreation) {
  Game game;
  const std::vector<std::string> taunts = {"cry", "roar", "horn"};
  std::map<std::string, int> drawn;
  const int columns = 600;
  for (int i = 0; i < columns; ++i) {
    Object& column = handMadeColumn(game, taunts, troopSide::enemy);
    // No frame has run yet, which pins the draw to the creation of the column.
    ++drawn[column.get<troopAudioManager>()->currentSfx];
    game.remove(column);
  }
  // An empty or foreign cry would make a fourth entry, and one that is never drawn would leave
  // two.
  ASSERT_EQ(drawn.size(), taunts.size()) << "only entries of the list, and each of them";
  for (const std::string& t : taunts) EXPECT_NEAR(drawn[t], columns / 3, 60) << t;
}

// With no cries to choose from, a column that would have shouted must not fall back on its engine.
// Each seed gives either a tank hum or no event at all; at 35 cries in a hundred, thirty seeds
// without a silent one would be a matter of a few in a million.
TEST(ColumnSoundCryTest, WithoutCriesAShoutingColumnStaysSilent) {
  int silent = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    GameConfig config;
    config.seed = seed;
    Game game(std::move(config));
    Object& column = handMadeColumn(game, {}, troopSide::player);
    EXPECT_EQ(column.get<troopAudioManager>()->currentSfx, "");
    game.tick(kFrame);
    const RecordingAudio& audio = recording(game);
    for (const auto& e : audio.events) EXPECT_EQ(e.clip, "tank") << "seed " << seed;
    // Adds one for each game whose recording stayed empty.
    silent += audio.events.empty();
  }
  EXPECT_GT(silent, 0) << "some of thirty player columns would have shouted";
}

TEST_F(ColumnSoundTest, PlayTauntSetsTheSourceAndLeavesAPlayingOneAlone) {
  // An enemy is used because its hum does not depend on the seed, which guarantees a playing
  // source for the first half of the test. A player's column might have cried instead.
  launch(troopSide::enemy, baseType::ground);  // the enemy column hums its tank loop
  ASSERT_TRUE(column);
  troopAudioManager& sound = *column->get<troopAudioManager>();
  AudioSource& source = *column->get<AudioSource>();
  RecordingAudio& audio = recording(*game);
  ASSERT_TRUE(source.isPlaying());
  const size_t before = audio.events.size();

  // On a playing source the call changes clip, volume and loop flag but asks for no new playback,
  // so the count of events stays as it was.
  sound.playTaunt("cry", false, 0.9f);
  EXPECT_EQ(audio.events.size(), before) << "a playing source is not restarted";
  EXPECT_EQ(source.clip, "cry");
  EXPECT_FLOAT_EQ(source.volume(), 0.9f);
  EXPECT_FALSE(source.loop());

  // Once the source is stopped, the same call must start it. Only the last event is looked at from
  // here on, because stopping may add an event of its own.
  source.stop();
  sound.playTaunt("roar", true, 0.4f);
  ASSERT_FALSE(audio.events.empty());
  EXPECT_EQ(audio.events.back().kind, "play");
  EXPECT_EQ(audio.events.back().clip, "roar");
  EXPECT_FLOAT_EQ(audio.events.back().volume, 0.4f);
  EXPECT_TRUE(source.loop());
}

}  // namespace
}  // namespace outposts
