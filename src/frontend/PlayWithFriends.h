// PlayWithFriends: the "Play with friends" menu — host a conquest match on this machine
// (the map, the address and code to give the others, who is in, Start) or join one (the
// address and code fields), through the game's MatchService.
//
// Lives on the menu's object in the "friends" scene (FrontEndScenes.cpp builds its buttons
// and labels and hands it their references). Each frame it asks the service where things
// stand and writes it on the labels; a tap on a button hosts, starts, joins or picks the
// field the keyboard types into (letters, digits, '.', ':'; Backspace, Tab for the other
// field, Return joins). Once the match has begun the app plays it in a game of its own and
// this scene ends. Holding Esc (Back) leaves the room and returns to the main menu.
#pragma once

#include <string>
#include <vector>

#include "frontend/FrontEndMenu.h"
#include "platform/MatchService.h"

namespace outposts {

class PlayWithFriends : public FrontEndMenu {
 public:
  static constexpr size_t kMostAddressChars = 64;
  static constexpr size_t kMostCodeChars = 9;  // "K7QX-M2PD"

  std::vector<std::string> maps;  // the conquest maps a host may pick, in order
  size_t mapIndex = 0;
  std::string address, code;      // what was typed
  enum class Field { None, Address, Code };
  Field focus = Field::Address;

  // The labels it writes (TextMesh); the Start button shows only to a host with a room.
  ObjectRef mapLabel, hostInfo, addressLabel, codeLabel, status, startButton, startLabel;

  void update() override;

  // The label of a map button: "Level 11", "Skirmish 2", or the scene's own name.
  static std::string mapTitle(const std::string& scene);
  // What the status line says of `lobby`.
  static std::string statusText(const MatchLobby& lobby);
  // The host's lines: address, code, who is in; "" before it hosts.
  static std::string hostText(const MatchLobby& lobby);

 private:
  void tapped(const std::string& name, const MatchLobby& lobby);
  void type();
  void show(const MatchLobby& lobby);
};

}  // namespace outposts
