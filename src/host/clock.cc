#include "host/clock.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/failure.h"

namespace velmorix {

Date dateOfSourceEpoch(std::string_view value) {
  const std::string subject = "SOURCE_DATE_EPOCH=" + std::string(value);
  // Digits, after a minus for a moment before 1970: what `date +%s` gives.
  // A blank, a plus, a fraction or a letter is no such number, and no
  // value stands for today.
  bool negative = !value.empty() && value[0] == '-';
  std::string_view digits = value.substr(negative ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    fail(kIllegalFunctionCall, subject + " is not a whole number of seconds");
  // The headers' years have four digits: 1970-01-01 to 9999-12-31. Counting
  // stops past the end, so no number is too long to read.
  constexpr long long kSecondsPerDay = 86400;
  constexpr long long kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z
  long long seconds = 0;
  for (char c : digits) {
    seconds = seconds * 10 + (c - '0');
    if (seconds >= kYear10000) break;
  }
  if ((negative && seconds != 0) || seconds >= kYear10000)
    fail(kIllegalFunctionCall, subject + " names a day outside 1970-01-01 to 9999-12-31");
  return dateOfDayNumber(static_cast<long>(seconds / kSecondsPerDay));
}

namespace {

// SOURCE_DATE_EPOCH when it is set, else the system's local date.
class RealClock : public Clock {
 public:
  RealClock() {
    // Reproducible builds and tests fix the date this way. A value that
    // gives no date is kept to fail the run at its first date, inside the
    // trap.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
      try {
        fixed_ = dateOfSourceEpoch(epoch);
      } catch (const Failure& failure) {
        refused_ = failure;
      }
    } else {
      local_ = makeLocalClock();
    }
  }

  Date today() override {
    if (refused_) throw *refused_;
    if (fixed_) return *fixed_;
    return local_->today();
  }

 private:
  std::optional<Date> fixed_;
  std::optional<Failure> refused_;
  std::unique_ptr<Clock> local_;
};

}  // namespace

std::unique_ptr<Clock> makeRealClock() { return std::make_unique<RealClock>(); }

}  // namespace velmorix
