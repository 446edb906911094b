#include "host/clock.h"

#include <time.h>

namespace velmorix {

namespace {

class LocalClock : public Clock {
 public:
  Date today() override {
    // The date is asked for at every page header, many times a second; it
    // is worked out again only when the second has changed.
    time_t now = time(nullptr);
    if (!known_ || now != second_) {
      struct tm parts {};
      localtime_r(&now, &parts);
      date_ = Date{parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
      second_ = now;
      known_ = true;
    }
    return date_;
  }

 private:
  bool known_ = false;
  time_t second_ = 0;
  Date date_;
};

}  // namespace

std::unique_ptr<Clock> makeLocalClock() { return std::make_unique<LocalClock>(); }

}  // namespace velmorix
