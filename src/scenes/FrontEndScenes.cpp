#include "scenes/FrontEndScenes.h"

#include "battle/gameManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frontend/BACKTOMENU.h"
#include "frontend/FrontEndConfig.h"
#include "frontend/FrontEndLayout.h"
#include "frontend/LinkBook.h"
#include "frontend/LockLevel.h"
#include "frontend/LockedLevelNotice.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuLevelLock.h"
#include "frontend/PlayWithFriends.h"
#include "frontend/ScrollRows.h"
#include "frontend/SplashScreen.h"
#include "frontend/backToButton.h"
#include "frontend/levelselectmanager.h"
#include "frontend/menuManager.h"
#include "frontend/musicPlayer.h"
#include "frontend/nowLoading.h"
#include "frontend/quitmenu.h"
#include "frontend/sceneSelection.h"
#include "game/ColourVision.h"
#include "game/SceneNames.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/TapTarget.h"
#include "scenes/MapShelf.h"
#include "scenes/MenuLayout.h"
#include "scenes/SceneList.h"
#include "scenes/TextWrap.h"

namespace outposts {

namespace {

constexpr float kTextHeight = 0.1f;  // texts float just over the buttons

Object& addText(Game& game, const std::string& name, const std::string& text, glm::vec3 position, float size,
                Object* parent = nullptr) {
  Object& object = game.createObject(name, parent);
  if (parent) {
    object.setLocalPosition(position);
    object.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  } else {
    object.setPosition(position);
    object.setEulerAngles({90.0f, 0.0f, 0.0f});  // lying flat, read from above
  }
  auto& mesh = object.add<TextMesh>();
  mesh.text = text;
  mesh.characterSize = size;
  mesh.anchor = TextAnchor::MiddleCenter;
  mesh.alignment = TextAlignment::Center;
  return object;
}

void addTitle(Game& game, MenuPlan& plan, const std::string& title, const std::string& subtitle = "") {
  plan.title = {&addText(game, "Title", title, {0.0f, kTextHeight, 4.1f}, 0.8f), title, 0.8f};
  if (!subtitle.empty())
    plan.subtitle = {&addText(game, "Subtitle", subtitle, {0.0f, kTextHeight, 3.3f}, 0.35f), subtitle, 0.35f};
}

void addHint(Game& game, MenuPlan& plan, const std::string& hint) {
  plan.hint = {&addText(game, "Hint", hint, {0.0f, kTextHeight, -4.5f}, 0.3f), hint, 0.3f};
}

void addBackground(Game& game, MenuPlan& plan) {
  Object& back = game.createObject("Background");
  back.setPosition({0.0f, -1.0f, 0.0f});
  back.setLocalScale({18.0f, 1.0f, 10.2f});
  auto& look = back.add<Renderer>();
  look.material.mainTexture = "ui/panel";
  look.material.color = Color::fromBytes(28, 40, 58);
  look.sortingOrder = -10;
  plan.background = &back;
}

}  // namespace

// Brought over everything and faded in by a loader; waits under the background.
Object& addLoadingPlane(Game& game) {
  Object& plane = game.createObject("LoadingPlane");
  plane.setPerScreen(true);  // fades for this screen's own scene change
  plane.setLocalScale({20.0f, 1.0f, 12.0f});
  auto& look = plane.add<Renderer>();
  look.material.color = Color{0.0f, 0.0f, 0.0f, 0.0f};
  look.sortingOrder = 100;
  plane.add<nowLoading>();
  plane.setPosition(nowLoading::kWaitingPosition);
  return plane;
}

namespace {

void addCamera(Game& game) {
  Object& camera = addTopDownCamera(game);
  camera.get<Camera>()->background = Color::fromBytes(18, 26, 38);
}

// A button of w × h world units centred at (x, z), named `name`, with a flat label: both in
// a slot (MenuLayout.h) that stands at (x, z), under `parent` when there is one (which stands
// at the origin, unturned and unscaled). The label's letters shrink until its lines fit.
Object& addButton(Game& game, const std::string& name, const std::string& label, float x, float z, float w,
                  float h, float textSize = 0.4f, Object* parent = nullptr) {
  Object& slot = game.createObject(name + " slot", parent);
  slot.setLocalPosition({x, 0.0f, z});
  Object& button = game.createObject(name, &slot);
  button.setLocalScale(kButtonRestScale);
  const glm::vec3 inner{w / kButtonRestScale.x, 1.0f, h / kButtonRestScale.z};
  button.add<BoxCollider>().size = inner;
  Object& face = game.createObject("Face", &button);
  face.setLocalScale(inner);
  auto& look = face.add<Renderer>();
  look.material.mainTexture = "ui/button";
  look.material.color = Color::fromBytes(70, 120, 180);
  button.add<MenuButton>().face = &face;
  button.add<TapTarget>().label = &addText(game, name + " label", label, {0.0f, kTextHeight, 0.0f},
                                           fittedSize(label, textSize, 0.92f * w, 0.9f * h), &slot);
  return button;
}

// The main menu's colour-vision button, "MenuButton_Colours": its label says the stored
// choice and is sized for the longest of them, so every choice fits when a tap changes it.
Object& addColoursButton(Game& game, float x, float z, float w, float h) {
  std::string longest;
  for (int v = 0; v < kColourVisions; ++v) {
    const std::string caption = colourVisionCaption(static_cast<ColourVision>(v));
    if (caption.size() > longest.size()) longest = caption;
  }
  Object& button = addButton(game, kColoursButton, longest, x, z, w, h, 0.4f);
  if (Object* label = button.get<TapTarget>()->label.get())
    label->get<TextMesh>()->text = colourVisionCaption(storedColourVision(game.prefs()));
  return button;
}

// The slot of a button made by addButton.
ObjectRef slotOf(Object& button) { return button.parent(); }

// A cover over a level button, in its slot: it stands nearer the camera and takes the taps.
Object& addLockCover(Game& game, int level, Object& button, float w, float h) {
  char name[24];
  std::snprintf(name, sizeof name, "LockCover_%02d", level);
  Object& cover = game.createObject(name, button.parent());
  cover.setLocalPosition({0.0f, kLockCoverHeight, 0.0f});
  cover.add<BoxCollider>().size = {w + 0.1f, 0.02f, h + 0.1f};
  // An opaque plate hides the button and its label behind it; the lock and the words sit on it.
  Object& plate = game.createObject("Plate", &cover);
  plate.setLocalScale({w + 0.1f, 1.0f, h + 0.1f});
  plate.add<Renderer>().material.color = Color::fromBytes(52, 54, 62);
  Object& icon = game.createObject("Lock", &cover);
  icon.setLocalPosition({0.0f, 0.05f, 0.3f});
  icon.setLocalScale({0.55f, 1.0f, 0.55f});
  auto& lockLook = icon.add<Renderer>();
  lockLook.material.mainTexture = "ui/lock";
  lockLook.sortingOrder = 5;
  const std::string words = "Locked: win level " + std::to_string(level - 1);
  cover.add<TapTarget>().label =
      &addText(game, "Label", words, {0.0f, kTextHeight, -0.35f}, fittedSize(words, 0.22f, 0.92f * w, 0.4f), &cover);
  return cover;
}

// The lock covers of a level list: a cover over the button of every level that the lock
// rule holds closed (MenuLevelLock::locksLevel), and the MenuLevelLock that opens them. The
// level selection and the conquest level list both build their locks here.
Object& addLevelLocks(Game& game, const std::vector<std::pair<int, Object*>>& levelButtons, float w, float h) {
  Object& locks = game.createObject("LevelLocks");
  MenuLevelLock& lock = locks.add<MenuLevelLock>();
  locks.add<AudioSource>();
  locks.add<LockedLevelNotice>();
  for (const auto& [level, button] : levelButtons) {
    if (!MenuLevelLock::locksLevel(level)) continue;
    lock.coverOf(level) = &addLockCover(game, level, *button, w, h);
  }
  return locks;
}

// The arrows of the plan's scrolling list, and the list's ScrollRows on an object of its own
// (made before the menu, so that it scrolls before the menu picks the tap).
ScrollRows& addScrollList(Game& game, MenuPlan& plan, const std::string& name, const std::string& what) {
  ScrollRows& rows = game.createObject(name).add<ScrollRows>();
  plan.scrollUp = slotOf(addButton(game, ScrollRows::kUpName, "\u25B2 " + what, 0.0f, 2.8f, 2.4f, 0.55f, 0.26f));
  plan.scrollDown = slotOf(addButton(game, ScrollRows::kDownName, "\u25BC " + what, 0.0f, -2.8f, 2.4f, 0.55f, 0.26f));
  rows.up = plan.scrollUp;
  rows.down = plan.scrollDown;
  return rows;
}

// The layout of the scene, run now and whenever the screen changes.
void addLayout(Game& game, MenuPlan plan) {
  game.createObject("Layout").add<FrontEndLayout>().layOut = [plan = std::move(plan)](const ViewFrame& frame) {
    layOutMenu(plan, frame);
  };
}

void addMusic(Game& game) {
  Object& music = game.createObject("Music");
  music.add<musicPlayerAlwaysAlive>().musicPlayerObject = makeMusicPlayerTemplate();
}

// The object that carries a menu's component, with the audio source of its tap sound.
template <class Menu>
Menu& addMenuObject(Game& game, const std::string& name) {
  Object& object = game.createObject(name);
  object.add<AudioSource>();
  return object.add<Menu>();
}

Object& addLinkButton(Game& game, const LinkBook& links, const std::string& menu, const std::string& button, float x,
                      float z, float w, float h, float textSize) {
  const Link* link = links.find(menu, button);
  std::string label = link && !link->label.empty() ? link->label : "More";
  return addButton(game, button, label + "\n(opens in your browser)", x, z, w, h, textSize);
}

void logFaults(Game& game, const LinkBook& links) {
  for (const std::string& fault : links.faults) game.log(fault);
}

// The scene picked by a button of the conquest selections.
struct Choice {
  std::string button, label, scene;
  bool battle;
};

// The choices as one group of w x h buttons, `columns` across at 16:9 (their first row's top
// at `top`), each leading to its scene.
MenuGroup addChoices(Game& game, sceneSelection& menu, const std::vector<Choice>& choices, int columns, float top,
                     float w, float h, float textSize) {
  MenuGroup group;
  group.grid.cell = {w, h};
  group.grid.gap = {0.4f, 0.4f};
  group.grid.maxColumns = columns;
  group.grid.goodHeight = 0.7f * h;
  group.grid.count = static_cast<int>(choices.size());
  const GridFlowResult flow = flowGrid(group.grid, {-8.8889f, top}, {17.7778f, 1e6f});
  for (size_t i = 0; i < choices.size(); ++i) {
    const glm::vec2 at = flow.centreOf(static_cast<int>(i));
    group.slots.push_back(slotOf(addButton(game, choices[i].button, choices[i].label, at.x, at.y, w, h, textSize)));
    menu.entries.push_back({choices[i].button, choices[i].scene, choices[i].battle});
  }
  return group;
}

void addBackButton(Game& game, MenuPlan& plan, const std::string& backTo, const std::string& label) {
  plan.back = slotOf(addButton(game, "BackButton", label, -6.6f, -4.2f, 3.8f, 0.9f, 0.3f));
  Object& back = game.createObject("Back");
  back.add<AudioSource>();
  back.add<backToButton>().backTo = backTo;
}

void addSceneEnd(Game& game, MenuPlan& plan) {
  addMusic(game);
  plan.loadingPlane = &addLoadingPlane(game);
  addLayout(game, std::move(plan));
}

// One entry of "More maps": a map or level to play, or a broken file of the player's, shown
// greyed with its first fault and loading nothing.
struct MapChoice {
  std::string button, label;
  std::string scene;  // "" for a broken file
  std::string fault;
};

// The extra shipped maps (the endless map, then the skirmishes of campaign two in build
// order), then the player's maps and levels by title.
std::vector<MapChoice> moreMapsChoices(Game& game) {
  const MapShelf& shelf = game.shared<MapShelf>();
  auto titleOf = [&shelf](const std::string& scene) {
    const ShelfEntry* entry = shelf.find(scene);
    return entry ? entry->shownTitle() : scene;
  };
  std::vector<MapChoice> choices;
  if (game.scenes().find(scene::kEndless))
    choices.push_back({"MapButton_endless-01", "Endless\n" + titleOf(scene::kEndless), scene::kEndless, ""});
  int skirmish = 0;
  for (const auto& definition : game.scenes().all()) {
    const ShelfEntry* entry = shelf.find(definition.name);
    if (definition.name.find("Two") == std::string::npos || (entry && entry->playersOwn)) continue;
    choices.push_back({"MapButton_" + definition.name,
                       "Skirmish " + std::to_string(++skirmish) + "\n" + titleOf(definition.name), definition.name, ""});
  }
  for (const ShelfEntry* entry : shelf.playersOwn()) {
    if (entry->broken()) {
      const std::string file = std::filesystem::path(entry->file.path).filename().string();
      choices.push_back({"BrokenMap_" + file, entry->shownTitle(), "", entry->faultText()});
    } else {
      choices.push_back({"MapButton_" + entry->file.scene,
                         entry->shownTitle() + (entry->level ? "\nyour castle level" : "\nyour map"),
                         entry->file.scene, ""});
    }
  }
  return choices;
}

constexpr int kMapColumns = 3, kMapRows = 4, kMapsPerPage = kMapColumns * kMapRows;
constexpr float kMapWidth = 5.0f, kMapHeight = 1.3f, kMapTop = 2.0f;
constexpr size_t kFaultLineLength = 44, kFaultLines = 3;

// A broken file's entry: a greyed button with its title and, in small text, its first fault,
// in a slot as the other entries.
Object& addBrokenMap(Game& game, const MapChoice& choice, float x, float z, Object* page) {
  Object& slot = game.createObject(choice.button + " slot", page);
  slot.setLocalPosition({x, 0.0f, z});
  Object& plate = game.createObject(choice.button, &slot);
  plate.setLocalScale({kMapWidth, 1.0f, kMapHeight});
  auto& look = plate.add<Renderer>();
  look.material.mainTexture = "ui/button";
  look.material.color = Color::fromBytes(78, 80, 88);
  plate.add<BoxCollider>();  // a tap on it lands on it and loads nothing
  const Color grey = Color::fromBytes(170, 170, 176);
  const std::string title = choice.label + " (broken)";
  addText(game, choice.button + " label", title, {0.0f, kTextHeight, 0.36f},
          fittedSize(title, 0.3f, 0.92f * kMapWidth, 0.4f), &slot)
      .get<TextMesh>()
      ->color = grey;
  const std::string fault = wrapText(choice.fault, kFaultLineLength, kFaultLines);
  addText(game, choice.button + " fault", fault, {0.0f, kTextHeight, -0.2f},
          fittedSize(fault, 0.18f, 0.92f * kMapWidth, 0.7f), &slot)
      .get<TextMesh>()
      ->color = grey;
  return plate;
}

// The choices on pages of kMapsPerPage, with the page turner when there is more than one
// page: one scrolling group whose cells repeat every page.
void addMapPages(Game& game, MenuPlan& plan, sceneSelection& menu, const std::vector<MapChoice>& choices) {
  MenuGroup group;
  group.grid.cell = {kMapWidth, kMapHeight};
  group.grid.gap = {0.4f, 0.3f};
  group.grid.maxColumns = kMapColumns;
  group.grid.goodHeight = 0.9f;
  group.grid.count = static_cast<int>(std::min<size_t>(kMapsPerPage, choices.size()));
  group.gapAbove = 0.0f;
  const GridFlowResult flow = flowGrid(group.grid, {-8.8889f, kMapTop + 0.5f * kMapHeight}, {17.7778f, 1e6f});
  const size_t pageCount = (choices.size() + kMapsPerPage - 1) / kMapsPerPage;
  for (size_t p = 0; p < pageCount; ++p) {
    Object& page = game.createObject("Page_" + std::to_string(p + 1));
    menu.pages.push_back(&page);
    const size_t first = p * kMapsPerPage, count = std::min<size_t>(kMapsPerPage, choices.size() - first);
    for (size_t i = 0; i < count; ++i) {
      const glm::vec2 at = flow.centreOf(static_cast<int>(i));
      const MapChoice& choice = choices[first + i];
      if (choice.scene.empty()) {
        group.slots.push_back(slotOf(addBrokenMap(game, choice, at.x, at.y, &page)));
        continue;
      }
      group.slots.push_back(slotOf(addButton(game, choice.button, choice.label, at.x, at.y, kMapWidth, kMapHeight,
                                             0.32f, &page)));
      menu.entries.push_back({choice.button, choice.scene, true});
    }
  }
  if (pageCount > 1) {
    plan.pagePrevious = slotOf(addButton(game, "PagePrevious", "< Previous", 4.5f, -4.2f, 1.7f, 0.9f, 0.26f));
    plan.pageNext = slotOf(addButton(game, "PageNext", "Next >", 7.9f, -4.2f, 1.7f, 0.9f, 0.26f));
    menu.pageLabel = &addText(game, "PageLabel", "", {6.2f, kTextHeight, -4.2f}, 0.24f);
    plan.pageLabel = {menu.pageLabel, "Page 1 of " + std::to_string(pageCount), 0.24f};
  }
  menu.showPage(0);
  if (!group.slots.empty()) {
    group.scroll = &addScrollList(game, plan, "MapList", "more maps");
    group.scroll->period = kMapsPerPage;
    menu.scrollList = &group.scroll->object();
    plan.groups.push_back(std::move(group));
  }
}

// What a level button says: its number and kind, then its map's title.
std::string levelLabel(Game& game, int level) {
  const ShelfEntry* entry = game.shared<MapShelf>().find("scene" + std::to_string(level));
  const std::string kind = level <= 10 ? "castle" : "conquest";
  std::string label = "Level " + std::to_string(level) + " \u00B7 " + kind;
  if (entry) label += "\n" + wrapText(entry->shownTitle(), 14, 2);
  return label;
}

}  // namespace

void buildSplashScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "OUTPOSTS", "Hold the bases. Take the map.");
  Object& spinner = game.createObject("LoadingSpinner");
  spinner.setPosition({0.0f, 0.0f, -1.2f});
  spinner.setEulerAngles({90.0f, 0.0f, 0.0f});  // its own z axis points down the view
  Object& picture = game.createObject("Picture", &spinner);
  picture.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the quad lies flat again
  picture.setLocalScale({1.2f, 1.0f, 1.2f});
  picture.add<Renderer>().material.mainTexture = "ui/spinner";
  addText(game, "Loading", "Loading...", {0.0f, kTextHeight, -2.6f}, 0.35f);
  Object& splash = game.createObject("Splash");
  splash.add<SplashScreen>().loadingspinner = &spinner;
  addSceneEnd(game, plan);
}

void buildMainMenuScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "OUTPOSTS", "Main menu");
  LinkBook links = readLinkBook(game.shared<FrontEndConfig>().linksFile);
  logFaults(game, links);
  plan.contentTop = 2.05f;
  MenuGroup play;
  play.grid.cell = {6.0f, 1.5f};
  play.slots.push_back(slotOf(addButton(game, "MenuButton_01", "Play\nchoose a level", 0.0f, 1.3f, 6.0f, 1.5f, 0.45f)));
  MenuGroup friends;
  friends.grid.cell = {6.0f, 1.3f};
  friends.grid.maxColumns = 2;
  friends.gapAbove = 0.3f;
  friends.slots.push_back(
      slotOf(addButton(game, "MenuButton_Friends", "Play with friends\nover the network", 0.0f, 0.0f, 6.0f, 1.3f, 0.4f)));
  MenuGroup pages;  // side by side where the screen is wide enough
  pages.grid.cell = {6.0f, 1.3f};
  pages.grid.maxColumns = 2;
  pages.gapAbove = 0.5f;
  pages.slots.push_back(slotOf(addLinkButton(game, links, scene::kMenu, "MenuButton_02", 0.0f, -0.6f, 6.0f, 1.3f, 0.35f)));
  pages.slots.push_back(slotOf(addLinkButton(game, links, scene::kMenu, "MenuButton_03", 0.0f, -2.3f, 6.0f, 1.3f, 0.35f)));
  // Beside "Play with friends" where the screen is wide enough, under it where not.
  friends.slots.push_back(slotOf(addColoursButton(game, 0.0f, 0.0f, 6.0f, 1.3f)));
  plan.groups = {play, friends, pages};
  addHint(game, plan, "Hold Esc (Back) to leave the game");
  addMenuObject<menuManager>(game, "MenuManager");
  addSceneEnd(game, plan);
}

void buildQuitMenuScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "Leave Outposts?");
  LinkBook links = readLinkBook(game.shared<FrontEndConfig>().linksFile);
  logFaults(game, links);
  plan.contentTop = 2.65f;
  MenuGroup leave;
  leave.grid.cell = {6.0f, 1.5f};
  leave.grid.gap = {0.8f, 0.4f};
  leave.grid.maxColumns = 2;
  leave.slots.push_back(slotOf(addButton(game, "MenuButton_01", "Quit\nclose the game", -3.4f, 1.9f, 6.0f, 1.5f, 0.45f)));
  leave.slots.push_back(
      slotOf(addButton(game, "MenuButton_02", "Stay\nback to the main menu", 3.4f, 1.9f, 6.0f, 1.5f, 0.45f)));
  MenuGroup pages;
  pages.grid.cell = {5.2f, 1.4f};
  pages.grid.gap = {0.4f, 0.5f};
  pages.grid.maxColumns = 3;
  pages.grid.goodHeight = 1.0f;
  pages.gapAbove = 0.85f;
  pages.scroll = &addScrollList(game, plan, "LinkList", "more links");
  const char* buttons[] = {"MenuButton_03", "MenuButton_04", "MenuButton_05", "MenuButton_06", "MenuButton_07"};
  for (int i = 0; i < 5; ++i) {
    const bool top = i < 3;
    const float x = top ? (static_cast<float>(i) - 1.0f) * 5.6f : (static_cast<float>(i - 3) - 0.5f) * 5.6f;
    pages.slots.push_back(
        slotOf(addLinkButton(game, links, scene::kQuit, buttons[i], x, top ? -0.4f : -2.3f, 5.2f, 1.4f, 0.3f)));
  }
  plan.groups = {leave, pages};
  addMenuObject<quitmenu>(game, "QuitMenu");
  addSceneEnd(game, plan);
}

void buildLevelSelectScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "Choose a level");
  constexpr float w = 2.6f, h = 1.4f;
  constexpr int columns = 6;
  MenuGroup levels;
  levels.grid.cell = {w, h};
  levels.grid.maxColumns = columns;
  levels.grid.goodHeight = 1.0f;
  levels.scroll = &addScrollList(game, plan, "LevelList", "more levels");
  std::vector<std::pair<int, Object*>> levelButtons;
  for (int level = 1; level <= 18; ++level) {
    const int col = (level - 1) % columns, row = (level - 1) / columns;
    const float x = (static_cast<float>(col) - 2.5f) * 3.0f, z = 2.3f - static_cast<float>(row) * 1.8f;
    Object& button = addButton(game, std::string(kLevelButtons[static_cast<size_t>(level - 1)].button),
                               levelLabel(game, level), x, z, w, h, 0.3f);
    levelButtons.emplace_back(level, &button);
    levels.slots.push_back(slotOf(button));
  }
  addLevelLocks(game, levelButtons, w, h).add<LockLevel>();
  MenuGroup more;
  more.grid.cell = {6.0f, 1.3f};
  more.grid.gap = {0.6f, 0.4f};
  more.grid.maxColumns = 2;
  more.grid.goodHeight = 0.9f;
  more.gapAbove = 0.55f;
  const ShelfEntry* demo = game.shared<MapShelf>().find(scene::kMultiplayerDemo);
  const std::string demoLabel = "Demo battle" + (demo ? ": " + demo->shownTitle() : std::string()) + "\nwatch the computer play";
  more.slots.push_back(
      slotOf(addButton(game, "SINGLEWARS", "More maps\nendless, skirmishes and your own", -3.3f, -3.2f, 6.0f, 1.3f, 0.35f)));
  more.slots.push_back(slotOf(addButton(game, "MULTIPLAYER", demoLabel, 3.3f, -3.2f, 6.0f, 1.3f, 0.35f)));
  plan.groups = {levels, more};
  addHint(game, plan, "Win a level to open the next one. Hold Esc (Back) for the main menu");
  addMenuObject<levelselectmanager>(game, "LevelSelectManager");
  addSceneEnd(game, plan);
}

void buildMoreMapsScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "More maps", "Endless waves, the skirmishes of campaign two and your own maps");
  plan.contentTop = kMapTop + 0.5f * kMapHeight;
  const std::filesystem::path& own = game.shared<MapShelf>().playerMaps;
  if (!own.empty()) {
    const std::string where = "Your own maps go in " + own.string();
    plan.notes.push_back({&addText(game, "PlayersFolder", where, {0.0f, kTextHeight, 2.95f}, 0.22f), where, 0.22f, 2.95f});
  }
  const std::vector<MapChoice> choices = moreMapsChoices(game);
  if (choices.empty()) {
    const std::string none = "No extra maps are installed";
    plan.notes.push_back({&addText(game, "Empty", none, {0.0f, kTextHeight, 0.5f}, 0.4f), none, 0.4f, 0.5f});
  }
  auto& menu = addMenuObject<sceneSelection>(game, "MoreMapsMenu");
  addMapPages(game, plan, menu, choices);
  addBackButton(game, plan, scene::kLevelSelect, "Back\nlevel selection");
  addHint(game, plan, "Esc (Back) returns to the level selection");
  addSceneEnd(game, plan);
}

void buildConquestMenuScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "Conquest");
  plan.contentTop = 2.35f;
  ScrollRows& rows = addScrollList(game, plan, "ConquestList", "more");
  auto& menu = addMenuObject<sceneSelection>(game, "ConquestMenu");
  const ShelfEntry* demo = game.shared<MapShelf>().find(scene::kMultiplayerDemo);
  const std::string demoLabel = "Demo battle" + (demo ? ": " + demo->shownTitle() : std::string()) + "\nwatch the computer play";
  MenuGroup group = addChoices(
      game, menu,
      {{"ConquestButton_Levels", "Campaign\nthe conquest levels", scene::kConquestLevels, false},
       {"ConquestButton_Extra", "More maps\nendless, skirmishes and your own", scene::kLevelSelect2, false},
       {"ConquestButton_Demo", demoLabel, scene::kMultiplayerDemo, true},
       {"ConquestButton_Menu", "Main menu", scene::kMenu, false}},
      2, 2.35f, 6.0f, 1.5f, 0.4f);
  group.scroll = &rows;
  plan.groups = {group};
  menu.object().add<BACKTOMENU>();
  addHint(game, plan, "Hold Esc (Back) for the main menu");
  addSceneEnd(game, plan);
}

void buildConquestLevelsScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "Conquest levels", "Capture every base to win");
  plan.contentTop = 2.3f;
  constexpr float w = 3.6f, h = 1.4f;
  std::vector<Choice> choices;
  std::vector<int> levels;
  const MapShelf& shelf = game.shared<MapShelf>();
  for (int level = 11; level <= 18; ++level) {
    const std::string name = "scene" + std::to_string(level);
    if (!game.scenes().find(name)) continue;
    std::string label = "Level " + std::to_string(level);
    if (const ShelfEntry* entry = shelf.find(name)) label += "\n" + entry->shownTitle();
    const float best = game.prefs().getFloat("userRecord_Level_" + std::to_string(level) + "_Campaign_1");
    label += best > 0.0f ? "\nbest " + clockText(best) : "\nnot won yet";
    choices.push_back({"LevelButton_" + std::to_string(level), label, name, true});
    levels.push_back(level);
  }
  if (choices.empty()) {
    const std::string none = "No conquest levels are installed";
    plan.notes.push_back({&addText(game, "Empty", none, {0.0f, kTextHeight, 0.5f}, 0.4f), none, 0.4f, 0.5f});
  }
  ScrollRows& rows = addScrollList(game, plan, "ConquestLevelList", "more levels");
  auto& menu = addMenuObject<sceneSelection>(game, "ConquestLevels");
  MenuGroup group = addChoices(game, menu, choices, 4, 2.3f, w, h, 0.32f);
  group.scroll = &rows;
  plan.groups = {group};
  std::vector<std::pair<int, Object*>> levelButtons;
  for (size_t i = 0; i < levels.size(); ++i) levelButtons.emplace_back(levels[i], game.find(choices[i].button));
  addLevelLocks(game, levelButtons, w, h);
  addBackButton(game, plan, scene::kConquestMenu, "Back\nconquest menu");
  addHint(game, plan, "Esc (Back) returns to the conquest menu");
  addSceneEnd(game, plan);
}

namespace {

// The conquest maps a host may pick: the campaign's levels, then the skirmishes of campaign two.
std::vector<std::string> friendsMaps(Game& game) {
  std::vector<std::string> maps;
  for (int level = 11; level <= 18; ++level)
    if (game.scenes().find("scene" + std::to_string(level))) maps.push_back("scene" + std::to_string(level));
  for (int skirmish = 1; skirmish <= 4; ++skirmish)
    if (game.scenes().find("sceneTwo" + std::to_string(skirmish))) maps.push_back("sceneTwo" + std::to_string(skirmish));
  return maps;
}

}  // namespace

void buildPlayWithFriendsScene(Game& game) {
  MenuPlan plan;
  addCamera(game);
  addBackground(game, plan);
  addTitle(game, plan, "Play with friends", "Up to three people, one on each side; a side nobody takes is the computer's");
  ScrollRows& scroll = addScrollList(game, plan, "FriendsList", "more");
  auto& menu = addMenuObject<PlayWithFriends>(game, "FriendsMenu");
  menu.maps = friendsMaps(game);
  // Two columns, hosting and joining, each moved and scaled as one: side by side on a wide
  // screen, one over the other on an upright one.
  constexpr float wide = 5.2f;
  Object& host = game.createObject("FriendsHostColumn");
  addText(game, "HostHeading", "Host a match", {0.0f, kTextHeight, 2.7f}, 0.45f, &host);
  addButton(game, "FriendsMap", "", 0.0f, 1.6f, wide, 1.1f, 0.3f, &host);
  menu.mapLabel = game.find("FriendsMap label");
  addButton(game, "FriendsHost", "Host\nothers join you", 0.0f, 0.2f, wide, 1.2f, 0.35f, &host);
  menu.hostInfo = &addText(game, "FriendsHostInfo", "", {0.0f, kTextHeight, -1.25f}, 0.3f, &host);
  menu.startButton = &addButton(game, "FriendsStart", "Start\nthe match", 0.0f, -2.7f, 4.0f, 1.0f, 0.35f, &host);
  menu.startLabel = game.find("FriendsStart label");
  Object& join = game.createObject("FriendsJoinColumn");
  addText(game, "JoinHeading", "Join a match", {0.0f, kTextHeight, 2.7f}, 0.45f, &join);
  addButton(game, "FriendsAddress", "", 0.0f, 1.6f, wide, 1.0f, 0.32f, &join);
  menu.addressLabel = game.find("FriendsAddress label");
  addButton(game, "FriendsCode", "", 0.0f, 0.4f, wide, 1.0f, 0.32f, &join);
  menu.codeLabel = game.find("FriendsCode label");
  addButton(game, "FriendsJoin", "Join", 0.0f, -0.9f, 4.0f, 1.0f, 0.4f, &join);
  MenuGroup columns;
  columns.grid.cell = {wide + 0.6f, 6.2f};
  columns.grid.gap = {1.2f, 0.4f};
  columns.grid.maxColumns = 2;
  columns.grid.goodHeight = 6.2f;  // one over the other rather than both shrunk
  columns.slots = {&host, &join};
  columns.scroll = &scroll;  // an upright phone scrolls from one to the other
  // What happens now, on a line of its own under both columns.
  Object& statusRow = game.createObject("FriendsStatusRow");
  menu.status = &addText(game, "FriendsStatus", "", {0.0f, kTextHeight, 0.0f}, 0.3f, &statusRow);
  MenuGroup status;
  status.grid.cell = {12.0f, 0.6f};
  status.slots = {&statusRow};
  plan.contentTop = 2.9f;
  plan.groups = {columns, status};
  addHint(game, plan, "Tap a field and type; Tab for the other, Return joins. Hold Esc (Back) for the main menu");
  addSceneEnd(game, plan);
}

}  // namespace outposts
