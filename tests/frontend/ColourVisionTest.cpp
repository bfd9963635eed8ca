// The colour-vision setting: how the store holds it, and the main menu's button that
// chooses it.
#include <gtest/gtest.h>

#include <string>

#include "FrontEndHarness.h"
#include "art/Pictures.h"
#include "game/ColourVision.h"
#include "game/SceneNames.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using frontend_test::Harness;

// Each case gets its own harness, so a value stored for one is not there for the next, and the
// first case reads a key never written. The values 4 and -1 lie just outside the valid 0 to 3 and
// must fall back to normal, not be cast to a choice that does not exist.
TEST(ColourVision, TheStoreHoldsTheChoiceAndAnythingElseReadsAsNormal) {
  struct Case {
    const char* what;
    bool stored;
    int32_t value;
    ColourVision reads;
  };
  for (const Case& c : {Case{"nothing stored", false, 0, ColourVision::normal},
                        Case{"normal", true, 0, ColourVision::normal},
                        Case{"deuteranopia", true, 1, ColourVision::deuteranopia},
                        Case{"protanopia", true, 2, ColourVision::protanopia},
                        Case{"tritanopia", true, 3, ColourVision::tritanopia},
                        Case{"past the last", true, 4, ColourVision::normal},
                        Case{"below the first", true, -1, ColourVision::normal}}) {
    Harness h;
    if (c.stored) h.game.prefs().setInt(kColourVisionKey, c.value);
    EXPECT_EQ(storedColourVision(h.game.prefs()), c.reads) << c.what;
  }
}

// Every choice names palettes the pictures have, for the bases and the columns alike.
TEST(ColourVision, EveryChoiceHasItsPictures) {
  // The cast relies on the choices being numbered from 0 without gaps, as the stored values 0 to 3
  // above are.
  for (int v = 0; v < kColourVisions; ++v) {
    const std::string suffix = pictureVisionSuffix(static_cast<ColourVision>(v));
    for (const char* name : {"base/player/ground/1", "base/neutral/aerial/3", "troop/tank/enemy", "troop/plane/outlander"})
      EXPECT_TRUE(pictureExists(name + suffix)) << name + suffix;
  }
}

TEST(ColourVision, TheMainMenuButtonWalksThroughEveryChoiceAndStoresIt) {
  Harness h;
  h.start(scene::kMenu);
  // The object is looked up afresh at each call because the scene is loaded again further down,
  // and a kept pointer would refer to the earlier load. A missing label yields a text that fails
  // the comparison readably.
  auto label = [&h] {
    Object* o = h.game.find("MenuButton_Colours label");
    const TextMesh* text = o ? o->get<TextMesh>() : nullptr;
    return text ? text->text : std::string("(no label)");
  };
  EXPECT_EQ(label(), "Colours: normal");
  // The menu starts at normal, so the first tap gives deuteranopia and the fourth must wrap round
  // to normal.
  const ColourVision order[] = {ColourVision::deuteranopia, ColourVision::protanopia, ColourVision::tritanopia,
                                ColourVision::normal};
  for (ColourVision expected : order) {
    ASSERT_EQ(h.play("tap MenuButton_Colours\nwait 0.2"), "");
    EXPECT_EQ(storedColourVision(h.game.prefs()), expected);
    EXPECT_EQ(label(), colourVisionCaption(expected));
    EXPECT_EQ(h.game.activeSceneName(), scene::kMenu) << "the button leads nowhere";
  }
  EXPECT_EQ(colourVisionCaption(ColourVision::deuteranopia), "Colours: deuteranopia\n(red-green)");

  // Back in the menu later, the button says what was stored.
  storeColourVision(h.game.prefs(), ColourVision::tritanopia);
  // Writing to the store bypasses the button, so the label is read only after the menu is loaded
  // again.
  h.start(scene::kMenu);
  EXPECT_EQ(label(), "Colours: tritanopia\n(blue-yellow)");
}

}  // namespace
}  // namespace outposts
