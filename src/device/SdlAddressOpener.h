// SdlAddressOpener: shows addresses in the system's browser (SDL_OpenURL), after checking
// them; DesktopAdverts: the adverts of a desktop build, which shows none.
//
// The opener takes two kinds of address and refuses everything else with a log line
// "Refused to open address: ADDRESS" (and returns false):
//   https://HOST...              any secure web address with a host
//   file:///ABSOLUTE/PATH        only a file inside the game's own docs folder (the manual,
//                                the credits, the licence); "..", links and %-escapes are
//                                resolved before the check, so none leads out of it
// Never taken: other schemes (http:, javascript:, data:, ...), relative paths, file
// addresses with a host, and any address with spaces or control characters.
//
// Owned by Game (through GameConfig); calls on the game's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device/DeviceLog.h"
#include "platform/Services.h"

namespace outposts {

class SdlAddressOpener final : public AddressOpener {
 public:
  // Hands a checked address to the system; false when the system fails to open it.
  using Launch = std::function<bool(const std::string& address)>;

  // `docsDir`: the folder whose files may be opened (it need not exist). `launch`: null
  // means SDL_OpenURL; tests give their own so that no browser starts.
  explicit SdlAddressOpener(std::filesystem::path docsDir, Launch launch = nullptr);

  bool open(const std::string& address) override;
  // The check alone: would open() hand the address to the system?
  bool allows(const std::string& address) const;

  void attachLog(Log& log) { log_.attach(log); }

 private:
  std::filesystem::path docs_;  // canonical
  Launch launch_;
  DeviceLog log_;
};

// Records each request and writes "Advert requested: interstitial" (or "show banner",
// "hide banner") to the engine log; nothing is shown.
class DesktopAdverts final : public Adverts {
 public:
  void showInterstitial() override { request("interstitial"); }
  void showBanner() override { request("show banner"); }
  void hideBanner() override { request("hide banner"); }
  void attachLog(Log& log) { log_.attach(log); }

  std::vector<std::string> requests;  // in the order asked

 private:
  void request(const char* what) {
    requests.emplace_back(what);
    log_.write(std::string("Advert requested: ") + what);
  }
  DeviceLog log_;
};

}  // namespace outposts
