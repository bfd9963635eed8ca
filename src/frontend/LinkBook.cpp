/*
 * Turns a JSON table into a LinkBook and decides which of its addresses may be opened. Reading
 * checks only the shape of entries and collects faults; the address itself is judged later, in
 * resolveLinkAddress, when openLink is called. That function yields either an address or a
 * refusal, and openLink passes only a resolved address to the game's opener, logging whatever goes
 * wrong.
 */
#include "frontend/LinkBook.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "frontend/FrontEndConfig.h"
#include "platform/Game.h"

namespace outposts {

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kDocs = "docs/";

// Accepts a bare file name such as "help.html". "a/b.html" fails because the slash is outside the
// permitted characters, and ".html" because it starts with a dot.
bool plainPageName(const std::string& page) {
  // The size test must come before substr: for a name under five characters, size() - 5 would wrap
  // round and substr would throw.
  if (page.empty() || page.front() == '.' || page.size() < 6 || page.substr(page.size() - 5) != ".html")
    return false;
  // The unsigned type matters: isalnum is undefined for the negative values a plain char can hold.
  for (unsigned char c : page)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
  return page.find("..") == std::string::npos;
}

// Needs at least one character after the prefix, and printable ASCII throughout; spaces, control
// bytes, quotes, angle brackets and backslashes are refused.
bool plainHttpsAddress(const std::string& address) {
  if (address.size() <= kHttps.size() || address.compare(0, kHttps.size(), kHttps) != 0) return false;
  if (address[kHttps.size()] == '/') return false;  // no host
  for (unsigned char c : address)
    if (c <= ' ' || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
  return true;
}

// A path as the path part of a file address: unreserved characters and '/' stay, the rest
// is percent-encoded byte by byte.
std::string encodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half of the byte first, then the low half: a space, 0x20, becomes "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

const Link* LinkBook::find(const std::string& menu, const std::string& button) const {
  auto m = menus.find(menu);
  if (m == menus.end()) return nullptr;
  auto b = m->second.find(button);
  return b == m->second.end() ? nullptr : &b->second;
}

LinkBook readLinkBook(const std::string& file) {
  LinkBook book;
  const std::string shown = std::filesystem::path(file).filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    book.faults.push_back(shown + ": cannot be read");
    return book;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the next test turns
  // into a fault.
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    book.faults.push_back(shown + ": not a JSON object");
    return book;
  }
  for (const auto& [menu, buttons] : root.items()) {
    if (!menu.empty() && menu.front() == '_') continue;  // notes for whoever edits the file
    if (!buttons.is_object()) {
      book.faults.push_back(shown + ": " + menu + ": not an object of buttons");
      continue;
    }
    for (const auto& [button, entry] : buttons.items()) {
      const std::string where = shown + ": " + menu + "." + button;
      // The order counts: contains() must succeed before the const lookup, which is undefined for
      // a key that is absent.
      if (!entry.is_object() || !entry.contains("address") || !entry["address"].is_string()) {
        book.faults.push_back(where + ": needs an \"address\" string");
        continue;
      }
      Link link;
      link.address = entry["address"].get<std::string>();
      if (entry.contains("label") && entry["label"].is_string()) link.label = entry["label"].get<std::string>();
      // The menu's map is created here, so a menu without one usable entry does not appear in the
      // book.
      book.menus[menu][button] = std::move(link);
    }
  }
  return book;
}

LinkAddress resolveLinkAddress(const std::string& entry, const std::string& docsDir) {
  if (plainHttpsAddress(entry)) return {entry, ""};
  if (entry.compare(0, kDocs.size(), kDocs) == 0) {
    const std::string page = entry.substr(kDocs.size());
    if (!plainPageName(page)) return {"", "\"" + entry + "\" is not a page of the game"};
    std::error_code error;
    // Gives an absolute path with links and dots resolved, as a file address needs; the error_code
    // form reports failure without throwing.
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::path(docsDir) / page, error);
    if (error || !std::filesystem::is_regular_file(path, error))
      return {"", "the page \"" + entry + "\" is not installed"};
    return {"file://" + encodePath(path.string()), ""};
  }
  return {"", "\"" + entry + "\" is neither an https address nor a page of the game"};
}

bool openLink(Game& game, const std::string& entry) {
  LinkAddress link = resolveLinkAddress(entry, game.shared<FrontEndConfig>().docsDir);
  if (!link.ok()) {
    game.log("Link refused: " + link.refusal);
    return false;
  }
  if (!game.addressOpener().open(link.address)) {
    game.log("Could not open " + link.address);
    return false;
  }
  return true;
}

}  // namespace outposts
