#include "scenes/BattlePresentation.h"

#include "game/BattleGraph.h"
#include "game/GameSpeed.h"
#include "game/DrawLayers.h"
#include "game/MatchSeats.h"
#include "game/SceneNames.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/MapShelf.h"
#include "scenes/SceneList.h"

#include <string>

#include <glm/vec3.hpp>

#include "effects/ScanLineMover.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/LineGraph.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/ScreenAnchor.h"
#include "platform/ViewCover.h"
#include "results/ColumnLabelClearance.h"
#include "results/HudTopRow.h"
#include "results/ResultsPanelLayout.h"
#include "platform/TapTarget.h"
#include "results/hudManagaer.h"
#include "results/winPlane.h"
#include "results/xpBarScaler.h"

namespace outposts {

namespace {

// Layout, as on the 16:9 screen: the camera looks down from y = 10, x runs from -8.88 to 8.88
// and z from -5 to 5. Each part hangs from an anchor (ScreenAnchor) that holds it to its
// corner or to the centre of every other screen and scales it with the screen. Higher
// objects are nearer the camera: they are drawn over lower ones and a tap's ray meets them
// first.
//
// The HUD's origin is the top-right corner of the screen (the HUD moves it by screen shape);
// its buttons hang below-left of it. The pause page is centred on the screen, and so is the
// results panel.
const glm::vec2 kTopRight{1.0f, 1.0f};
const glm::vec2 kCentre{0.0f, 0.0f};
const glm::vec3 kHudStart{8.88f, 0.0f, 5.14f};
constexpr float kHudButtonHeight = 1.0f;
const glm::vec3 kPauseButtonPlace{-1.4f, kHudButtonHeight, -0.85f};
const glm::vec3 kSoundButtonPlace{-2.6f, kHudButtonHeight, -0.85f};
// The speed button keeps the bottom-left corner, where no text is and, on every map and
// screen, no base: as far in from the left edge as the pause button is from the right one,
// and nearer the bottom edge.
const glm::vec2 kBottomLeft{-1.0f, -1.0f};
const glm::vec3 kSpeedButtonPlace{-kHudStart.x + 1.4f, kHudButtonHeight, -4.43f};
const glm::vec3 kPauseHolderPlace{0.0f, -5.0f, 0.0f};  // hidden below ground until paused
constexpr float kPauseOverlayHeight = 3.5f;             // under the shown pause page (4)
const glm::vec3 kPauseButtonScale{3.0f, 1.0f, 1.1f};
// The pause page's title and buttons, about its centre (design units), kept inside the screen.
const glm::vec2 kPausePageMin{-1.5f, -3.95f}, kPausePageMax{1.5f, 2.6f};
constexpr float kPausePageMargin = 0.2f;

// The results panel's quad, its holder and its gold badge's frame are sized by its layout
// (ResultsPanelLayout); its parts hang in blocks under the holder, placed in design units
// from the panel's centre as on the 16:9 screen.
const glm::vec3 kButtonScale{3.4f, kPanelThickness, 1.2f};
constexpr float kButtonRow = -4.35f;
constexpr float kTitleSize = 0.8f;
constexpr float kLineSize = 0.42f;
constexpr float kLabelColumn = 1.2f;  // labels end here, values start at kValueColumn
constexpr float kValueColumn = 1.8f;
constexpr float kRankColumn = -6.0f;
constexpr float kBarRow = -3.15f;

const glm::vec3 kFlat{90.0f, 0.0f, 0.0f};  // text lies in the ground plane, read from above

// Each part draws in a layer of its own (game/DrawLayers.h), over the whole battle: the HUD,
// the pause veil over it, the pause page over that, and the results panel on top. Within a
// part, quads and their labels share the layer and are stacked by height.
Renderer& addQuad(Object& object, const std::string& texture, Color color = Color{}) {
  Renderer& look = object.add<Renderer>();
  look.mesh = "quad";
  look.material.name = texture;
  look.material.mainTexture = texture;
  look.material.color = color;
  return look;
}

// A box as thick as `thickness` world units once the object's world y scale is applied.
void addTapBox(Object& object, float worldYScale, float thickness = 0.1f) {
  object.add<BoxCollider>().size = {1.0f, thickness / worldYScale, 1.0f};
}

TextMesh& addText(Game& game, Object& parent, const std::string& name, glm::vec3 place, float size,
                  TextAnchor anchor, const std::string& text = "") {
  Object& o = game.createObject(name, &parent);
  o.setLocalPosition(place);
  o.setLocalEulerAngles(kFlat);
  TextMesh& mesh = o.add<TextMesh>();
  mesh.text = text;
  mesh.characterSize = size;
  mesh.anchor = anchor;
  mesh.alignment = anchor == TextAnchor::MiddleRight  ? TextAlignment::Right
                   : anchor == TextAnchor::MiddleLeft ? TextAlignment::Left
                                                      : TextAlignment::Center;
  return mesh;
}

// A labelled button of the HUD (world y scale 1).
Object& addHudButton(Game& game, Object& parent, const std::string& name, glm::vec3 place, glm::vec3 scale,
                     const std::string& texture, const std::string& label) {
  Object& button = game.createObject(name, &parent);
  button.setLocalPosition(place);
  button.setLocalScale(scale);
  addQuad(button, texture);
  addTapBox(button, scale.y);
  TapTarget& target = button.add<TapTarget>();
  if (!label.empty()) {
    TextMesh& text = addText(game, button, name + " label", {0.0f, 0.1f / scale.y, 0.0f}, 0.4f,
                             TextAnchor::MiddleCenter, label);
    text.object().setLocalScale({1.0f / scale.x, 1.0f, 1.0f / scale.z});
    text.color = Color{0.1f, 0.1f, 0.1f, 1.0f};
    target.label = &text.object();
  }
  return button;
}

Object& buildHud(Game& game) {
  Object& corner = addScreenAnchor(game, "HUDAnchor", kTopRight, kHudButtonSize);
  Object& centre = addScreenAnchor(game, "PauseAnchor", kCentre, kPauseButtonScale.z);
  ScreenAnchor& page = *centre.get<ScreenAnchor>();
  page.keepInside = true;
  page.keepMin = kPausePageMin;
  page.keepMax = kPausePageMax;
  page.margin = kPausePageMargin;

  Object& hud = game.createObject("HUD", &corner);
  hud.setPerScreen(true);  // placed by the screen's shape, paused by its own player
  hud.setActive(false);  // components wake once the whole tree is wired
  hud.setLocalPosition(kHudStart);

  addHudButton(game, hud, "pauseBtn", kPauseButtonPlace, glm::vec3(kHudButtonSize, 1.0f, kHudButtonSize),
               "ui/pause", "II");
  Object& sound = addHudButton(game, hud, "_sound", kSoundButtonPlace,
                               glm::vec3(kHudButtonSize, 1.0f, kHudButtonSize), "ui/sound_on", "");
  // The game's speed, shown on the button it is chosen with. A network match runs at the
  // speed of its lockstep, so it has none.
  Object& speedCorner = addScreenAnchor(game, "SpeedAnchor", kBottomLeft, kHudButtonSize);
  speedCorner.setPerScreen(true);
  Object& speed = addHudButton(game, speedCorner, "speedBtn", kSpeedButtonPlace,
                               glm::vec3(kHudButtonSize, 1.0f, kHudButtonSize), "ui/button", gameSpeedText(1));
  speed.get<Renderer>()->material.color = Color{0.92f, 0.82f, 0.55f, 1.0f};  // a warm light box, like no unit
  speed.add<GameSpeedCaption>().caption = speed.get<TapTarget>()->label;
  const bool networked = game.shared<MatchSeats>().networked;
  speed.setActive(!networked);

  Object& overlay = game.createObject("pausePlane");
  overlay.setPerScreen(true);  // sized by the screen
  overlay.setPosition({0.0f, kPauseOverlayHeight, 0.0f});
  overlay.setLocalScale({20.0f, 1.0f, 12.0f});
  addQuad(overlay, "ui/pause_overlay", Color{0.0f, 0.0f, 0.0f, 0.6f});
  overlay.add<ViewCover>();

  Object& holder = game.createObject("pauseHolder", &centre);
  holder.setLocalPosition(kPauseHolderPlace);
  addText(game, holder, "pauseTitle", {0.0f, 0.1f, 2.2f}, kTitleSize, TextAnchor::MiddleCenter, "Paused");
  addHudButton(game, holder, "_resume", {0.0f, 0.1f, 0.8f}, kPauseButtonScale, "ui/button", "Resume");
  Object& replay = addHudButton(game, holder, "_replay", {0.0f, 0.1f, -0.6f}, kPauseButtonScale, "ui/button", "Replay");
  replay.setActive(!networked);  // a match is not played again from within
  addHudButton(game, holder, "_menu", {0.0f, 0.1f, -2.0f}, kPauseButtonScale, "ui/button", "Menu");
  addHudButton(game, holder, "_back", {0.0f, 0.1f, -3.4f}, kPauseButtonScale, "ui/button", "Back");

  drawInLayer(hud, drawLayer::kHud);
  drawInLayer(overlay, drawLayer::kPauseVeil);
  drawInLayer(holder, drawLayer::kPausePage);

  hudManagaer& h = hud.add<hudManagaer>();
  h.soundButton = &sound;
  h.soundBtnTextures = {"ui/sound_on", "ui/sound_off"};
  h.pausePlane = &overlay;
  h.pauseHolder = &holder;
  hud.setActive(true);
  return sound;  // the leftmost button
}

// A labelled button of the results panel (its parent's world y scale is 0.001), `scale` its
// size in design units, `textSize` its label's.
Object& addLabelledButton(Game& game, Object& parent, const std::string& name, glm::vec3 position, glm::vec3 scale,
                          float textSize, const std::string& label) {
  Object& button = game.createObject(name, &parent);
  button.setLocalPosition(position);
  button.setLocalScale(scale);
  addQuad(button, "ui/button");
  addTapBox(button, kPanelThickness * scale.y);
  TextMesh& text = addText(game, button, name + " label", {0.0f, 100.0f / scale.y, 0.0f}, textSize,
                           TextAnchor::MiddleCenter, label);
  text.object().setLocalScale({1.0f / scale.x, 1.0f, 1.0f / scale.z});
  text.color = Color{0.1f, 0.1f, 0.1f, 1.0f};
  button.add<TapTarget>().label = &text.object();
  return button;
}

// A button of the panel's row of buttons.
Object& addPanelButton(Game& game, Object& holder, const std::string& name, float x, const std::string& label) {
  return addLabelledButton(game, holder, name, {x, 0.0f, kButtonRow}, kButtonScale, 0.5f, label);
}

// A button of the panel's replay row: `size` design units.
Object& addReplayButton(Game& game, Object& block, const std::string& name, glm::vec2 place, glm::vec2 size,
                        const std::string& label) {
  return addLabelledButton(game, block, name, {place.x, 0.0f, place.y}, {size.x, kPanelThickness, size.y}, 0.4f,
                           label);
}

// A statistic line: its label, right-aligned, and its value text, which is returned.
Object& addResultLine(Game& game, Object& holder, const std::string& name, const std::string& label, float z) {
  addText(game, holder, name + " label", {kLabelColumn, 100.0f, z}, kLineSize, TextAnchor::MiddleRight, label);
  return addText(game, holder, name, {kValueColumn, 100.0f, z}, kLineSize, TextAnchor::MiddleLeft, "0").object();
}

Prefab burstEffect() {
  return {"goldBurstFx", [](Object& root) {
            Object& ring = root.game().createObject("ring", &root);
            ring.setLocalPosition({0.0f, 0.2f, 0.0f});
            ring.setLocalScale({3.0f, 1.0f, 3.0f});
            Renderer& look = addQuad(ring, "fx/burst");
            look.mesh = "ring";
            look.sortingOrder = drawLayer::kResults;
            root.game().remove(root, 1.0f);
          }};
}

// The battle's graphs on the results panel, in design units about their block's centre:
// the legend of the sides on top, then the units and the bases of each side over the
// battle's time, each titled, with its top value at its right, and the battle's length under
// the time axis they share.
constexpr float kGraphWidth = 4.6f;
constexpr float kGraphHeight = 1.6f;
constexpr float kGraphLabelSize = 0.3f;

Object& addGraph(Game& game, Object& block, const std::string& name, const std::string& title, StoryMeasure measure,
                 float z) {
  const float left = -0.5f * kGraphWidth, right = 0.5f * kGraphWidth;
  const float top = z + 0.5f * kGraphHeight;
  addText(game, block, name + " title", {left, 100.0f, top + 0.2f}, kGraphLabelSize, TextAnchor::MiddleLeft, title);
  TextMesh& topValue =
      addText(game, block, name + " top", {right, 100.0f, top + 0.2f}, kGraphLabelSize, TextAnchor::MiddleRight, "");
  Object& graph = game.createObject(name, &block);
  graph.setLocalPosition({0.0f, 100.0f, z});
  graph.setLocalScale({kGraphWidth, 1.0f, kGraphHeight});
  addQuad(graph, "graph/" + name);
  BattleGraphView& view = graph.add<BattleGraphView>();
  view.picture = "graph/" + name;
  view.measure = measure;
  view.width = 640;
  view.height = 224;
  view.topLabel = &topValue.object();
  return graph;
}

void buildResultsGraphs(Game& game, Object& block) {
  const float left = -0.5f * kGraphWidth;
  Object& units = addGraph(game, block, "unitsGraph", "Units", StoryMeasure::Units, 1.05f);
  addGraph(game, block, "basesGraph", "Bases", StoryMeasure::Bases, -0.95f);
  BattleGraphView& view = *units.get<BattleGraphView>();
  const float legendX[] = {0.0f, left, left + 0.9f, left + 2.2f};
  for (int side = 1; side < 4; ++side) {
    TextMesh& entry = addText(game, block, std::string("graphLegend ") + storySideName(side),
                              {legendX[side], 100.0f, 2.6f}, 0.34f, TextAnchor::MiddleLeft, storySideName(side));
    entry.color = storySideColor(side);
    view.legend[static_cast<size_t>(side)] = &entry.object();
  }
  const float axis = -0.95f - 0.5f * kGraphHeight + LineGraph::kBottom * kGraphHeight;
  const float inset = LineGraph::kLeft * kGraphWidth;
  addText(game, block, "graphStart", {left + inset, 100.0f, axis - 0.35f}, kGraphLabelSize, TextAnchor::MiddleLeft,
          graphClockText(0.0f));
  view.endLabel = &addText(game, block, "graphEnd", {-left - inset, 100.0f, axis - 0.35f}, kGraphLabelSize,
                           TextAnchor::MiddleRight, "")
                       .object();
}

// A block of the results panel under its holder: its layout moves and scales the block.
Object& addBlock(Game& game, Object& holder, const std::string& name) { return game.createObject(name, &holder); }

void buildResultsPanel(Game& game, const std::string& sceneName) {
  // The panel's parent holds it centred on the screen; its layout sizes it and chooses the
  // wide or the tall arrangement (in its start, before the panel's).
  Object& frame = game.createObject("ResultsFrame");
  frame.setPerScreen(true);  // each peer of a match shows its own side's results, laid out for its screen
  ResultsPanelLayout& layout = frame.add<ResultsPanelLayout>();
  frame.add<ScreenAnchor>();

  Object& panel = game.createObject("winPlane", &frame);
  panel.setActive(false);
  panel.setPosition({-25.0f, 5.0f, 0.0f});
  // A plain picture: once faded in, the panel is opaque and hides the battle under it.
  addQuad(panel, "ui/results_backdrop", Color{0.13f, 0.17f, 0.22f, 0.0f});
  addTapBox(panel, kPanelThickness);  // keeps taps off the battle while the results show
  panel.add<AudioSource>();

  Object& line = game.createObject("scanLine", &panel);
  line.setLocalPosition({0.0f, 50.0f, -0.7f});
  line.setLocalScale({1.0f, 1.0f, 0.004f});
  addQuad(line, "ui/scanline", Color{0.6f, 1.0f, 0.8f, 0.5f});

  Object& holder = game.createObject("holder", &panel);
  holder.setLocalPosition({0.0f, -1000.0f, 0.0f});
  // A soft band that sweeps down the shown panel, under its texts and buttons: an object of
  // its own beside the blocks, which the layout leaves where it is (design units).
  Object& sweep = game.createObject("scanSweep", &holder);
  sweep.setLocalPosition({0.0f, 50.0f, ScanLineMover::kTop});
  sweep.setLocalScale({40.0f, 1.0f, 1.2f});
  addQuad(sweep, "fx/scanband", Color{0.6f, 1.0f, 0.8f, 0.16f});
  sweep.add<ScanLineMover>();
  Object& title = addBlock(game, holder, "titleBlock");
  Object& stats = addBlock(game, holder, "statsBlock");
  Object& rank = addBlock(game, holder, "rankBlock");
  Object& bar = addBlock(game, holder, "xpBlock");
  Object& row = addBlock(game, holder, "buttonsBlock");
  Object& graphs = addBlock(game, holder, "graphsBlock");
  Object& replayRow = addBlock(game, holder, "replayBlock");
  buildResultsGraphs(game, graphs);

  winPlane& results = panel.add<winPlane>();
  results.winLoseText =
      &addText(game, title, "winLoseText", {0.0f, 100.0f, 4.0f}, kTitleSize, TextAnchor::MiddleCenter).object();
  results.battleDuration = &addResultLine(game, stats, "battleDuration", "Battle time", 3.1f);
  results.unitDestroyedText = &addResultLine(game, stats, "unitDestroyedText", "Enemy units destroyed", 2.3f);
  results.unitLostText = &addResultLine(game, stats, "unitLostText", "Units lost", 1.6f);
  results.baseConqueredText = &addResultLine(game, stats, "baseConqueredText", "Bases captured", 0.9f);
  results.baseLostText = &addResultLine(game, stats, "baseLostText", "Bases lost", 0.2f);
  results.successfullRetreatText = &addResultLine(game, stats, "successfullRetreatText", "Successful retreats", -0.5f);
  results.moneyCollectedText = &addResultLine(game, stats, "moneyCollectedText", "Gold collected", -1.2f);
  results.experienceGainedText = &addResultLine(game, stats, "experienceGainedText", "Experience gained", -1.9f);

  Object& icon = game.createObject("rankIcon", &rank);
  icon.setLocalPosition({kRankColumn, 100.0f, 1.6f});
  icon.setLocalScale({2.2f, 1.0f, 2.2f});
  addQuad(icon, "rank/0");
  results.rankIcon = &icon;
  results.currentRankText =
      &addText(game, rank, "currentRankText", {kRankColumn, 100.0f, 0.0f}, kLineSize, TextAnchor::MiddleCenter).object();
  results.experienceIntText =
      &addText(game, rank, "experienceIntText", {kRankColumn, 100.0f, -0.7f}, kLineSize, TextAnchor::MiddleCenter)
           .object();

  // The gold badge is not under the holder: the reveal shows the holder with everything in
  // it, and the badge only appears when it is earned. It shrinks from the panel's own scale
  // to 0.2 by 0.4 of its frame, which the layout sizes to count 6 design units to its unit.
  Object& badgeFrame = game.createObject("goldBadgeFrame", &panel);
  Object& badge = game.createObject("goldBadge", &badgeFrame);
  badge.setLocalPosition({0.0f, 1000.0f, 0.0f});
  badge.setLocalScale({0.7f, 0.001f, 0.7f});
  addQuad(badge, "ui/gold_badge");
  results.goldBadge = &badge;

  // The experience bar runs along its track's z axis, turned to run left to right.
  Object& track = game.createObject("xpTrack", &bar);
  track.setLocalPosition({0.0f, 100.0f, kBarRow});
  track.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  Object& trackLook = game.createObject("xpTrackBack", &track);
  trackLook.setLocalScale({0.3f, 1.0f, 10.0f});
  addQuad(trackLook, "ui/xp_track", Color{0.2f, 0.2f, 0.2f, 1.0f});
  Object& arrow = game.createObject("xpArrow", &track);
  arrow.setLocalPosition({-0.35f, 200.0f, -4.3f});
  arrow.setLocalScale({0.35f, 1.0f, 0.35f});
  addQuad(arrow, "ui/arrow");
  Object& xp = game.createObject("xpBar", &track);
  xp.setLocalPosition({0.0f, 100.0f, -4.3f});
  xp.setLocalScale({0.22f, 1.0f, 0.0f});
  addQuad(xp, "ui/xp_bar", Color{0.95f, 0.8f, 0.2f, 1.0f});
  xp.setActive(false);  // its start, at the reveal, reads the experience just saved
  xpBarScaler& scaler = xp.add<xpBarScaler>();
  scaler.arrowObject = &arrow;
  results.xpBar = &xp;

  Object& back = addPanelButton(game, row, "__backToMenu", -6.145f, "Back");
  results.reloadButton = &addPanelButton(game, row, "__reloadLevel", 0.0f, "Replay");
  results.nextButton = &addPanelButton(game, row, "__nextLevel", 6.145f, "Next");
  // Under the rank, clear of the statistics' labels and the experience bar.
  results.watchButton = &addReplayButton(game, replayRow, "__watchReplay", {-6.85f, -1.9f}, {2.7f, 1.0f}, "Watch replay");
  results.keepButton = &addReplayButton(game, replayRow, "__keepReplay", {-4.55f, -1.9f}, {1.6f, 1.0f}, "Keep");

  results.scanLine = &line;
  results.holder = &holder;
  results.tapOpen = "sfx/tap";
  results.boomFx = "sfx/boom";
  results.rankTextures = {"rank/0", "rank/1", "rank/2", "rank/3", "rank/4", "rank/5"};
  results.particleFx = burstEffect();
  results.savesResults = sceneName != scene::kMultiplayerDemo;
  const ShelfEntry* file = game.shared<MapShelf>().find(sceneName);
  results.playersOwnMap = file && file->playersOwn;

  drawInLayer(frame, drawLayer::kResults);

  layout.panel = &panel;
  layout.holder = &holder;
  layout.badgeFrame = &badgeFrame;
  layout.badge = &badge;
  layout.blocks = {&title, &stats, &rank, &bar, &row, &graphs, &replayRow};
  layout.buttons = {&back, results.reloadButton.get(), results.nextButton.get()};
  panel.setActive(true);
}

}  // namespace

void addBattlePresentation(Game& game, const std::string& sceneName, Object* topRow, Object* otherTexts) {
  Object& leftmost = buildHud(game);
  if (topRow) topRow->add<HudTopRow>().leftmostButton = &leftmost;
  // After the HUD and the top row: it reads where they are once they have been placed.
  Object& clearance = game.createObject("ColumnLabelClearance");
  clearance.setPerScreen(true);
  ColumnLabelClearance& labels = clearance.add<ColumnLabelClearance>();
  labels.huds.emplace_back(leftmost.parent());
  if (Object* speed = game.find("SpeedAnchor")) labels.huds.emplace_back(speed);
  for (Object* texts : {topRow, otherTexts})
    if (texts) labels.textRows.emplace_back(texts);
  buildResultsPanel(game, sceneName);
  // The fade that the HUD's and the panel's scene changes ask for, over the whole screen.
  addLoadingPlane(game).add<ViewCover>();
}

}  // namespace outposts
