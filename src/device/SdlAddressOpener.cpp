/*
 * Decides whether an address may be shown and, if so, hands it to a launch function. open() puts
 * each address through allows(), which accepts https addresses by their host and file addresses by
 * where their path really leads. For files the order matters: the query and fragment are cut, the
 * escapes decoded, the path resolved, and only then compared with the docs folder, which the
 * constructor resolved the same way.
 */
#include "device/SdlAddressOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

namespace outposts {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Control characters, spaces and bytes the shell or a browser might read otherwise.
bool hasUnsafeCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '`';
  });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes decoded; none when an escape is malformed or decodes to a control character.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Checked after decoding, since an escape such as %0A hides a control character from the check
  // on the raw address. A decoded space is accepted, so file names may contain %20.
  if (std::any_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return std::nullopt;
  return out;
}

// Compares whole path components, not characters, so /a/docs2/x does not count as inside /a/docs.
// Both paths must be resolved beforehand, because ".." is not interpreted here.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto f = file.begin(), d = folder.begin();
  for (; d != folder.end(); ++d, ++f) {
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();  // strictly below the folder, not the folder itself
}

// The weak form accepts a path whose last parts do not exist, which the docs folder may not; on an
// error only the text of the path is tidied.
std::filesystem::path canonicalOrSelf(const std::filesystem::path& p) {
  std::error_code error;
  std::filesystem::path c = std::filesystem::weakly_canonical(p, error);
  return error ? p.lexically_normal() : c;
}

}  // namespace

SdlAddressOpener::SdlAddressOpener(std::filesystem::path docsDir, Launch launch)
    : docs_(canonicalOrSelf(docsDir)), launch_(std::move(launch)) {
  // A trailing slash leaves an empty last component, which isInside() would fail to match against
  // any file's path.
  if (docs_.filename().empty()) docs_ = docs_.parent_path();  // "docs/" names the folder too
  if (!launch_) launch_ = [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; };
}

bool SdlAddressOpener::allows(const std::string& address) const {
  if (address.empty() || hasUnsafeCharacter(address)) return false;
  if (startsWithNoCase(address, "https://")) {
    const std::string rest = address.substr(8);
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    return !host.empty() && host.find('@') == std::string::npos && host[0] != ':';
  }
  if (startsWithNoCase(address, "file://")) {
    std::string rest = address.substr(7);
    if (rest.empty() || rest[0] != '/') return false;  // a host, or no path
    // Cut before decoding, so that an escaped %23 or %3F stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::optional<std::string> path = percentDecoded(rest);
    if (!path || path->empty() || path->find('\0') != std::string::npos) return false;
    return isInside(canonicalOrSelf(*path), docs_);
  }
  return false;
}

bool SdlAddressOpener::open(const std::string& address) {
  if (!allows(address)) {
    std::string shown;
    // Control characters become '?', so a refused address cannot break the log line.
    for (char c : address) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    log_.write("Refused to open address: " + shown);
    return false;
  }
  if (!launch_(address)) {
    log_.write("The system could not open the address: " + address);
    return false;
  }
  return true;
}

}  // namespace outposts
