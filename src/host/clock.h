// The current date, as the page headers print it.
#pragma once

#include <memory>

namespace velmorix {

// A calendar date.
struct Date {
  int month = 1;
  int day = 1;
  int year = 1970;
};

// Tells today's date.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() = 0;
};

// A clock that always tells the same date.
class FixedClock : public Clock {
 public:
  explicit FixedClock(Date date) : date_(date) {}
  Date today() override { return date_; }

 private:
  Date date_;
};

// The date from SOURCE_DATE_EPOCH (as UTC) when it is set, else local time.
std::unique_ptr<Clock> makeRealClock();

// The UTC date of a moment given in seconds since the epoch.
Date dateOfEpoch(long long seconds);

// True when a date is a day of the calendar (no 13th month, no 02-29 of a
// year without one).
bool isRealDate(const Date& date);

// Days from 1970-01-01 to a real date (negative before it), for comparing
// dates and counting days back; dateOfDayNumber turns it back into a date.
long dayNumber(const Date& date);
Date dateOfDayNumber(long days);

}  // namespace velmorix
