// The front end on screens of every shape: the level grid reflows (six columns at 16:9,
// fewer on narrower screens, scrolling when it must), and on every front-end scene each
// button that shows lies inside the screen, clear of the others and at least a finger wide,
// each text inside the screen; a button scrolled away comes back by the wheel, and a
// screen that changes while a scene shows lays it out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "frontend/ScrollRows.h"
#include "frontend/TextFit.h"
#include "frontend/ViewFrame.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  float density;
};

const ScreenCase kScreens[] = {
    {"1280x720", 1280, 720, 1.0f}, {"1920x1080", 1920, 1080, 1.0f}, {"800x600", 800, 600, 1.0f},
    {"1024x768", 1024, 768, 1.0f}, {"2560x1080", 2560, 1080, 1.0f}, {"720x1280", 720, 1280, 1.0f},
    {"1080x2340x3", 1080, 2340, 3.0f},
};

void PrintTo(const ScreenCase& s, std::ostream* out) { *out << s.name; }

void useScreen(Harness& h, const ScreenCase& s) {
  h.game.screen().width = s.width;
  h.game.screen().height = s.height;
  h.game.screen().dpiScale = s.density;
}

// A rectangle of the screen in pixels.
struct Box {
  float x0, y0, x1, y1;
  bool inside(const Screen& s, float slack = 0.5f) const {
    return x0 >= -slack && y0 >= -slack && x1 <= static_cast<float>(s.width) + slack &&
           y1 <= static_cast<float>(s.height) + slack;
  }
  bool overlaps(const Box& o, float slack = 0.5f) const {
    return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
  }
};

Box boxOnScreen(Game& game, glm::vec3 centre, glm::vec2 half) {
  const auto a = game.physics().worldToScreenPoint(centre - glm::vec3(half.x, 0.0f, half.y));
  const auto b = game.physics().worldToScreenPoint(centre + glm::vec3(half.x, 0.0f, half.y));
  if (!a || !b) return {-1e9f, -1e9f, 1e9f, 1e9f};
  return {std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x), std::max(a->y, b->y)};
}

Box colliderBox(Game& game, const BoxCollider& c) {
  const glm::vec3 half = 0.5f * c.size * glm::abs(c.object().lossyScale());
  return boxOnScreen(game, c.worldCenter(), {half.x, half.z});
}

// A flat text's box by the same estimate of the font the layout fits texts with.
Box textBox(Game& game, const Object& o, const TextMesh& t) {
  const glm::vec3 scale = glm::abs(o.lossyScale());
  const float lines = static_cast<float>(std::count(t.text.begin(), t.text.end(), '\n') + 1);
  const float half = 0.5f * textWidth(t.text, t.characterSize) * scale.x;
  return boxOnScreen(game, o.position(), {half, 0.5f * lines * t.characterSize * scale.z});
}

bool isCover(const Object& o) { return o.name().rfind("LockCover_", 0) == 0; }

// Every button that shows: inside the screen, a finger high and wide, clear of the others
// (a lock cover stands on its own level's button by design); every text inside the screen.
void expectLaidOut(Harness& h) {
  Game& game = h.game;
  const ViewFrame frame = viewFrameOf(game);
  const float finger = frame.touchTarget() / frame.unitsPerPixel;
  std::vector<std::pair<const BoxCollider*, Box>> buttons;
  for (const auto& object : game.objects()) {
    if (object->isRemoved() || !object->activeInHierarchy()) continue;
    if (const auto* collider = object->get<BoxCollider>()) {
      const Box box = colliderBox(game, *collider);
      EXPECT_TRUE(box.inside(game.screen())) << object->name() << " leaves the screen";
      EXPECT_GE(std::min(box.x1 - box.x0, box.y1 - box.y0), finger - 0.5f) << object->name() << " is under a finger";
      buttons.emplace_back(collider, box);
    }
    if (const auto* text = object->get<TextMesh>(); text && !text->text.empty()) {
      EXPECT_TRUE(textBox(game, *object, *text).inside(game.screen())) << object->name() << ": " << text->text;
    }
  }
  // The loading plane, once it fades in, covers the whole screen.
  if (Object* plane = game.find("LoadingPlane")) {
    const glm::vec3 size = glm::abs(plane->lossyScale());
    EXPECT_GE(size.x, frame.width());
    EXPECT_GE(size.z, frame.height());
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const Object& a = buttons[i].first->object();
      const Object& b = buttons[j].first->object();
      if ((isCover(a) || isCover(b)) && a.parent() == b.parent()) continue;
      EXPECT_FALSE(buttons[i].second.overlaps(buttons[j].second)) << a.name() << " covers " << b.name();
    }
}

const char* kScenes[] = {"splash", "menu", "quit", "levelselect", "levelselect2", "menu-c#", "levelSelection-c#"};

class EveryScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(EveryScreen, EveryFrontEndSceneKeepsItsButtonsAndTextsInsideAndApart) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    Harness h;
    useScreen(h, GetParam());
    h.start(scene);
    expectLaidOut(h);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& c) { return std::string(c.param.name); });

struct GridCase {
  ScreenCase screen;
  int columns, rows;
  bool scrolls;
};

void PrintTo(const GridCase& c, std::ostream* out) {
  *out << c.screen.name << ": " << c.columns << " columns, " << c.rows << " rows" << (c.scrolls ? ", scrolling" : "");
}

class LevelGrid : public testing::TestWithParam<GridCase> {};

TEST_P(LevelGrid, ReflowsByScreenShapeAndEveryLevelIsReachable) {
  const GridCase& c = GetParam();
  Harness h;
  useScreen(h, c.screen);
  h.start("levelselect");
  Object* list = h.game.find("LevelList");
  ASSERT_NE(list, nullptr);
  ScrollRows& rows = *list->get<ScrollRows>();
  EXPECT_EQ(rows.flow.columns, c.columns);
  EXPECT_EQ(rows.flow.rows, c.rows);
  EXPECT_EQ(rows.flow.scrolls(), c.scrolls);
  // Every level comes on screen by turning the wheel towards the player, and lies inside it.
  for (int level = 1; level <= 18; ++level) {
    char name[16];
    std::snprintf(name, sizeof name, "MenuButton_%02d", level);
    SCOPED_TRACE(name);
    for (int turn = 0; turn < 10 && !h.game.find(name); ++turn) {
      h.game.input().beginFrame();
      h.game.input().wheel(-1.0f);
      h.game.tick(kFrame);
    }
    Object* button = h.game.find(name);
    ASSERT_NE(button, nullptr) << "never scrolled on screen";
    EXPECT_TRUE(colliderBox(h.game, *button->get<BoxCollider>()).inside(h.game.screen()));
    expectLaidOut(h);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LevelGrid,
    testing::Values(GridCase{kScreens[0], 6, 3, false}, GridCase{kScreens[1], 6, 3, false},
                    GridCase{kScreens[2], 6, 3, false}, GridCase{kScreens[3], 6, 3, false},
                    GridCase{kScreens[4], 6, 3, false}, GridCase{kScreens[5], 2, 9, true},
                    GridCase{kScreens[6], 2, 9, true}),
    [](const testing::TestParamInfo<GridCase>& c) { return std::string(c.param.screen.name); });

TEST(FrontEndLayout, AScreenTurnedWhileTheSceneShowsLaysItOutAgain) {
  Harness h;
  h.start("levelselect");
  ScrollRows& rows = *h.game.find("LevelList")->get<ScrollRows>();
  EXPECT_EQ(rows.flow.columns, 6);
  useScreen(h, kScreens[5]);
  h.frames(1);
  EXPECT_EQ(rows.flow.columns, 2);
  expectLaidOut(h);
  useScreen(h, kScreens[0]);
  h.frames(1);
  EXPECT_EQ(rows.flow.columns, 6);
  expectLaidOut(h);
}

TEST(FrontEndLayout, ADragOnTheListScrollsItAndLoadsNoLevel) {
  Harness h;
  useScreen(h, kScreens[5]);
  h.start("levelselect");
  ScrollRows& rows = *h.game.find("LevelList")->get<ScrollRows>();
  ASSERT_TRUE(rows.flow.scrolls());
  const auto from = h.game.physics().worldToScreenPoint(h.game.find("MenuButton_01")->position());
  ASSERT_TRUE(from);
  // Up the screen by two rows' height: the later rows come.
  const float rowPixels = rows.flow.pitch.y / viewFrameOf(h.game).unitsPerPixel;
  ASSERT_EQ(h.play("drag " + std::to_string(from->x) + " " + std::to_string(from->y) + " " +
                   std::to_string(from->x) + " " + std::to_string(from->y + 2.2f * rowPixels) + " 0.3\nwait 1"),
            "");
  EXPECT_EQ(rows.firstRow, 2);
  EXPECT_EQ(h.game.activeSceneName(), "levelselect") << "the drag began on level 1 and is no tap";
}

}  // namespace
}  // namespace outposts::frontend_test
