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
#include "frontend/LinkBook.h"
#include "frontend/LockLevel.h"
#include "frontend/MenuLevelLock.h"
#include "frontend/SplashScreen.h"
#include "frontend/backToButton.h"
#include "frontend/levelselectmanager.h"
#include "frontend/menuManager.h"
#include "frontend/musicPlayer.h"
#include "frontend/nowLoading.h"
#include "frontend/quitmenu.h"
#include "frontend/sceneSelection.h"
#include "game/SceneNames.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/TapTarget.h"
#include "scenes/MapShelf.h"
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

void addTitle(Game& game, const std::string& title, const std::string& subtitle = "") {
  addText(game, "Title", title, {0.0f, kTextHeight, 4.1f}, 0.8f);
  if (!subtitle.empty()) addText(game, "Subtitle", subtitle, {0.0f, kTextHeight, 3.3f}, 0.35f);
}

void addHint(Game& game, const std::string& hint) { addText(game, "Hint", hint, {0.0f, kTextHeight, -4.5f}, 0.3f); }

void addBackground(Game& game) {
  Object& back = game.createObject("Background");
  back.setPosition({0.0f, -1.0f, 0.0f});
  back.setLocalScale({18.0f, 1.0f, 10.2f});
  auto& look = back.add<Renderer>();
  look.material.mainTexture = "ui/panel";
  look.material.color = Color::fromBytes(28, 40, 58);
  look.sortingOrder = -10;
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

// A button of w × h world units centred at (x, z), named `name`, with a flat label; under
// `parent` (which stands at the origin, unturned and unscaled) when there is one.
Object& addButton(Game& game, const std::string& name, const std::string& label, float x, float z, float w,
                  float h, float textSize = 0.4f, Object* parent = nullptr) {
  Object& button = game.createObject(name, parent);
  button.setPosition({x, 0.0f, z});
  button.setLocalScale(kButtonRestScale);
  const glm::vec3 inner{w / kButtonRestScale.x, 1.0f, h / kButtonRestScale.z};
  button.add<BoxCollider>().size = inner;
  Object& face = game.createObject("Face", &button);
  face.setLocalScale(inner);
  auto& look = face.add<Renderer>();
  look.material.mainTexture = "ui/button";
  look.material.color = Color::fromBytes(70, 120, 180);
  button.add<TapTarget>().label = &addText(game, name + " label", label, {x, kTextHeight, z}, textSize, parent);
  return button;
}

// A cover over a level button at (x, z): it stands nearer the camera and takes the taps.
Object& addLockCover(Game& game, int level, float x, float z, float w, float h) {
  char name[24];
  std::snprintf(name, sizeof name, "LockCover_%02d", level);
  Object& cover = game.createObject(name);
  cover.setPosition({x, kLockCoverHeight, z});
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
  cover.add<TapTarget>().label =
      &addText(game, "Label", "Locked: win level " + std::to_string(level - 1), {0.0f, kTextHeight, -0.35f}, 0.22f,
               &cover);
  return cover;
}

// The lock covers of a level list: a cover over the button of every level that the lock
// rule holds closed (MenuLevelLock::locksLevel), and the MenuLevelLock that opens them. The
// level selection and the conquest level list both build their locks here.
Object& addLevelLocks(Game& game, const std::vector<std::pair<int, Object*>>& levelButtons, float w, float h) {
  Object& locks = game.createObject("LevelLocks");
  MenuLevelLock& lock = locks.add<MenuLevelLock>();
  for (const auto& [level, button] : levelButtons) {
    if (!MenuLevelLock::locksLevel(level)) continue;
    const glm::vec3 at = button->position();
    lock.coverOf(level) = &addLockCover(game, level, at.x, at.z, w, h);
  }
  return locks;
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

void addLinkButton(Game& game, const LinkBook& links, const std::string& menu, const std::string& button, float x,
                   float z, float w, float h, float textSize) {
  const Link* link = links.find(menu, button);
  std::string label = link && !link->label.empty() ? link->label : "More";
  addButton(game, button, label + "\n(opens in your browser)", x, z, w, h, textSize);
}

void logFaults(Game& game, const LinkBook& links) {
  for (const std::string& fault : links.faults) game.log(fault);
}

// The scene picked by a button of the conquest selections, with where it sits.
struct Choice {
  std::string button, label, scene;
  bool battle;
};

void addChoices(Game& game, sceneSelection& menu, const std::vector<Choice>& choices, int columns, float top,
                float w, float h, float textSize) {
  const float gapX = w + 0.4f, gapZ = h + 0.4f;
  for (size_t i = 0; i < choices.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const int inRow = std::min(columns, static_cast<int>(choices.size()) - row * columns);
    const float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * gapX;
    const float z = top - static_cast<float>(row) * gapZ;
    addButton(game, choices[i].button, choices[i].label, x, z, w, h, textSize);
    menu.entries.push_back({choices[i].button, choices[i].scene, choices[i].battle});
  }
}

void addBackButton(Game& game, const std::string& backTo, const std::string& label) {
  addButton(game, "BackButton", label, -6.6f, -4.2f, 3.8f, 0.9f, 0.3f);
  Object& back = game.createObject("Back");
  back.add<AudioSource>();
  back.add<backToButton>().backTo = backTo;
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

// A broken file's entry: a greyed button with its title and, in small text, its first fault.
void addBrokenMap(Game& game, const MapChoice& choice, float x, float z, Object* page) {
  Object& plate = game.createObject(choice.button, page);
  plate.setPosition({x, 0.0f, z});
  plate.setLocalScale({kMapWidth, 1.0f, kMapHeight});
  auto& look = plate.add<Renderer>();
  look.material.mainTexture = "ui/button";
  look.material.color = Color::fromBytes(78, 80, 88);
  plate.add<BoxCollider>();  // a tap on it lands on it and loads nothing
  const Color grey = Color::fromBytes(170, 170, 176);
  addText(game, choice.button + " label", choice.label + " (broken)", {x, kTextHeight, z + 0.36f}, 0.3f, page)
      .get<TextMesh>()
      ->color = grey;
  addText(game, choice.button + " fault", wrapText(choice.fault, kFaultLineLength, kFaultLines),
          {x, kTextHeight, z - 0.2f}, 0.18f, page)
      .get<TextMesh>()
      ->color = grey;
}

// The choices laid out on pages of kMapsPerPage, with the page buttons when there is more
// than one page.
void addMapPages(Game& game, sceneSelection& menu, const std::vector<MapChoice>& choices) {
  const float gapX = kMapWidth + 0.4f, gapZ = kMapHeight + 0.3f;
  const size_t pageCount = (choices.size() + kMapsPerPage - 1) / kMapsPerPage;
  for (size_t p = 0; p < pageCount; ++p) {
    Object& page = game.createObject("Page_" + std::to_string(p + 1));
    menu.pages.push_back(&page);
    const size_t first = p * kMapsPerPage, count = std::min<size_t>(kMapsPerPage, choices.size() - first);
    for (size_t i = 0; i < count; ++i) {
      const int col = static_cast<int>(i) % kMapColumns, row = static_cast<int>(i) / kMapColumns;
      const int inRow = std::min(kMapColumns, static_cast<int>(count) - row * kMapColumns);
      const float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * gapX;
      const float z = kMapTop - static_cast<float>(row) * gapZ;
      const MapChoice& choice = choices[first + i];
      if (choice.scene.empty()) {
        addBrokenMap(game, choice, x, z, &page);
        continue;
      }
      addButton(game, choice.button, choice.label, x, z, kMapWidth, kMapHeight, 0.32f, &page);
      menu.entries.push_back({choice.button, choice.scene, true});
    }
  }
  if (pageCount > 1) {
    // Bottom right, clear of the back button and the hint.
    addButton(game, "PagePrevious", "< Previous", 4.5f, -4.2f, 1.7f, 0.9f, 0.26f);
    addButton(game, "PageNext", "Next >", 7.9f, -4.2f, 1.7f, 0.9f, 0.26f);
    menu.pageLabel = &addText(game, "PageLabel", "", {6.2f, kTextHeight, -4.2f}, 0.24f);
  }
  menu.showPage(0);
}

}  // namespace

void buildSplashScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "OUTPOSTS", "Hold the bases. Take the map.");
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
  addMusic(game);
  addLoadingPlane(game);
}

void buildMainMenuScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "OUTPOSTS", "Main menu");
  LinkBook links = readLinkBook(game.shared<FrontEndConfig>().linksFile);
  logFaults(game, links);
  addButton(game, "MenuButton_01", "Play\nchoose a level", 0.0f, 1.3f, 6.0f, 1.5f, 0.45f);
  addLinkButton(game, links, scene::kMenu, "MenuButton_02", 0.0f, -0.6f, 6.0f, 1.3f, 0.35f);
  addLinkButton(game, links, scene::kMenu, "MenuButton_03", 0.0f, -2.3f, 6.0f, 1.3f, 0.35f);
  addHint(game, "Hold Esc (Back) to leave the game");
  addMenuObject<menuManager>(game, "MenuManager");
  addMusic(game);
  addLoadingPlane(game);
}

void buildQuitMenuScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "Leave Outposts?");
  LinkBook links = readLinkBook(game.shared<FrontEndConfig>().linksFile);
  logFaults(game, links);
  addButton(game, "MenuButton_01", "Quit\nclose the game", -3.4f, 1.9f, 6.0f, 1.5f, 0.45f);
  addButton(game, "MenuButton_02", "Stay\nback to the main menu", 3.4f, 1.9f, 6.0f, 1.5f, 0.45f);
  const char* buttons[] = {"MenuButton_03", "MenuButton_04", "MenuButton_05", "MenuButton_06", "MenuButton_07"};
  for (int i = 0; i < 5; ++i) {
    const bool top = i < 3;
    const float x = top ? (static_cast<float>(i) - 1.0f) * 5.6f : (static_cast<float>(i - 3) - 0.5f) * 5.6f;
    addLinkButton(game, links, scene::kQuit, buttons[i], x, top ? -0.4f : -2.3f, 5.2f, 1.4f, 0.3f);
  }
  addMenuObject<quitmenu>(game, "QuitMenu");
  addMusic(game);
  addLoadingPlane(game);
}

void buildLevelSelectScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "Choose a level");
  constexpr float w = 2.6f, h = 1.4f;
  constexpr int columns = 6;
  std::vector<std::pair<int, Object*>> levelButtons;
  for (int level = 1; level <= 18; ++level) {
    const int col = (level - 1) % columns, row = (level - 1) / columns;
    const float x = (static_cast<float>(col) - 2.5f) * 3.0f, z = 2.3f - static_cast<float>(row) * 1.8f;
    const std::string kind = level <= 10 ? "castle battle" : "conquest";
    levelButtons.emplace_back(level, &addButton(game, std::string(kLevelButtons[static_cast<size_t>(level - 1)].button),
                                                "Level " + std::to_string(level) + "\n" + kind, x, z, w, h, 0.3f));
  }
  addLevelLocks(game, levelButtons, w, h).add<LockLevel>();
  addButton(game, "SINGLEWARS", "More maps\nendless, skirmishes and your own", -3.3f, -3.2f, 6.0f, 1.3f, 0.35f);
  addButton(game, "MULTIPLAYER", "Demo battle\nwatch the computer play", 3.3f, -3.2f, 6.0f, 1.3f, 0.35f);
  addHint(game, "Win a level to open the next one. Hold Esc (Back) for the main menu");
  addMenuObject<levelselectmanager>(game, "LevelSelectManager");
  addMusic(game);
  addLoadingPlane(game);
}

void buildMoreMapsScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "More maps", "Endless waves, the skirmishes of campaign two and your own maps");
  const std::filesystem::path& own = game.shared<MapShelf>().playerMaps;
  if (!own.empty())
    addText(game, "PlayersFolder", "Your own maps go in " + own.string(), {0.0f, kTextHeight, 2.95f}, 0.22f);
  const std::vector<MapChoice> choices = moreMapsChoices(game);
  auto& menu = addMenuObject<sceneSelection>(game, "MoreMapsMenu");
  if (choices.empty()) addText(game, "Empty", "No extra maps are installed", {0.0f, kTextHeight, 0.5f}, 0.4f);
  addMapPages(game, menu, choices);
  addBackButton(game, scene::kLevelSelect, "Back\nlevel selection");
  addHint(game, "Esc (Back) returns to the level selection");
  addMusic(game);
  addLoadingPlane(game);
}

void buildConquestMenuScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "Conquest");
  auto& menu = addMenuObject<sceneSelection>(game, "ConquestMenu");
  addChoices(game, menu,
             {{"ConquestButton_Levels", "Campaign\nthe conquest levels", scene::kConquestLevels, false},
              {"ConquestButton_Extra", "More maps\nendless, skirmishes and your own", scene::kLevelSelect2, false},
              {"ConquestButton_Demo", "Demo battle\nwatch the computer play", scene::kMultiplayerDemo, true},
              {"ConquestButton_Menu", "Main menu", scene::kMenu, false}},
             2, 1.6f, 6.0f, 1.5f, 0.4f);
  menu.object().add<BACKTOMENU>();
  addHint(game, "Hold Esc (Back) for the main menu");
  addMusic(game);
  addLoadingPlane(game);
}

void buildConquestLevelsScene(Game& game) {
  addCamera(game);
  addBackground(game);
  addTitle(game, "Conquest levels", "Capture every base to win");
  constexpr float w = 3.6f, h = 1.4f;
  std::vector<Choice> choices;
  std::vector<int> levels;
  for (int level = 11; level <= 18; ++level) {
    const std::string name = "scene" + std::to_string(level);
    if (!game.scenes().find(name)) continue;
    std::string label = "Level " + std::to_string(level);
    const float best = game.prefs().getFloat("userRecord_Level_" + std::to_string(level) + "_Campaign_1");
    label += best > 0.0f ? "\nbest " + clockText(best) : "\nnot won yet";
    choices.push_back({"LevelButton_" + std::to_string(level), label, name, true});
    levels.push_back(level);
  }
  if (choices.empty()) addText(game, "Empty", "No conquest levels are installed", {0.0f, kTextHeight, 0.5f}, 0.4f);
  auto& menu = addMenuObject<sceneSelection>(game, "ConquestLevels");
  addChoices(game, menu, choices, 4, 1.6f, w, h, 0.32f);
  std::vector<std::pair<int, Object*>> levelButtons;
  for (size_t i = 0; i < levels.size(); ++i) levelButtons.emplace_back(levels[i], game.find(choices[i].button));
  addLevelLocks(game, levelButtons, w, h);
  addBackButton(game, scene::kConquestMenu, "Back\nconquest menu");
  addHint(game, "Esc (Back) returns to the conquest menu");
  addMusic(game);
  addLoadingPlane(game);
}

}  // namespace outposts
