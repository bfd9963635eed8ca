/*
 * Makes, reads, shows and compares room codes. Text from people passes through normalJoinCode,
 * which yields either eight alphabet symbols or an empty string, and sameJoinCode relies on that
 * form.
 */
#include "net/JoinCode.h"

#include <sys/random.h>

#include <array>
#include <cctype>
#include <cstdint>

namespace outposts {

namespace {

// 32 symbols, five bits each, so every symbol is as likely as another.
constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
// The mask in makeJoinCode gives indices 0 to 31, so the alphabet must hold exactly that many.
static_assert(kAlphabet.size() == 32);

bool inAlphabet(char c) { return kAlphabet.find(c) != std::string_view::npos; }

}  // namespace

std::optional<std::string> makeJoinCode() {
  std::array<uint8_t, kJoinCodeSymbols> bytes{};
  size_t got = 0;
  while (got < bytes.size()) {
    // getrandom may fill only part of the buffer, so the loop asks for the rest.
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  std::string code;
  // 256 is a multiple of 32, so the mask favours no symbol: byte 200 gives index 8, 'A'.
  for (uint8_t b : bytes) code += kAlphabet[b & 31u];
  return code;
}

std::string normalJoinCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!inAlphabet(upper)) return "";
    code += upper;
  }
  return code.size() == kJoinCodeSymbols ? code : "";
}

std::string shownJoinCode(std::string_view normal) {
  if (normal.size() != kJoinCodeSymbols) return std::string(normal);
  return std::string(normal.substr(0, 4)) + "-" + std::string(normal.substr(4));
}

bool sameJoinCode(std::string_view normal, std::string_view typed) {
  const std::string guess = normalJoinCode(typed);
  // Every symbol of the room's code is compared, whatever the guess holds.
  unsigned differ = guess.size() == normal.size() ? 0u : 1u;
  for (size_t i = 0; i < normal.size(); ++i) {
    const char g = i < guess.size() ? guess[i] : '\0';
    differ |= static_cast<unsigned>(static_cast<unsigned char>(g) ^ static_cast<unsigned char>(normal[i]));
  }
  // An unreadable guess becomes "", which would otherwise equal an empty room code.
  return differ == 0 && !normal.empty();
}

}  // namespace outposts
