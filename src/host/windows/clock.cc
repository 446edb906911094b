#include "host/clock.h"

#include <windows.h>

#include <ctime>

namespace velmorix {

namespace {

class LocalClock : public Clock {
 public:
  Date today() override {
    // Asked for at every page header, many times a second: the local date
    // is read again only when the second has changed.
    std::time_t now = std::time(nullptr);
    if (!known_ || now != second_) {
      SYSTEMTIME local;
      GetLocalTime(&local);
      date_ = Date{local.wMonth, local.wDay, local.wYear};
      second_ = now;
      known_ = true;
    }
    return date_;
  }

 private:
  bool known_ = false;
  std::time_t second_ = 0;
  Date date_;
};

}  // namespace

std::unique_ptr<Clock> makeLocalClock() { return std::make_unique<LocalClock>(); }

}  // namespace velmorix
