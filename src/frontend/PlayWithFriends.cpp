/*
 * Runs the screen for hosting or joining a match. Each frame takes a copy of the lobby, applies
 * the tap, then typed keys, then Return and Escape, and finally redraws the labels from a fresh
 * copy. The match service holds the state of the match; this component keeps just the chosen map,
 * the two typed fields and the field in focus. The text functions build their strings from the
 * lobby alone.
 */
#include "frontend/PlayWithFriends.h"

#include "game/SceneNames.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

namespace {

// A label that is not there, or has no TextMesh, is skipped.
void setText(const ObjectRef& label, const std::string& text) {
  if (Object* object = label.get())
    if (auto* mesh = object->get<TextMesh>()) mesh->text = text;
}

// Idle and Failed are not busy, so the player can try again after a failure.
bool busy(const MatchLobby& lobby) {
  return lobby.phase == MatchLobby::Phase::Joining || lobby.phase == MatchLobby::Phase::Waiting ||
         lobby.phase == MatchLobby::Phase::Started;
}

// Each person sees their own side in the player's colours, so sides go by number here.
std::string seatName(int seat) {
  if (seat == 0) return "side 1 (the host's)";
  if (seat == 1) return "side 2";
  if (seat == 2) return "side 3 (the outlanders)";
  return "?";
}

// The character `key` types into a field, or 0.
char typed(Key key) {
  // Relies on A to Z, and the digits below, being consecutive in Key. Letters come out as
  // capitals.
  if (key >= Key::A && key <= Key::Z) return static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(Key::A)));
  if (key >= Key::Num0 && key <= Key::Num9)
    return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Num0)));
  if (key == Key::Period) return '.';
  if (key == Key::Colon) return ':';
  return 0;
}

}  // namespace

std::string PlayWithFriends::mapTitle(const std::string& scene) {
  const std::string two = "sceneTwo";
  // Tested before the shorter prefix, which it also matches: "sceneTwo3" gives "Skirmish 3", while
  // "scene5" gives "Level 5".
  if (scene.rfind(two, 0) == 0) return "Skirmish " + scene.substr(two.size());
  if (scene.rfind("scene", 0) == 0) return "Level " + scene.substr(5);
  return scene;
}

// Gives text only to the owner of a lobby that has its code; otherwise the label is blank.
std::string PlayWithFriends::hostText(const MatchLobby& lobby) {
  if (!lobby.owner || lobby.code.empty()) return "";
  std::string in;
  for (int s = 0; s < 3; ++s) {
    // Bit s of people stands for seat s. With people = 5 and seat 0 the list reads "you, side 1
    // (the host's), side 3 (the outlanders)".
    if (!(lobby.people & (1u << s))) continue;
    in += in.empty() ? "" : ", ";
    in += s == lobby.seat ? "you, " + seatName(s) : seatName(s);
  }
  return "Address: " + lobby.address + "\nCode: " + lobby.code + "\nIn: " + (in.empty() ? "nobody yet" : in);
}

std::string PlayWithFriends::statusText(const MatchLobby& lobby) {
  switch (lobby.phase) {
    case MatchLobby::Phase::Idle: return "Host a match, or type the address and code a host gives you";
    case MatchLobby::Phase::Joining: return "Joining " + lobby.address + " ...";
    case MatchLobby::Phase::Waiting:
      if (lobby.owner) return "Give the others the address and the code, then press Start";
      return "You play " + seatName(lobby.seat) + " on " + mapTitle(lobby.scene) +
             ". Waiting for the host to start";
    case MatchLobby::Phase::Started: return "The match begins";
    case MatchLobby::Phase::Failed: return lobby.fault;
  }
  return "";
}

void PlayWithFriends::update() {
  MatchService& matches = game().matches();
  MatchLobby lobby = matches.lobby();
  if (Object* tap = handleTap()) tapped(tap->name(), lobby);
  type();
  // Return acts as a tap on the join button, but only while a field has focus.
  if (game().input().keyPressed(Key::Return) && focus != Field::None) tapped("FriendsJoin", lobby);
  if (game().input().keyHeld(Key::Escape)) {
    matches.leave();
    startStep(quitLevel(scene::kMenu));
    return;
  }
  // The lobby is fetched again because the tap may have changed it since the copy above.
  show(matches.lobby());
}

void PlayWithFriends::tapped(const std::string& name, const MatchLobby& lobby) {
  MatchService& matches = game().matches();
  if (name == "FriendsAddress" || name == "FriendsCode") {
    playSfx(menuTapSfx);
    focus = name == "FriendsAddress" ? Field::Address : Field::Code;
    return;
  }
  // Handled ahead of the busy test, since the Waiting phase it requires counts as busy.
  if (name == "FriendsStart") {
    if (!lobby.owner || lobby.phase != MatchLobby::Phase::Waiting) return;
    playSfx(menuTapSfx);
    matches.start();
    return;
  }
  if (busy(lobby)) return;  // one room at a time: Esc leaves it
  if (name == "FriendsMap" && !maps.empty()) {
    playSfx(menuTapSfx);
    // Wraps round: with three maps the index runs 0, 1, 2, 0. The check for an empty list also
    // prevents a division by zero here.
    mapIndex = (mapIndex + 1) % maps.size();
  } else if (name == "FriendsHost" && !maps.empty()) {
    playSfx(menuTapSfx);
    matches.leave();
    matches.host(maps[mapIndex]);
  } else if (name == "FriendsJoin") {
    playSfx(menuTapSfx);
    matches.leave();
    matches.join(address, code);
  }
}

void PlayWithFriends::type() {
  Input& input = game().input();
  // With no field in focus, Tab selects the address first.
  if (input.keyPressed(Key::Tab)) focus = focus == Field::Address ? Field::Code : Field::Address;
  if (focus == Field::None) return;
  std::string& field = focus == Field::Address ? address : code;
  const size_t most = focus == Field::Address ? kMostAddressChars : kMostCodeChars;
  if (input.keyPressed(Key::Backspace) && !field.empty()) field.pop_back();
  // Several keys pressed in one frame are added in the order of Key, not in the order they were
  // struck.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    const char c = typed(key);
    // The length is tested for each character, so several in one frame cannot pass the limit.
    if (!c || !input.keyPressed(key) || field.size() >= most) continue;
    // Host names are written in lower case; codes are read in any case.
    field.push_back(focus == Field::Address && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

void PlayWithFriends::show(const MatchLobby& lobby) {
  setText(mapLabel, maps.empty() ? "No map to host" : "Map: " + mapTitle(maps[mapIndex]) + "\ntap for the next");
  setText(hostInfo, hostText(lobby));
  const char* caret = "_";
  setText(addressLabel, "Address: " + address + (focus == Field::Address ? caret : ""));
  setText(codeLabel, "Code: " + code + (focus == Field::Code ? caret : ""));
  setText(status, statusText(lobby));
  // The same condition that tapped checks, so the button shows only when a tap on it would start
  // the match.
  const bool canStart = lobby.owner && lobby.phase == MatchLobby::Phase::Waiting;
  if (Object* start = startButton.get()) start->setActive(canStart);
  if (Object* label = startLabel.get()) label->setActive(canStart);
}

}  // namespace outposts
