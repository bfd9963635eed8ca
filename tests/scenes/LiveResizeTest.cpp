// A screen that changes mid-battle loses nothing. The bot plays a shipped conquest battle
// through real clicks while the screen changes twice, by recorded Screen events as a
// window resized or a phone turned gives them; the same battle is also played on an
// unchanging screen, and on each later screen from the start. "Nothing lost" is held as:
//   - the battle itself (the state digest, which leaves out what each screen shows its own
//     way, and the referee's counters) goes exactly as on the unchanging screen, frame by
//     frame;
//   - from the frame of a change on, the whole game — every object with its texts, and
//     every element the layout check sees, where it is on the screen — is exactly what it
//     is in the battle played on that screen from the start: the layout follows the screen
//     in that very frame and keeps nothing of the one before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleBot.h"
#include "battle/gameManager.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/InputEvents.h"
#include "platform/LayoutCheck.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr const char* kScene = "scene12";
constexpr uint64_t kSeed = 2;
constexpr uint64_t kFrames = 45 * 60;

struct ScreenChange {
  uint64_t frame;  // the frame whose input carries it
  int width, height;
  float density;
};

// Wider (the HUD goes back to where the scene put it), then 16:10 (it shifts in again) at
// density 2. Every base stays in view on all three, so the bot's taps find the same bases.
const std::vector<ScreenChange> kChanges = {{10 * 60, 2560, 1080, 1.0f}, {25 * 60, 1728, 1080, 2.0f}};

struct Played {
  std::vector<uint64_t> battle;  // battleDigest after each frame
  std::vector<uint64_t> whole;   // wholeDigest after each frame
  std::vector<std::vector<LayoutElement>> layouts;  // at the frames asked for
  int taps = 0;
};

// The battle without what each screen shows its own way: the state digest (every object
// that is not one screen's, the random source, the clock) and the referee's counters.
uint64_t battleDigest(Game& game) {
  DigestBuilder digest;
  digest.addWord(stateDigest(game));
  const auto& referee = game.shared<gameManager::Shared>();
  digest.addWord(referee.GameIsFinished);
  digest.addText(referee.winOrLose);
  for (int32_t n : {referee.unitLost, referee.unitDestroyed, referee.baseCaptured, referee.baseLost,
                    referee.successfullRetreat})
    digest.addWord(static_cast<uint32_t>(n));
  return digest.value();
}

// Every object, the ones each screen shows its own way (the HUD) too: where it is and what
// its texts say.
uint64_t wholeDigest(const Game& game) {
  DigestBuilder digest;
  for (const auto& object : game.objects()) {
    digest.addText(object->name());
    digest.addWord(object->activeInHierarchy());
    digest.addVec3(object->position());
    digest.addQuat(object->rotation());
    digest.addVec3(object->lossyScale());
    if (const TextMesh* text = object->get<TextMesh>()) digest.addText(text->text);
  }
  digest.addWord(stateDigest(game));
  return digest.value();
}

// Plays the battle from `start`, with `changes` applied at their frames; keeps the layout
// at each frame of `layoutAt`.
Played play(const ScreenChange& start, const std::vector<ScreenChange>& changes,
            const std::vector<uint64_t>& layoutAt) {
  GameConfig config;
  config.seed = kSeed;
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.screen().width = start.width;
  game.screen().height = start.height;
  game.screen().dpiScale = start.density;
  game.loadScene(kScene);
  BattleBot bot;
  Played played;
  for (uint64_t frame = 0; frame < kFrames; ++frame) {
    game.input().beginFrame();
    for (const ScreenChange& c : changes)
      if (c.frame == frame) apply(InputEvent::screen(c.width, c.height, c.density), game.screen());
    bot.beforeFrame(game);
    game.tick(kFrameTime);
    played.battle.push_back(battleDigest(game));
    played.whole.push_back(wholeDigest(game));
    for (uint64_t f : layoutAt)
      if (f == frame) played.layouts.push_back(layoutElements(game));
  }
  played.taps = bot.tapsMade();
  return played;
}

std::string shown(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

void expectSameLayout(const std::vector<LayoutElement>& got, const std::vector<LayoutElement>& want,
                      const std::string& when) {
  ASSERT_EQ(got.size(), want.size()) << when;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << when;
    EXPECT_TRUE(got[i].rect == want[i].rect)
        << when << ": " << got[i].name << " is at " << shown(got[i].rect) << ", not " << shown(want[i].rect);
    EXPECT_TRUE(got[i].box == want[i].box)
        << when << ": " << got[i].name << "'s box is " << shown(got[i].box) << ", not " << shown(want[i].box);
  }
}

TEST(LiveResize, TheBattleGoesOnAsItWouldAndTheLayoutIsTheNewScreensAtOnce) {
  const ScreenChange desktop{0, 1280, 720, 1.0f};
  const std::vector<uint64_t> changeFrames = {kChanges[0].frame, kChanges[1].frame};
  const Played changed = play(desktop, kChanges, changeFrames);
  const Played steady = play(desktop, {}, {});
  ASSERT_GT(changed.taps, 4) << "the bot played";
  ASSERT_EQ(changed.taps, steady.taps);

  uint64_t parted = kFrames;
  for (uint64_t f = 0; f < kFrames && parted == kFrames; ++f)
    if (changed.battle[f] != steady.battle[f]) parted = f;
  EXPECT_EQ(parted, kFrames) << "the battle parted from the unchanging screen's in frame " << parted;

  for (size_t i = 0; i < kChanges.size(); ++i) {
    const ScreenChange& c = kChanges[i];
    const uint64_t until = i + 1 < kChanges.size() ? kChanges[i + 1].frame : kFrames;
    const Played fromStart = play({0, c.width, c.height, c.density}, {}, {c.frame});
    const std::string when = "the " + std::to_string(c.width) + "x" + std::to_string(c.height) + " screen";
    expectSameLayout(changed.layouts[i], fromStart.layouts[0], when + ", in the frame of the change");
    uint64_t differs = until;
    for (uint64_t f = c.frame; f < until && differs == until; ++f)
      if (changed.whole[f] != fromStart.whole[f]) differs = f;
    EXPECT_EQ(differs, until) << when << ": the game differs from one played on it from the start in frame "
                              << differs << " (the change came in frame " << c.frame << ")";
  }
  // The layout did change: the check would see a layout that ignored the screen.
  EXPECT_NE(changed.whole[kChanges[0].frame], steady.whole[kChanges[0].frame]);
}

}  // namespace
}  // namespace outposts
