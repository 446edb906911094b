#include "host/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace velmorix {

Date dateOfEpoch(long long seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm parts {};
  gmtime_r(&t, &parts);
  return Date{parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
}

namespace {

class RealClock : public Clock {
 public:
  Date today() override {
    // Reproducible builds and tests fix the date this way.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
      char* end = nullptr;
      errno = 0;
      long long seconds = std::strtoll(epoch, &end, 10);
      if (errno == 0 && end != epoch && *end == '\0') return dateOfEpoch(seconds);
    }
    time_t now = time(nullptr);
    struct tm parts {};
    localtime_r(&now, &parts);
    return Date{parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
  }
};

}  // namespace

std::unique_ptr<Clock> makeRealClock() { return std::make_unique<RealClock>(); }

}  // namespace velmorix
