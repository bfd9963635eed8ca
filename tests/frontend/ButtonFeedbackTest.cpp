// What the front end's buttons say back: a button brightens while the pointer is over it,
// darkens and sinks while pressed, and comes back when let go or left; a tap on a locked
// level shakes its cover and sounds, and loads nothing; a link that cannot be opened says so
// on the screen; and every level button and list entry carries its map's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "FrontEndHarness.h"
#include "frontend/LockedLevelNotice.h"
#include "frontend/MenuButton.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

// Gives the point at the centre of the object's collider, where a click is sure to meet it. The
// function returns a value and so cannot use ASSERT_*; it records the failure and answers with the
// screen's origin.
glm::vec2 screenPointOf(Harness& h, const std::string& name) {
  Object* object = h.game.find(name);
  EXPECT_NE(object, nullptr) << name;
  if (!object) return glm::vec2(0.0f);
  auto point = h.game.physics().worldToScreenPoint(object->get<BoxCollider>()->worldCenter());
  EXPECT_TRUE(point);
  return point ? *point : glm::vec2(0.0f);
}

// Holds copies, so a face taken earlier can be compared after the button has changed.
struct Face {
  Color color;
  glm::vec3 scale;
};

Face faceOf(Harness& h, const std::string& button) {
  // The look is applied to a child of the button, so the colour and scale are read there and not
  // on the button itself.
  Object* face = h.game.find(button)->findChild("Face");
  return {face->get<Renderer>()->material.color, face->localScale()};
}

// Alpha is left out; the sum only serves to compare two looks of the same button.
float brightness(const Color& c) { return c.r + c.g + c.b; }

// One frame with the mouse at `at`, and the primary button's edge when asked.
void mouseFrame(Harness& h, glm::vec2 at, int edge = 0) {
  // The order matters: the input frame is opened first, then the pointer and the edge are
  // reported, and only then does the game tick and see them. An edge of +1 presses and −1
  // releases, while 0 leaves the button held or up as it was.
  h.game.input().beginFrame();
  h.game.input().mouseMoved(at);
  if (edge > 0) h.game.input().mouseButtonDown(MouseButton::Primary);
  if (edge < 0) h.game.input().mouseButtonUp(MouseButton::Primary);
  h.game.tick(kFrame);
}

// Walks one button through hover, press, hold, sliding off and release, comparing each step with
// the face taken before the pointer arrived.
TEST(ButtonLook, HoverBrightensPressDarkensAndShrinksLettingGoOrLeavingRestores) {
  Harness h;
  h.start("quit");
  const std::string name = "MenuButton_05";
  const Face rest = faceOf(h, name);
  const glm::vec2 on = screenPointOf(h, name), off{2.0f, 2.0f};

  mouseFrame(h, on);
  EXPECT_EQ(h.game.find(name)->get<MenuButton>()->look(), MenuButton::Look::Hover);
  const Face hover = faceOf(h, name);
  EXPECT_GT(brightness(hover.color), brightness(rest.color));
  // Hovering changes the colour alone; the scale belongs to the press.
  EXPECT_EQ(hover.scale, rest.scale);

  mouseFrame(h, on, +1);
  const Face press = faceOf(h, name);
  EXPECT_LT(brightness(press.color), brightness(rest.color));
  EXPECT_LT(press.scale.x, rest.scale.x);
  EXPECT_LT(press.scale.z, rest.scale.z);
  // No edge is sent, so the press look has to come from the button still being held.
  mouseFrame(h, on);
  EXPECT_EQ(h.game.find(name)->get<MenuButton>()->look(), MenuButton::Look::Press) << "while held";

  // Slid off while held: the press lets go of its look; released there, it is at rest.
  mouseFrame(h, off);
  EXPECT_EQ(faceOf(h, name).color, rest.color);
  mouseFrame(h, off, -1);
  EXPECT_EQ(faceOf(h, name).color, rest.color);
  EXPECT_EQ(faceOf(h, name).scale, rest.scale);
  // Other buttons never lit up.
  EXPECT_EQ(h.game.find("MenuButton_04")->get<MenuButton>()->look(), MenuButton::Look::Rest);
}

// The counterpart of sliding off: with the mouse still over the button, letting go leads back to
// hover, not to rest.
TEST(ButtonLook, ReleasedOverTheButtonItShowsHoverAgain) {
  Harness h;
  h.start("menu");
  const glm::vec2 on = screenPointOf(h, "MenuButton_03");
  mouseFrame(h, on);
  mouseFrame(h, on, +1);
  mouseFrame(h, on, -1);
  EXPECT_EQ(h.game.find("MenuButton_03")->get<MenuButton>()->look(), MenuButton::Look::Hover);
}

// A finger has no position before it touches, so the button goes straight to its press look
// without a hover. The neighbour shows that the touch lights one button and not the list.
TEST(ButtonLook, AFingerLightsOnlyTheButtonItPresses) {
  Harness h;
  h.start("levelselect");
  const glm::vec2 at = screenPointOf(h, "MenuButton_12");
  h.game.input().beginFrame();
  h.game.input().touchBegan(1, at);
  h.game.tick(kFrame);
  EXPECT_EQ(h.game.find("MenuButton_12")->get<MenuButton>()->look(), MenuButton::Look::Press);
  EXPECT_EQ(h.game.find("MenuButton_13")->get<MenuButton>()->look(), MenuButton::Look::Rest);
}

// Counts one-shots only, and by the notice's own constant, so a changed sound name needs no change
// here.
int lockedSounds(Harness& h) {
  const auto& events = h.audio().events;
  return static_cast<int>(std::count_if(events.begin(), events.end(), [](const RecordingAudio::Event& e) {
    return e.kind == "oneshot" && e.clip == LockedLevelNotice::kSound;
  }));
}

struct LockedCase {
  const char* scene;
  const char* cover;
};

// The test framework finds this by the type's namespace and uses it to name the case in its
// messages; otherwise it would print the raw bytes of the two pointers.
void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.cover << " in " << c.scene; }

class LockedLevel : public testing::TestWithParam<LockedCase> {};

TEST_P(LockedLevel, ATapShakesItsCoverAndSoundsAndLoadsNothing) {
  Harness h;
  h.start(GetParam().scene);
  Object* cover = h.game.find(GetParam().cover);
  ASSERT_NE(cover, nullptr);
  // The resting places are taken before the tap. The cover's local x is to change and return,
  // while its parent's position must stay the same throughout.
  const float restX = cover->localPosition().x;
  const glm::vec3 slot = cover->parent()->position();
  // The script's answer is empty when it went through; any text is its error and ends the test.
  ASSERT_EQ(h.play(std::string("tap ") + GetParam().cover), "");
  EXPECT_EQ(lockedSounds(h), 1);
  float widest = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    h.frames(1);
    // Keeps the widest swing over the frames, because a single look could catch the cover just as
    // it crosses its resting place.
    widest = std::max(widest, std::abs(cover->localPosition().x - restX));
  }
  EXPECT_GT(widest, 0.05f) << "the cover shook";
  h.frames(30);
  EXPECT_FLOAT_EQ(cover->localPosition().x, restX) << "and came to rest where it was";
  EXPECT_EQ(cover->parent()->position(), slot) << "the level's button never moved";
  EXPECT_EQ(h.game.activeSceneName(), GetParam().scene);
  // Still only the scene it started with. This adds to the check of the active scene, which could
  // not tell a reload of the same list from no load at all.
  EXPECT_EQ(h.visited.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lists, LockedLevel,
                         testing::Values(LockedCase{"levelselect", "LockCover_02"},
                                         LockedCase{"levelSelection-c#", "LockCover_11"}),
                         [](const testing::TestParamInfo<LockedCase>& c) {
                           // Test names may hold only letters, digits and underscores, so the
                           // scene names with a dash and a hash are replaced by words. The field
                           // is a C string, hence the std::string in the comparison: == on two
                           // pointers would compare addresses.
                           return std::string(c.param.scene == std::string("levelselect") ? "LevelSelection"
                                                                                          : "ConquestLevels");
                         });

TEST(LockedLevel, AnOpenLevelNeitherShakesNorSounds) {
  Harness h;
  h.start("levelselect");
  // The short wait gives a wrongly played sound time to reach the recording before it is counted.
  ASSERT_EQ(h.play("tap MenuButton_01\nwait 0.1"), "");
  EXPECT_EQ(lockedSounds(h), 0);
}

class RefusingOpener final : public AddressOpener {
 public:
  // Refuses every address, which brings out the failure message without depending on the machine's
  // browser.
  bool open(const std::string&) override { return false; }
};

GameConfig refusingOpener() {
  GameConfig config;
  // The config owns the opener and is handed to the harness by value, so each test gets its own.
  config.addressOpener = std::make_unique<RefusingOpener>();
  return config;
}

TEST(LinkFailure, ALinkThatCannotBeOpenedSaysSoOnTheScreenForAWhile) {
  Harness h(refusingOpener());
  h.start("menu");
  // A link that fails to open is not an error of the script: the tap itself succeeds, and the
  // failure shows only in the notice.
  ASSERT_EQ(h.play("tap MenuButton_02"), "");
  Object* notice = h.game.find("LinkNotice");
  ASSERT_NE(notice, nullptr);
  const auto* text = notice->get<TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Could not open docs/manual.html (no browser took it)");
  // The notice is placed in the world, so its position is projected to prove that it falls within
  // the height of the screen, 0 to 720.
  auto at = h.game.physics().worldToScreenPoint(notice->position());
  ASSERT_TRUE(at);
  EXPECT_GT(at->y, 0.0f);
  EXPECT_LT(at->y, 720.0f);
  h.frames(60 * 6);
  // Looked up again by name, since the pointer found earlier must not be used once the notice has
  // been removed.
  EXPECT_EQ(h.game.find("LinkNotice"), nullptr) << "gone after its seconds";
}

TEST(LinkFailure, ALinkThatOpensShowsNoLine) {
  Harness h;
  h.start("quit");
  ASSERT_EQ(h.play("tap MenuButton_04\nwait 0.1"), "");
  // Proves that the tap reached the link; without it, a missed tap would also leave no notice and
  // pass.
  EXPECT_EQ(h.opener().opened.size(), 1u);
  EXPECT_EQ(h.game.find("LinkNotice"), nullptr);
}

TEST(HowToPlay, TheMainMenusButtonOpensTheManual) {
  Harness h;
  h.start("menu");
  // The label is an object of its own, named after its button. Only part of its text is required,
  // so more words may stand around it.
  EXPECT_NE(h.game.find("MenuButton_02 label")->get<TextMesh>()->text.find("How to play"), std::string::npos);
  ASSERT_EQ(h.play("tap MenuButton_02"), "");
  ASSERT_EQ(h.opener().opened.size(), 1u);
  const std::string& opened = h.opener().opened.front();
  // Just the end of the address is compared, since what comes before it depends on where the
  // game's files lie.
  EXPECT_EQ(opened.substr(opened.size() - std::string("docs/manual.html").size()), "docs/manual.html");
}

// The title in a shipped file, read apart from the game.
std::string shippedTitle(int level) {
  // Levels 1 to 10 and levels 11 to 18 are kept in separate folders, though the level select lists
  // them as one series.
  const std::string folder = level <= 10 ? "/levels/" : "/maps/";
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + folder + "scene" + std::to_string(level) + ".json");
  // Both parse() and at() throw, so a missing file or a file without a title fails the test and
  // cannot pass as an empty title, which every label would contain.
  return nlohmann::json::parse(in).at("title").get<std::string>();
}

// The label with its line breaks read as spaces, as a player reads it.
std::string readLabel(Harness& h, const std::string& button) {
  Object* label = h.game.find(button + " label");
  // The text names the button and holds no title, so the caller's search fails with a readable
  // message instead of a null access.
  if (!label) return "(no label for " + button + ")";
  std::string text = label->get<TextMesh>()->text;
  // A title may be broken over two lines on its button, and would then not be found in the raw
  // text.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

TEST(LevelTitles, EveryShippedLevelButtonCarriesItsMapsTitle) {
  Harness h;
  h.start("levelselect");
  for (int level = 1; level <= 18; ++level) {
    char button[16];
    // The level select pads its names to two digits, so level 3 is MenuButton_03. The longest name
    // has 13 characters and fits the buffer with its closing zero.
    std::snprintf(button, sizeof button, "MenuButton_%02d", level);
    const std::string label = readLabel(h, button);
    // A search and not an equality, because the label carries the level's number beside the title.
    EXPECT_NE(label.find(shippedTitle(level)), std::string::npos) << button << " says " << label;
    EXPECT_NE(label.find("Level " + std::to_string(level)), std::string::npos) << label;
  }
  // This button has no number and lies outside the loop, so its title is checked by itself.
  EXPECT_NE(readLabel(h, "MULTIPLAYER").find("Mirror match"), std::string::npos);
}

TEST(LevelTitles, EveryConquestListEntryCarriesItsMapsTitle) {
  Harness h;
  h.start("levelSelection-c#");
  // The conquest list holds levels 11 to 18 only. Its buttons have another name than those of the
  // level select, while the expected titles come from the same files.
  for (int level = 11; level <= 18; ++level) {
    const std::string label = readLabel(h, "LevelButton_" + std::to_string(level));
    EXPECT_NE(label.find(shippedTitle(level)), std::string::npos) << label;
  }
}

}  // namespace
}  // namespace outposts::frontend_test
