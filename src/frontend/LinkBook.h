// LinkBook: the addresses behind the link buttons of the main menu and the quit menu, read
// from assets/links.json (see the file's own notes), and the rule of what may be opened.
//
// An entry is either an https address, opened as it is, or "docs/PAGE.html", one of the
// game's own pages, which the game turns into a file address under its docs folder. Any
// other address (http, file, mailto, javascript, ...) is refused: the link book never hands
// it to the system's browser.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace outposts {

class Game;

struct Link {
  std::string label;    // what the button says to the player
  std::string address;  // as written in the link table
};

struct LinkBook {
  // menu name ("menu", "quit") → button object name → link
  std::map<std::string, std::map<std::string, Link>> menus;
  std::vector<std::string> faults;  // "links.json: ENTRY: what is wrong", empty when read whole

  const Link* find(const std::string& menu, const std::string& button) const;
};

// Reads the link table. A missing or malformed file gives an empty book and a fault; a
// faulty entry is left out with a fault naming it.
LinkBook readLinkBook(const std::string& file);

struct LinkAddress {
  std::string address;  // what to open; empty when refused
  std::string refusal;  // why not, when refused
  bool ok() const { return refusal.empty(); }
};

// The address to open for a link table entry (see above). `docsDir` is the folder of the
// game's own pages; a page that is not there is refused too.
LinkAddress resolveLinkAddress(const std::string& entry, const std::string& docsDir);

// Resolves and opens through the game's address opener; a refusal or a failed open writes a
// line to the log. True when the opener took the address.
bool openLink(Game& game, const std::string& entry);

}  // namespace outposts
