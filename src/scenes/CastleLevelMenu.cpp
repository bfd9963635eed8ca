#include "scenes/CastleLevelMenu.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "castle/DESTROY.h"
#include "castle/Manager.h"
#include "frontend/levelmenu.h"
#include "game/BattleGraph.h"
#include "platform/Game.h"
#include "platform/LineGraph.h"
#include "platform/PrefStore.h"
#include "platform/UI.h"
#include "scenes/InterfaceBuild.h"
#include "scenes/MenuVeil.h"

namespace outposts {

namespace {

using namespace interfacebuild;

constexpr float kMargin = 12.0f;           // points kept free at the screen's edges
constexpr float kButtonHeight = 52.0f;     // points
constexpr float kButtonsBottom = 24.0f;    // points from a panel's bottom edge to its buttons
constexpr int kEndButtonSlots = 4;         // one more than the most buttons: room for another
// The end panels' graphs: the legend row, two titled plots, the time row under them; points.
constexpr float kPlot = 76.0f;
constexpr float kGraphsHeight = 18.0f + 2.0f * (16.0f + kPlot) + 16.0f;

using Choice = void (levelmenu::*)();

std::function<void()> onLevelMenu(Game& g, Choice choice) {
  return [&g, choice] {
    if (Object* o = g.find("Level menu"))
      if (levelmenu* menu = o->get<levelmenu>()) (menu->*choice)();
  };
}

// A panel at the screen's centre, `size` points, no larger than the screen less its margins.
Object& card(Game& g, const std::string& name, Object* parent, glm::vec2 size, int layer) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  const float w = std::min(size.x * s, screenPoints(g).x - 2.0f * kMargin);
  const float h = std::min(size.y * s, screenPoints(g).y - 2.0f * kMargin);
  Object& o = panel(g, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {w, h}, Color{0.08f, 0.08f, 0.1f, 0.96f});
  o.get<UIImage>()->layer = layer;
  return o;
}

UIText& text(Game& g, const std::string& name, Object& parent, float x0, float x1, float top, float height,
             std::string words, int size, TextAnchor alignment) {
  UIText& t = inRow<UIText>(g, name, &parent, x0, x1, top, height);
  t.text = std::move(words);
  t.fontSize = size;
  t.color = kLightText;
  t.alignment = alignment;
  t.raycastTarget = false;
  return t;
}

struct Button {
  std::string name, caption;
  Choice choice;
};

// A row of buttons along the panel's bottom edge, each in one of `slots` equal places,
// from the left.
void buttonRow(Game& g, Object& parent, const std::vector<Button>& buttons, int slots) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  const float panelHeight = parent.get<UIImage>()->sizeDelta.y;
  const float top = panelHeight - (kButtonsBottom + kButtonHeight) * s;
  const float used = static_cast<float>(buttons.size()) / static_cast<float>(slots);
  const float width = 0.92f / static_cast<float>(slots);
  const float x = 0.5f - 0.46f * used;  // the row centred in the panel
  for (size_t i = 0; i < buttons.size(); ++i) {
    const float x0 = x + width * static_cast<float>(i);
    UIButton& b = inRow<UIButton>(g, buttons[i].name, &parent, x0, x0 + width, top, kButtonHeight * s, 10.0f * s);
    b.addListener(onLevelMenu(g, buttons[i].choice));
    dressButton(g, b.object(), buttons[i].caption, 18);
  }
}

// One graph of the battle's story in the graph area: its title and top value on a row,
// the picture under them; returns its view.
BattleGraphView& endGraph(Game& g, const std::string& name, Object& area, const std::string& title,
                          StoryMeasure measure, float top) {
  constexpr float kTitleRow = 16.0f;
  text(g, name + " title", area, 0.0f, 0.7f, top, kTitleRow, title, 13, TextAnchor::MiddleLeft);
  UIText& topValue = text(g, name + " top", area, 0.7f, 1.0f, top, kTitleRow, "", 13, TextAnchor::MiddleRight);
  UIImage& picture = inRow<UIImage>(g, name, &area, 0.0f, 1.0f, top + kTitleRow, kPlot);
  picture.sprite = "graph/" + name;
  picture.raycastTarget = false;
  BattleGraphView& view = picture.object().add<BattleGraphView>();
  view.picture = picture.sprite;
  view.measure = measure;
  view.width = 576;
  view.height = 160;
  view.topLabel = &topValue.object();
  return view;
}

// The battle's story beside its figures: the sides' names in their colours, both castles'
// strength and both sides' units over the battle's time, and the time it lasted.
void buildEndGraphs(Game& g, const std::string& panel, Object& area) {
  const std::string name = panel == "Victory panel" ? "victoryGraph" : "defeatGraph";
  BattleGraphView& strength = endGraph(g, name + " strength", area, "Castle strength", StoryMeasure::Strength, 18.0f);
  endGraph(g, name + " units", area, "Units", StoryMeasure::Units, 18.0f + 16.0f + kPlot);
  for (int side = 1; side <= 2; ++side) {
    const float x0 = 0.3f * static_cast<float>(side - 1);
    UIText& entry = text(g, name + " legend " + storySideName(side), area, x0, x0 + 0.3f, 0.0f, 18.0f,
                         storySideName(side), 14, TextAnchor::MiddleLeft);
    entry.color = storySideColor(side);
    strength.legend[static_cast<size_t>(side)] = &entry.object();
  }
  text(g, name + " start", area, 0.0f, 0.5f, kGraphsHeight - 16.0f, 16.0f, graphClockText(0.0f), 12, TextAnchor::MiddleLeft);
  strength.roundUp = false;  // as the figures give the time
  strength.endLabel = &text(g, name + " end", area, 0.5f, 1.0f, kGraphsHeight - 16.0f, 16.0f, "", 12, TextAnchor::MiddleRight).object();
}

// Under the figures: the battle's replay watched in the replay view, or kept for good (the
// button then says so).
void buildReplayButtons(Game& g, const std::string& panel, Object& end, float top) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  UIButton& watch = inRow<UIButton>(g, panel + " watch replay button", &end, 0.06f, 0.3f, top, 40.0f * s, 8.0f * s);
  watch.addListener([&g] { g.replays().watchLastBattle(); });
  dressButton(g, watch.object(), "Watch replay", 16);
  UIButton& keep = inRow<UIButton>(g, panel + " keep button", &end, 0.3f, 0.46f, top, 40.0f * s, 8.0f * s);
  dressButton(g, keep.object(), "Keep", 16);
  UIText* caption = nullptr;
  for (Object* child : keep.object().children())
    if (UIText* text = child->get<UIText>()) caption = text;
  keep.addListener([&g, &keep, caption] {
    if (!keep.interactable) return;
    g.replays().keepLastBattle();
    keep.interactable = false;  // kept once is kept for good
    if (caption) caption->text = "Kept";
  });
}

void buildEndPanel(Game& g, const std::string& name, bool won, bool hasNext) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  // The veil over the battle, then the card on it.
  Object& veil = fullPanel(g, name, nullptr, Color{0.02f, 0.02f, 0.04f, 0.6f});
  veil.get<UIImage>()->layer = kEndLayer;
  Object& end = card(g, name + " card", &veil, {680.0f, 440.0f}, kEndLayer);
  text(g, name + " title", end, 0.0f, 1.0f, 18.0f * s, 64.0f * s, won ? "Victory!" : "Defeat", 40,
       TextAnchor::MiddleCenter);
  const float figuresTop = 100.0f * s, figuresHeight = 170.0f * s;
  text(g, name + " figure names", end, 0.06f, 0.34f, figuresTop, figuresHeight, Manager::kFigureNames, 20,
       TextAnchor::UpperLeft);
  text(g, "Battle figures", end, 0.34f, 0.5f, figuresTop, figuresHeight, "", 20, TextAnchor::UpperRight);
  UIRect& graph = inRow<UIRect>(g, name + " graph area", &end, 0.54f, 0.94f, figuresTop, kGraphsHeight * s);
  graph.raycastTarget = false;
  buildEndGraphs(g, name, graph.object());
  buildReplayButtons(g, name, end, figuresTop + figuresHeight + 10.0f * s);
  std::vector<Button> buttons{{name + " retry button", "Retry", &levelmenu::replay}};
  if (won && hasNext) buttons.push_back({name + " next button", "Next level", &levelmenu::nextlevel});
  buttons.push_back({name + " menu button", "Main menu", &levelmenu::home});
  buttonRow(g, end, buttons, kEndButtonSlots);
}

Object& buildPauseMenu(Game& g, bool nextOpen) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  std::vector<Button> buttons{{"Pause continue button", "Continue", &levelmenu::gameContinue},
                              {"Pause retry button", "Retry", &levelmenu::replay}};
  if (nextOpen) buttons.push_back({"Pause next button", "Next level", &levelmenu::nextlevel});
  buttons.push_back({"Pause menu button", "Main menu", &levelmenu::home});
  constexpr float kTop = 96.0f, kStep = kButtonHeight + 14.0f;
  const float height = kTop + kStep * static_cast<float>(buttons.size()) + kButtonsBottom;
  Object& veil = fullPanel(g, "Pause menu veil", nullptr, kMenuVeilColor);
  veil.get<UIImage>()->layer = kMenuLayer;
  // At its full size: the interface layout fits it to the screen (CastleMenuLayout.h).
  Object& pause = panel(g, "Pause menu", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, height},
                        Color{0.08f, 0.08f, 0.1f, 0.96f});
  pause.get<UIImage>()->layer = kMenuLayer;
  pause.add<Timestop>();  // the game stands still while the menu shows
  veil.add<MenuVeil>().menu = ObjectRef(&pause);  // and nothing reaches it past the menu
  text(g, "Pause menu title", pause, 0.0f, 1.0f, 18.0f * s, 56.0f * s, "Paused", 32, TextAnchor::MiddleCenter);
  float top = kTop * s;
  for (const Button& b : buttons) {
    UIButton& button = inRow<UIButton>(g, b.name, &pause, 0.15f, 0.85f, top, kButtonHeight * s);
    button.addListener(onLevelMenu(g, b.choice));
    dressButton(g, button.object(), b.caption, 20);
    top += kStep * s;
  }
  pause.setActive(false);
  return pause;
}

}  // namespace

std::string nextLevelScene(Game& g, const std::string& levelScene) {
  const int n = Manager::savedLevelNumber(levelScene);
  if (n <= 0) return "";
  const int index = g.scenes().indexOf(levelScene);
  const SceneDefinition* next = index < 0 ? nullptr : g.scenes().at(index + 1);
  const std::string wanted = "scene" + std::to_string(n + 1);
  // The last level's next scene is a conquest battle: no level of this ladder.
  const bool aLevel = Manager::savedLevelNumber(wanted) == n + 1;
  return aLevel && next && next->name == wanted ? wanted : "";
}

void buildLevelMenu(Game& g, Object& gamePanel, const std::string& levelScene) {
  const std::string next = nextLevelScene(g, levelScene);
  // The next level is open once this one is won (the level selection's rule).
  const int n = Manager::savedLevelNumber(levelScene);
  const bool nextOpen = !next.empty() && g.prefs().getInt("SavedLevel" + std::to_string(n)) == 1;
  Object& pause = buildPauseMenu(g, nextOpen);
  levelmenu& menu = g.createObject("Level menu").add<levelmenu>();
  menu.pausemenu = ObjectRef(&pause);
  button(g, "Pause button", &gamePanel, "Pause", {0.0f, 1.0f}, {60.0f, -200.0f}, {100.0f, 36.0f},
         onLevelMenu(g, &levelmenu::pause));
  buildEndPanel(g, "Game over panel", false, false);
  buildEndPanel(g, "Victory panel", true, !next.empty());
}

}  // namespace outposts
