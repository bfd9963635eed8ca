// DeviceLog: where a device service writes its lines for the engine log.
//
// Device services (sound, the address opener, adverts) are made before the Game that
// owns them, and so before its Log exists. Lines written until attach() are kept and
// handed over then, in order; after it they go straight to the Log, which must outlive
// this. Owned by the service that writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace outposts {

class DeviceLog {
 public:
  // From now on lines go to `log`; those kept so far go there first.
  void attach(Log& log) {
    log_ = &log;
    for (std::string& line : pending_) log_->write(std::move(line));
    pending_.clear();
  }
  void write(std::string line) {
    if (log_)
      log_->write(std::move(line));
    else
      pending_.push_back(std::move(line));
  }

 private:
  Log* log_ = nullptr;
  std::vector<std::string> pending_;
};

}  // namespace outposts
