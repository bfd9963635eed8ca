// Lock covers of the level selection and the seeding of the per-world lock keys.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "frontend/LockLevel.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

struct CoverCase {
  const char* what;
  std::map<std::string, int> saved;
  std::set<int> hidden;  // levels whose cover is hidden
};

// Looks at all objects and asks each match whether it is active, so that a cover which was never
// built fails the test instead of passing as hidden. A cover also counts as hidden when a parent
// of it is inactive.
std::set<int> hiddenCovers(Game& game) {
  std::set<int> hidden;
  for (int level = 2; level <= 11; ++level) {
    char name[24];
    std::snprintf(name, sizeof name, "LockCover_%02d", level);
    bool present = false;
    for (const auto& object : game.objects())
      if (object->name() == name) {
        present = true;
        if (!object->activeInHierarchy()) hidden.insert(level);
      }
    EXPECT_TRUE(present) << name;
  }
  return hidden;
}

TEST(LockCovers, ACoverHidesWhenThePreviousLevelIsWon) {
  // The cover of level n answers to the key of level n - 1, and only to the value 1: SavedLevel4
  // opens level 5, while 2 in SavedLevel3 leaves level 4 covered. Covers exist for levels 2 to 11,
  // so SavedLevel11 and SavedLevel16 hide nothing.
  const CoverCase cases[] = {
      {"an empty store", {}, {}},
      {"level 1 won", {{"SavedLevel1", 1}}, {2}},
      {"a value other than 1", {{"SavedLevel3", 2}}, {}},
      {"levels 4 and 10 won", {{"SavedLevel4", 1}, {"SavedLevel10", 1}}, {5, 11}},
      {"the keys without a cover", {{"SavedLevel11", 1}, {"SavedLevel16", 1}}, {}},
      {"all ten won",
       {{"SavedLevel1", 1}, {"SavedLevel2", 1}, {"SavedLevel3", 1}, {"SavedLevel4", 1}, {"SavedLevel5", 1},
        {"SavedLevel6", 1}, {"SavedLevel7", 1}, {"SavedLevel8", 1}, {"SavedLevel9", 1}, {"SavedLevel10", 1}},
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    // The wins must be stored before the scene starts, because a running scene does not take up
    // later ones.
    for (const auto& [key, value] : c.saved) h.game.prefs().setInt(key, value);
    h.start("levelselect");
    EXPECT_EQ(hiddenCovers(h.game), c.hidden);
  }
}

TEST(LockCovers, ACoverTakesTheTapAndAnOpenedLevelLoads) {
  Harness h;
  h.game.prefs().setInt("SavedLevel1", 1);
  h.start("levelselect");
  // Only level 1 is won, so level 3 keeps its cover. The tap is aimed at the button's centre,
  // where the cover lies in front and takes it.
  ASSERT_EQ(h.play("tap MenuButton_03\nwait 1\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "levelselect") << "level 3 is still locked";
  EXPECT_TRUE(h.adverts().requests.empty());
  ASSERT_EQ(h.play("tap MenuButton_02\nwait 1\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "scene2");
}

TEST(LockCovers, CoversStandNearerTheCameraThanTheirButtons) {
  Harness h;
  h.start("levelselect");
  for (int level = 2; level <= 11; ++level) {
    char cover[24], button[24];
    std::snprintf(cover, sizeof cover, "LockCover_%02d", level);
    std::snprintf(button, sizeof button, "MenuButton_%02d", level);
    Object* c = h.game.find(cover);
    Object* b = h.game.find(button);
    ASSERT_TRUE(c && b) << level;
    // The camera looks down the y axis, so the greater y is nearer to it; equal x and z put the
    // cover squarely over its button.
    EXPECT_GT(c->position().y, b->position().y);
    EXPECT_FLOAT_EQ(c->position().x, b->position().x);
    EXPECT_FLOAT_EQ(c->position().z, b->position().z);
  }
  EXPECT_EQ(h.game.find("LockCover_12"), nullptr) << "levels from 12 on have no cover";
}

TEST(LockCovers, AWinWrittenWhileTheSceneRunsCountsFromTheNextVisit) {
  Harness h;
  h.start("levelselect");
  h.game.prefs().setInt("SavedLevel1", 1);
  // Gives the running scene a few frames in which it could wrongly react to the new win.
  h.frames(3);
  EXPECT_TRUE(hiddenCovers(h.game).empty());
  h.start("levelselect");
  EXPECT_EQ(hiddenCovers(h.game), std::set<int>{2});
}

// One lock rule in every list that shows a locked level: the level selection's castle
// levels and its level 11, and level 11 in the conquest level list that a battle's pause or
// results panel leads to.
TEST(LockCovers, EveryListLocksALevelUntilTheOneBeforeIsWon) {
  // Each key belongs to the level before the one on the button, so SavedLevel10 governs level 11
  // in both lists.
  const struct {
    const char* list;
    const char* button;
    const char* cover;
    const char* key;
    const char* scene;
  } lists[] = {
      {"levelselect", "MenuButton_02", "LockCover_02", "SavedLevel1", "scene2"},
      {"levelselect", "MenuButton_11", "LockCover_11", "SavedLevel10", "scene11"},
      {"levelSelection-c#", "LevelButton_11", "LockCover_11", "SavedLevel10", "scene11"},
  };
  const struct {
    const char* what;
    int saved;  // 0: the key is not stored
    bool open;
  } states[] = {{"the key unset", 0, false}, {"a value other than 1", 2, false}, {"the level before won", 1, true}};
  for (const auto& list : lists) {
    for (const auto& state : states) {
      SCOPED_TRACE(testing::Message() << list.list << ", " << list.button << ", " << state.what);
      Harness h;
      if (state.saved != 0) h.game.prefs().setInt(list.key, state.saved);
      h.start(list.list);
      Object* cover = nullptr;
      // Walks all objects because the cover must be found in the open state too, when it is
      // inactive.
      for (const auto& object : h.game.objects())
        if (object->name() == list.cover) cover = object.get();
      ASSERT_NE(cover, nullptr) << "the list shows no lock on the level";
      EXPECT_EQ(cover->activeInHierarchy(), !state.open);
      // Starting the list is itself a scene change, so it is cleared away to leave only what the
      // tap causes.
      h.visited.clear();
      ASSERT_EQ(h.play(std::string("tap ") + list.button + "\nwait 1\n"), "");
      if (state.open) {
        EXPECT_EQ(h.visited, std::vector<std::string>{list.scene});
      } else {
        // The message is evaluated only when the expectation fails, that is when the list has an
        // entry, so front() is never called on an empty one.
        EXPECT_TRUE(h.visited.empty()) << "a tap on a locked level loaded " << h.visited.front();
        EXPECT_EQ(h.game.activeSceneName(), list.list);
        EXPECT_TRUE(h.adverts().requests.empty());
      }
    }
  }
}

TEST(LockCovers, TheConquestListShowsItsLockedLevelAsLocked) {
  Harness h;
  h.start("levelSelection-c#");
  Object* cover = h.game.find("LockCover_11");
  Object* button = h.game.find("LevelButton_11");
  ASSERT_TRUE(cover && button);
  EXPECT_GT(cover->position().y, button->position().y);
  EXPECT_FLOAT_EQ(cover->position().x, button->position().x);
  EXPECT_FLOAT_EQ(cover->position().z, button->position().z);
  Object* label = cover->findChild("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get<TextMesh>()->text, "Locked: win level 10");
  // Level 11 is the only one of this list's levels 11 to 18 with a cover.
  for (int level = 12; level <= 18; ++level)
    EXPECT_EQ(h.game.find("LockCover_" + std::to_string(level)), nullptr) << "level " << level << " is open";
}

// Runs LockLevel on a throwaway object for one frame, then removes the object and ticks once more
// before listing the store. Calling it twice on the same game imitates two visits.
std::vector<PrefEntry> seeded(Game& game) {
  Object& object = game.createObject("Locks");
  object.add<LockLevel>();
  game.tick(kFrame);
  game.remove(object);
  game.tick(kFrame);
  return game.prefs().list();
}

// Four worlds with levels 2 to 20 give 4 * 19 = 76 keys, counting scene2:7, which is stored
// beforehand to show that seeding leaves an existing value alone.
TEST(LockLevelSeeding, WritesTheSeventySixMissingKeysOnce) {
  Game game;
  game.prefs().setInt("scene2:7", 1);
  game.prefs().setInt("userMoney", 40);
  game.prefs().setString("scene1:1", "kept");
  const std::vector<PrefEntry> first = seeded(game);
  std::set<std::string> sceneKeys;
  // The two keys that seeding must not touch are checked and set aside; all others are collected,
  // so a surplus key fails the comparison with the expected set as surely as a missing one.
  for (const PrefEntry& e : first) {
    if (e.key == "userMoney") {
      EXPECT_EQ(e.value, "40");
      continue;
    }
    if (e.key == "scene1:1") {
      EXPECT_EQ(e.value, "kept") << "level 1 of a world gets no key";
      continue;
    }
    sceneKeys.insert(e.key);
    EXPECT_EQ(e.type, PrefType::Int) << e.key;
    EXPECT_EQ(e.value, e.key == "scene2:7" ? "1" : "0") << e.key;
  }
  std::set<std::string> expected;
  for (int w = 1; w <= 4; ++w)
    for (int l = 2; l <= 20; ++l) expected.insert("scene" + std::to_string(w) + ":" + std::to_string(l));
  EXPECT_EQ(expected.size(), 76u);
  EXPECT_EQ(sceneKeys, expected);

  game.prefs().setInt("scene3:20", 1);  // as later progress would
  std::vector<PrefEntry> again = seeded(game);
  for (PrefEntry& e : again)
    if (e.key == "scene3:20") {
      EXPECT_EQ(e.value, "1");
      // Having survived the second seeding, the 1 is put back to 0 so that the whole list can be
      // compared with the first.
      e.value = "0";
    }
  ASSERT_EQ(again.size(), first.size());
  // Compares by position, which needs the store to list its keys in the same order both times.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].key, first[i].key);
    EXPECT_EQ(again[i].value, first[i].value) << again[i].key;
  }
}

TEST(LockLevelSeeding, TheLevelSelectionSeedsTheKeys) {
  Harness h;
  h.start("levelselect");
  // Checks the first and last seeded keys, then the nearest ones past the end: a level 21 and a
  // fifth world.
  EXPECT_TRUE(h.game.prefs().hasKey("scene1:2"));
  EXPECT_TRUE(h.game.prefs().hasKey("scene4:20"));
  EXPECT_FALSE(h.game.prefs().hasKey("scene4:21"));
  EXPECT_FALSE(h.game.prefs().hasKey("scene5:2"));
}

}  // namespace
}  // namespace outposts::frontend_test
