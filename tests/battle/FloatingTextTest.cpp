/*
 * Follows the floating text of makeRetreatTextTemplate() from its creation to its removal and
 * holds its size, drift and fade to fixed times. followText() ticks the game and takes one sample
 * per frame. The tests then read the last sample for the end state and the earlier ones for the
 * course of the animation. A change to the text's lifetime has to be made before followText()
 * runs, because that is where the frames pass.
 */
#include "battle/globalTextMeshManager.h"

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using namespace fixture;

struct Sample {
  double time;
  glm::vec3 position;
  float alpha;
  float textAlpha;
  float size;
};

// Runs a text from its creation until it is gone; one sample per frame while it lives.
std::vector<Sample> followText(Game& game, Object& text) {
  std::vector<Sample> samples;
  // The reference turns empty when the game removes the object, which is how the loop learns that
  // the text is gone.
  ObjectRef ref = &text;
  const double created = game.clock().preciseTime();
  // 600 frames are 10 s, well past the 4 s lifetime, so a text that is never removed still ends
  // the loop.
  for (int i = 0; i < 600 && ref; ++i) {
    game.tick(kFrame);
    // The tick itself may have removed the text, so the reference is tested again before its parts
    // are read.
    if (!ref) break;
    samples.push_back({game.clock().preciseTime() - created, ref->position(),
                       ref->get<Renderer>()->material.color.a, ref->get<TextMesh>()->color.a,
                       ref->get<TextMesh>()->characterSize});
  }
  return samples;
}

TEST(FloatingTextTest, DefaultTextIsShownWithTheStartingSize) {
  Game game;
  Object& text = game.instantiate(makeRetreatTextTemplate(), {0, 0, 0});
  game.tick(kFrame);
  EXPECT_EQ(text.get<TextMesh>()->text, " ... Killed in retreat");
  // The first frame already grows the text, by 1/60 * 1.4 / 24, about 0.00097. That is far more
  // than the tolerance, so growth that began a frame late would fail here.
  EXPECT_NEAR(text.get<TextMesh>()->characterSize, 0.035f + kFrame * 1.4 / 24.0, 1e-6);
}

TEST(FloatingTextTest, GrowsDriftsAlongZFadesAndIsRemovedAtItsLifetime) {
  Game game;
  const glm::vec3 start{1.5f, 0.7f, -2.0f};
  Object& text = game.instantiate(makeRetreatTextTemplate(), start);
  text.get<globalTextMeshManager>()->textOutput = "4 Killed in Retreat!";
  const auto samples = followText(game, text);
  ASSERT_FALSE(samples.empty());
  EXPECT_NEAR(samples.back().time, 4.0 + kFrame, 2 * kFrame);  // removed at its lifetime

  for (const Sample& s : samples) {
    EXPECT_FLOAT_EQ(s.position.y, start.y);
    EXPECT_FLOAT_EQ(s.position.x, start.x);
    EXPECT_FLOAT_EQ(s.alpha, s.textAlpha);
    if (s.time < 0.99) {
      EXPECT_FLOAT_EQ(s.alpha, 1.0f);  // the fade begins after 1 s
    }
    // The drift covers one unit in 1.5 s and so reaches its full 2 units at 3 s. Two frames before
    // that it must still be short of them.
    if (s.time < 3.0 - 2 * kFrame) {
      EXPECT_LT(s.position.z, start.z + 2.0f);
    }
  }
  const Sample& last = samples.back();
  // The fade runs from 1 s to 3 s and the text lives until 4 s, so the last sample shows the final
  // values held.
  EXPECT_FLOAT_EQ(last.alpha, 0.0f);
  EXPECT_NEAR(last.position.z, start.z + 2.0f, 0.02f);
  EXPECT_NEAR(last.size, 0.035f + 1.0f / 24.0f, 0.002f);

  // Halfway through the fade (2 s after the start) the text is half transparent, and the
  // drift has covered 2 / 1.5 units.
  for (const Sample& s : samples) {
    // The small margin lets a sample at 2 s count despite rounding. Only the first such sample is
    // compared, since later ones have moved on.
    if (s.time > 2.0 - 1e-9) {
      EXPECT_NEAR(s.alpha, 0.5f, 0.02f);
      EXPECT_NEAR(s.position.z, start.z + 2.0f / 1.5f, 0.02f);
      break;
    }
  }
  EXPECT_EQ(game.find("retreatFX"), nullptr);
}

TEST(FloatingTextTest, ShortLifetimeCutsTheAnimationOff) {
  Game game;
  Object& text = game.instantiate(makeRetreatTextTemplate(), {0, 0, 0});
  text.get<globalTextMeshManager>()->lifetime = 1.5f;
  const auto samples = followText(game, text);
  ASSERT_FALSE(samples.empty());
  EXPECT_NEAR(samples.back().time, 1.5 + kFrame, 2 * kFrame);
  // At 1.5 s the fade is a quarter done, so alpha is about 0.75, and the drift is at 1.5 / 1.5 = 1
  // unit. Both bounds would fail if the animation were squeezed into the shorter lifetime.
  EXPECT_GT(samples.back().alpha, 0.5f);
  EXPECT_LT(samples.back().position.z, 1.1f);
}

}  // namespace
}  // namespace outposts
