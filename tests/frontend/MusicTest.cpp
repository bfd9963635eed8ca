// The music player that lives across scenes, the scene music, the sound flag and the menus'
// reset of sound and time, and the sideways shift by screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "FrontEndHarness.h"
#include "battle/gameManager.h"
#include "frontend/fixButtonPositionOnAllResolutions.h"
#include "frontend/musicPlayer.h"
#include "game/PresentationFlags.h"
#include "platform/Audio.h"

namespace outposts::frontend_test {
namespace {

// Plays whole scenes through a Harness, or single components in a bare Game, and judges them by
// the recorded audio events and by the state of the objects afterwards. musicPlayers gathers the
// music player objects that are not removed, which lets the tests see that scene changes neither
// double nor replace the player. Many tests set a flag, a preference or a clip list first and then
// start a scene or run one frame, because that start or first frame is what they examine. The
// button shift tests share one table of cases and two helpers, for setting up and for checking.
std::vector<Object*> musicPlayers(Game& game) {
  std::vector<Object*> found;
  for (const auto& object : game.objects())
    if (object->name() == "musicPlayerStatic" && !object->isRemoved()) found.push_back(object.get());
  return found;
}

TEST(MusicPlayer, OnePlayerPlaysOnThroughSceneChanges) {
  Harness h;
  h.start("splash");
  ASSERT_EQ(musicPlayers(h.game).size(), 1u);
  // The id is kept, not the pointer, so the comparison holds even if the object were destroyed and
  // another made in its place.
  const ObjectId player = musicPlayers(h.game).front()->id();
  // The route comes back to menu and to splash, where the player was first made, since a return is
  // where a second one would appear.
  const char* route[] = {"menu", "levelselect", "scene11", "quit", "menu", "splash", "levelSelection-c#"};
  for (const char* scene : route) {
    SCOPED_TRACE(scene);
    h.start(scene);
    std::vector<Object*> players = musicPlayers(h.game);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->id(), player) << "the first player is kept, no other is made";
    AudioSource* source = players.front()->get<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
  }
  // Eight scene starts, the first splash included, may leave just one play event and no stop.
  EXPECT_EQ(h.audio().countOf("play", "music/menu"), 1u) << "the music is started once";
  EXPECT_EQ(h.audio().countOf("stop", "music/menu"), 0u);
}

// Each conquest battle holds its own scene music, which plays its clip, looping, while the
// front end's player plays on under it (the device lets the newest track be heard).
TEST(MusicPerScene, EveryConquestBattlePlaysItsOwnMusicOverTheFrontEnds) {
  for (const char* battle : {"scene11", "scene18", "endless-01", "sceneTwo1", "Multiplayer demo"}) {
    SCOPED_TRACE(battle);
    // A new game for each battle, so the play count below belongs to this battle alone.
    Harness h;
    h.start("menu");
    h.start(battle);
    Object* music = h.game.find("BattleMusic");
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->get<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, "music/battle");
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(h.audio().countOf("play", "music/battle"), 1u);
    ASSERT_EQ(musicPlayers(h.game).size(), 1u);
    EXPECT_TRUE(musicPlayers(h.game).front()->get<AudioSource>()->isPlaying()) << "the front end's music plays on";
  }
}

// A shipped battle left to itself: the enemy marches on the player's only base, the music
// turns tense, and once the battle is lost it calms down for the results.
TEST(MusicPerScene, AnUndefendedBattleTurnsTenseAndCalmsWhenItIsLost) {
  Harness h;
  h.start("menu");
  h.start("scene18");
  float highest = 0.0f;
  // A reference, so the loop sees the result change as the battle runs.
  const auto& referee = h.game.shared<gameManager::Shared>();
  // The limit of 300 seconds of game time ends the loop when nobody wins; the assertion after it
  // then fails instead of the test hanging.
  while (!referee.GameIsFinished && h.game.clock().time() < 300.0f) {
    h.frames(30);
    // The tension is sampled every 30 frames and its peak kept, because it has to be back at 0 by
    // the end.
    highest = std::max(highest, h.game.musicTension());
  }
  ASSERT_TRUE(referee.GameIsFinished) << "the idle player was expected to lose";
  EXPECT_EQ(referee.winOrLose, "LOSE");
  EXPECT_EQ(highest, 1.0f) << "the music never turned tense";
  h.frames(30);
  EXPECT_EQ(h.game.musicTension(), 0.0f);
  // The game's own value and the one handed to the playback are checked separately, as the first
  // could fall without the second being told.
  EXPECT_EQ(h.audio().musicTension, 0.0f) << "the playback was not told";
}

TEST(MusicPlayer, KeepsItsSourceSwitchedOn) {
  Harness h;
  h.start("menu");
  AudioSource* source = musicPlayers(h.game).front()->get<AudioSource>();
  // Switched off from outside; a single frame must be enough for the player to switch it on again.
  source->setEnabled(false);
  h.frames(1);
  EXPECT_TRUE(source->enabled());
}

TEST(SoundFlag, RaisedByThePlayerThenFollowsTheBattleSwitchOnly) {
  Harness h;
  // Lowered before any scene exists, so that only the creation of the player can explain its being
  // raised.
  h.game.shared<MusicSoundFlag>().globalSoundPlayFlag = false;
  h.start("splash");
  EXPECT_TRUE(h.game.shared<MusicSoundFlag>().globalSoundPlayFlag) << "the new player raises it";
  h.game.shared<MusicSoundFlag>().globalSoundPlayFlag = false;  // the battle HUD's mute
  h.start("menu");
  h.start("levelselect");
  EXPECT_FALSE(h.game.shared<MusicSoundFlag>().globalSoundPlayFlag)
      << "the menus leave the running player, and its flag, alone";
}

// Each case starts from the muted and paused state a battle can leave behind. Splash is the
// counter-example: its stored 0 must stay 0, which shows that the reset belongs to the menus and
// not to every scene start.
TEST(SoundEnabled, MenusSwitchSoundAndTimeBackOnWhenCreated) {
  struct Case {
    const char* scene;
    bool resets;
  };
  const Case cases[] = {{"menu", true},         {"quit", true},    {"levelselect", true},
                        {"levelselect2", true}, {"menu-c#", true}, {"levelSelection-c#", true},
                        {"splash", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Harness h;
    h.game.prefs().setInt("soundEnabled", 0);
    h.game.clock().setTimeScale(0.0f);  // a battle left while paused and muted
    h.game.setListener(0.0f, true);
    h.start(c.scene);
    EXPECT_EQ(h.game.prefs().getInt("soundEnabled"), c.resets ? 1 : 0);
    if (!c.resets) continue;
    EXPECT_EQ(h.game.clock().timeScale(), 1.0f);
    EXPECT_EQ(h.game.listenerVolume(), 1.0f);
    EXPECT_TRUE(h.game.listenerPaused()) << "the battle's listener pause lasts until the next battle";
    EXPECT_EQ(h.game.screen().sleepTimeout, -1) << "the screen never sleeps in a menu";
  }
}

// The reset must also happen on a scene change inside a running game. The first menu has already
// written 1, so the 0 set here can turn back to 1 only through the second menu.
TEST(SoundEnabled, EachVisitWritesItAgain) {
  Harness h;
  h.start("menu");
  h.game.prefs().setInt("soundEnabled", 0);  // muted in a battle
  ASSERT_EQ(h.play("tap MenuButton_01\nwait 0.6\nexpect-scene levelselect\n"), "");
  EXPECT_EQ(h.game.prefs().getInt("soundEnabled"), 1);
}

TEST(MusicPerScene, LoopsTheClipAndLeavesAPlayingSourceAlone) {
  Game game;
  Object& object = game.createObject("Music");
  AudioSource& source = object.add<AudioSource>();
  bgAudioManager& music = object.add<bgAudioManager>();
  // The list is filled before the first frame, which is when the component picks its clip and
  // starts it.
  music.bgMusicArray = {"music/battle"};
  game.tick(kFrame);
  auto& audio = dynamic_cast<RecordingAudio&>(game.audio());
  EXPECT_EQ(music.currentMusic, "music/battle");
  EXPECT_EQ(source.clip, "music/battle");
  EXPECT_TRUE(source.loop());
  EXPECT_EQ(audio.countOf("play", "music/battle"), 1u);
  // Loop and clip are changed by hand while the source plays. playSfx must put both right on the
  // source without starting it again.
  source.setLoop(false);
  music.currentMusic = "music/menu";
  music.playSfx();
  EXPECT_EQ(source.clip, "music/menu");
  EXPECT_TRUE(source.loop());
  // All events are counted, not only plays, so a stop followed by a new start would show as well.
  EXPECT_EQ(audio.events.size(), 1u) << "no new play while the source plays";
}

// A battle's music must not move the battle's random numbers: with one clip there is
// nothing to draw.
TEST(MusicPerScene, AOneClipListLeavesTheRandomNumbersAlone) {
  Game game;
  Object& object = game.createObject("Music");
  object.add<AudioSource>();
  object.add<bgAudioManager>().bgMusicArray = {"music/battle"};
  // Read after the setup and before the first frame, so any draw made while picking the clip
  // changes the state.
  const uint64_t before = game.random().state();
  game.tick(kFrame);
  EXPECT_EQ(game.random().state(), before);
}

// Forty seeds for three clips: with even draws the chance of missing one is about 3 × (2/3)^40,
// less than one in a million. The seeds are fixed, so the outcome is the same on every run.
TEST(MusicPerScene, DrawsEveryClipOfItsList) {
  std::set<std::string> drawn;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GameConfig config;
    config.seed = seed;
    Game game(std::move(config));
    Object& object = game.createObject("Music");
    object.add<AudioSource>();
    auto& music = object.add<bgAudioManager>();
    music.bgMusicArray = {"a", "b", "c"};
    game.tick(kFrame);
    drawn.insert(music.currentMusic);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

// The button starts at x with given as its positionFix and must end at expected on a screen of
// this size.
struct ButtonShiftCase {
  int width, height;
  float x, given, expected;
};
// At 1920 by 1080 a button at 2 moves out by 0.366 to 2.366, and one at -2 mirrors it; at 1024 by
// 768 both move in by 1.751. At 1650 by 1000 the given 0.7 has no effect and the button stays at
// 2. At 2000 by 1000 and at 1000 by 1000 the given 0.5 is added on either side: 2 becomes 2.5 and
// -2 becomes -1.5.
const ButtonShiftCase kButtonShifts[] = {
    {1920, 1080, 2.0f, 0.0f, 2.366f},   {1920, 1080, -2.0f, 0.0f, -2.366f},
    {1024, 768, 2.0f, 0.0f, 0.249f},    {1024, 768, -2.0f, 0.0f, -0.249f},
    {1500, 1000, 2.0f, 0.0f, 1.49f},    {1650, 1000, 2.0f, 0.7f, 2.0f},
    {2000, 1000, 2.0f, 0.5f, 2.5f},     {1000, 1000, -2.0f, 0.5f, -1.5f},
};

// A button at (x, 0.3, 1.5) given the case's shift, after its first frame on a `width` ×
// `height` screen.
Object& shiftedButton(Game& game, const ButtonShiftCase& c, int width, int height) {
  // The size must stand before the tick, as the first frame places the button by it.
  game.screen().width = width;
  game.screen().height = height;
  Object& button = game.createObject("Button");
  button.setLocalPosition({c.x, 0.3f, 1.5f});
  button.add<fixButtonPositionOnAllResolutions>().positionFix = c.given;
  game.tick(kFrame);
  return button;
}

// The expected x values are rounded to three decimals at most, hence the tolerance. The shift may
// not touch y and z, so those are compared exactly.
void expectShifted(const Object& button, const ButtonShiftCase& c) {
  EXPECT_NEAR(button.localPosition().x, c.expected, 0.002f);
  EXPECT_EQ(button.localPosition().y, 0.3f);
  EXPECT_EQ(button.localPosition().z, 1.5f);
}

TEST(FrontEndButtonShift, MovesButtonsByTheShapeOfTheScreen) {
  for (const ButtonShiftCase& c : kButtonShifts) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x));
    Game game;
    expectShifted(shiftedButton(game, c, c.width, c.height), c);
  }
}

// Started on one screen (one the rule shifts for, one it leaves to the scene's shift), then
// resized: the button stands where it would had it started on the new screen.
TEST(FrontEndButtonShift, AResizedScreenShiftsAgainFromTheStart) {
  // 1280 by 720 has the same shape as 1920 by 1080, and 1000 by 1000 is a screen that takes the
  // given shift.
  for (const auto& [fromWidth, fromHeight] : {std::pair{1280, 720}, std::pair{1000, 1000}}) {
    for (const ButtonShiftCase& c : kButtonShifts) {
      SCOPED_TRACE(std::to_string(fromWidth) + "x" + std::to_string(fromHeight) + " to " + std::to_string(c.width) +
                   "x" + std::to_string(c.height) + " at " + std::to_string(c.x));
      Game game;
      Object& button = shiftedButton(game, c, fromWidth, fromHeight);
      game.screen().width = c.width;
      game.screen().height = c.height;
      // The new shift must count from the button's first place. Going from 1280 by 720 to 1024 by
      // 768, a button at 2 first stands at 2.366 and must then be at 0.249; shifting on from where
      // it stood would give 0.615.
      game.tick(kFrame);
      expectShifted(button, c);
    }
  }
}

TEST(FrontEndButtonShift, StatsPanelFollowsThePointer) {
  Game game;
  Object& button = game.createObject("Button");
  // The component is not handed this panel, so it has to find its child by itself; the child
  // therefore exists before the first frame, which hides it.
  Object& stats = game.createObject("Stats", &button);
  auto& panel = button.add<buttonStats>();
  game.tick(kFrame);
  EXPECT_FALSE(stats.activeSelf());
  panel.pointerEnter();
  EXPECT_TRUE(stats.activeSelf());
  panel.pointerDown();
  EXPECT_FALSE(stats.activeSelf());
  // The press has already hidden the panel, so it is shown again first; otherwise the check after
  // pointerExit would pass without proving anything.
  panel.pointerEnter();
  panel.pointerExit();
  EXPECT_FALSE(stats.activeSelf());
}

}  // namespace
}  // namespace outposts::frontend_test
