// A text fitted to its box: kept when it fits, broken at spaces, drawn smaller step by step,
// never cut. With the estimated metrics (0.6 of the line height a character, lines 1.2 line
// heights apart) every size below is worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "platform/FontMetrics.h"
#include "platform/Game.h"
#include "platform/TextFit.h"
#include "platform/UI.h"

namespace outposts {
namespace {

struct FitCase {
  const char* what;
  std::string text;
  glm::vec2 box;
  float density;
  TextFitRules rules;
  FittedText expected;
};

TEST(TextFit, KeepsShrinksOrWrapsButNeverCuts) {
  const std::string stat = "Enemy units destroyed";  // 21 characters
  const FitCase cases[] = {
      {"a short label keeps its size", "Play", {100, 40}, 1.0f, {14, 8, true}, {"Play", 14, true}},
      {"its own lines are kept", "Next\nPage", {100, 40}, 1.0f, {14, 8, true}, {"Next\nPage", 14, true}},
      {"a tall box: broken at a space, at full size", stat, {120, 40}, 1.0f, {14, 8, true},
       {"Enemy units\ndestroyed", 14, true}},
      {"a flat box: two lines never fit, so it shrinks to one that does", stat, {120, 20}, 1.0f, {14, 8, true},
       {stat, 9, true}},
      {"no wrapping allowed: it shrinks in the tall box too", stat, {120, 40}, 1.0f, {14, 8, false}, {stat, 9, true}},
      {"a word wider than the box at the smallest size: the smallest, not cut", "Supercalifragilistic",
       {60, 40}, 1.0f, {14, 8, true}, {"Supercalifragilistic", 8, false}},
      {"density 3: the box is pixels, the sizes points", "Play", {100, 40}, 3.0f, {14, 8, true}, {"Play", 11, true}},
      {"a box without area fits nothing and changes nothing", "Play", {0, 40}, 1.0f, {14, 8, true},
       {"Play", 14, false}},
  };
  EstimatedFontMetrics fonts;
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedText fit = fitText(fonts, c.text, c.box, c.density, c.rules);
    EXPECT_EQ(fit.text, c.expected.text);
    EXPECT_EQ(fit.fontSize, c.expected.fontSize);
    EXPECT_EQ(fit.fits, c.expected.fits);
    // Nothing is lost: the same words in the same order, only spaces turned into breaks.
    std::string words = fit.text;
    for (char& ch : words)
      if (ch == '\n') ch = ' ';
    std::string given = c.text;
    for (char& ch : given)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(words, given);
    if (fit.fits) {
      const TextExtent drawn = fonts.measure(fit.text, textPixels(fit.fontSize, c.density));
      EXPECT_LE(static_cast<float>(drawn.width), c.box.x);
      EXPECT_LE(static_cast<float>(drawn.height), c.box.y);
    }
  }
}

// A label follows its rectangle: a narrower screen shrinks the text of a stretched label at
// once, a wider one gives its size back; a changed text is fitted anew.
TEST(TextFit, AUITextIsFittedToItsRectangleAsItIsNow) {
  Game game;
  game.screen().width = 400;
  game.screen().height = 100;
  UIText& label = game.createObject("label").add<UIText>();
  label.anchorMin = {0.0f, 0.0f};
  label.anchorMax = {1.0f, 1.0f};
  label.sizeDelta = {-280.0f, -80.0f};  // 120 x 20
  label.text = "Enemy units destroyed";
  label.fontSize = 14;
  EXPECT_EQ(label.fitted(), (FittedText{"Enemy units destroyed", 9, true}));
  game.screen().width = 600;  // 320 x 20: it fits as given
  EXPECT_EQ(label.fitted(), (FittedText{"Enemy units destroyed", 14, true}));
  label.text = "Bases captured in the whole campaign so far";  // 43 characters: 361 px at 14
  EXPECT_EQ(label.fitted().fontSize, 12);
  label.bestFit = false;  // drawn as given, and said not to fit
  EXPECT_EQ(label.fitted(), (FittedText{"Bases captured in the whole campaign so far", 14, false}));
}

}  // namespace
}  // namespace outposts
