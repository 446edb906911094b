// The current date, as the page headers print it.
#pragma once

#include <memory>
#include <string_view>

#include "base/date.h"

namespace velmorix {

// Tells today's date.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() = 0;
};

// The date from SOURCE_DATE_EPOCH (as UTC) when it is set, else local time.
// A value that dateOfSourceEpoch refuses fails every date asked for, so a
// run that asks for one before it writes fails before anything is written.
std::unique_ptr<Clock> makeRealClock();

// The local date from the system's clock and time zone.
std::unique_ptr<Clock> makeLocalClock();

// The UTC date of SOURCE_DATE_EPOCH's value: whole seconds since
// 1970-01-01, digits with an optional minus. Fails with 5, naming the
// variable, for a value that is no such number or whose day is outside
// 1970-01-01 to 9999-12-31, the days a header's four-digit year can show.
Date dateOfSourceEpoch(std::string_view value);

}  // namespace velmorix
