// The notice that progress will not be saved: over every scene for its seconds of real
// time, said once in the log, never in the way of a tap, and only when the store keeps
// nothing on disk.
#include <gtest/gtest.h>

#include "frontend/StoreNotice.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kReason = "the save file is read-only";
constexpr const char* kLine = "Progress will not be saved: the save file is read-only";

std::unique_ptr<Game> startGame(std::string notSavedReason) {
  GameConfig config;
  config.prefs = makeMemoryPrefStore(std::move(notSavedReason));
  auto game = std::make_unique<Game>(std::move(config));
  registerScenes(*game, shippedData());
  showStoreNotice(*game);
  game->loadScene(0);
  return game;
}

void play(Game& game, double seconds) {
  for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
    game.input().beginFrame();
    game.tick(kFrame);
  }
}

const UIText* noticeText(Game& game) {
  const Object* object = game.find("Store notice text");
  return object ? object->get<UIText>() : nullptr;
}

// The strip is drawn over the scene's interface when no element of the scene comes after it.
bool drawnOverTheScene(Game& game) {
  const Object* strip = game.find("Store notice strip");
  bool after = false;
  for (const auto& object : game.objects()) {
    if (object.get() == strip) {
      after = true;
    } else if (after && object->get<UIRect>() && object->parent() != strip && !object->isRemoved()) {
      return false;
    }
  }
  return after;
}

TEST(StoreNotice, ShowsOverEverySceneForItsSecondsAndIsLoggedOnce) {
  auto game = startGame(kReason);
  struct Moment {
    double at;          // seconds since the start
    const char* load;   // a scene asked for on the way there, or none
    const char* scene;  // the scene up then
    bool shown;
  } moments[] = {
      {0.5, nullptr, "splash", true},
      {3.5, nullptr, "menu", true},
      {5.0, "scene2", "scene2", true},  // a castle battle: panels of its own under the notice
      {7.9, nullptr, "scene2", true},
      {8.1, nullptr, "scene2", false},
  };
  double played = 0.0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    if (m.load) game->loadScene(m.load);
    play(*game, m.at - played);
    played = m.at;
    EXPECT_EQ(game->activeSceneName(), m.scene);
    EXPECT_EQ(game->log().countOf(kLine), 1u);
    const UIText* text = noticeText(*game);
    EXPECT_EQ(text != nullptr, m.shown);
    if (text) {
      EXPECT_EQ(text->text, "Progress will not be saved\nThe save file is read-only");
      EXPECT_TRUE(drawnOverTheScene(*game));
    }
  }
  EXPECT_EQ(game->find(StoreNotice::kObjectName), nullptr) << "the notice removes itself";
}

TEST(StoreNotice, FadesOutInItsLastSecond) {
  auto game = startGame(kReason);
  play(*game, 6.5);
  ASSERT_NE(noticeText(*game), nullptr);
  EXPECT_EQ(noticeText(*game)->color.a, 1.0f);
  play(*game, 1.0);  // 7.5 s: half a second left
  ASSERT_NE(noticeText(*game), nullptr);
  EXPECT_NEAR(noticeText(*game)->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(game->find("Store notice strip")->get<UIImage>()->color.a, 0.44f, 0.05f);
}

TEST(StoreNotice, CountsRealTimeSoAPausedGameDoesNotKeepIt) {
  auto game = startGame(kReason);
  play(*game, 1.0);
  game->clock().setTimeScale(0.0f);  // as behind a castle battle's start panel
  play(*game, 7.2);
  EXPECT_EQ(noticeText(*game), nullptr);
}

TEST(StoreNotice, LetsTapsThroughToWhatIsUnderIt) {
  auto game = startGame(kReason);
  play(*game, 3.5);  // the main menu
  const Object* strip = game->find("Store notice strip");
  ASSERT_NE(strip, nullptr);
  const Rect place = strip->get<UIImage>()->screenRect();
  EXPECT_GT(place.width, 0.0f);
  EXPECT_FALSE(game->ui().pointerOverElement(place.center()));
  EXPECT_EQ(game->ui().elementAt(place.center()), nullptr);
}

TEST(StoreNotice, NothingWhenTheStoreSaves) {
  auto game = startGame("");
  play(*game, 3.5);
  EXPECT_EQ(game->find(StoreNotice::kObjectName), nullptr);
  EXPECT_EQ(noticeText(*game), nullptr);
  for (const std::string& line : game->log().lines()) EXPECT_FALSE(line.starts_with("Progress will not be saved")) << line;
}

}  // namespace
}  // namespace outposts
