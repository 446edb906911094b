#include "host/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace velmorix {

Date dateOfEpoch(long long seconds) {
  // Within years 1 to 9999 the date is the day's number in the calendar:
  // the C library's conversion would read the time zone's file first, for
  // a date that has none.
  constexpr long long kSecondsPerDay = 86400;
  constexpr long long kYear1 = -62135596800;   // 0001-01-01T00:00:00Z
  constexpr long long kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z
  if (seconds >= kYear1 && seconds < kYear10000) {
    long long days = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    return dateOfDayNumber(static_cast<long>(days));
  }
  time_t t = static_cast<time_t>(seconds);
  struct tm parts {};
  gmtime_r(&t, &parts);
  return Date{parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
}

bool isRealDate(const Date& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  int last = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= last;
}

// The civil-calendar day count of the proleptic Gregorian calendar, with
// years counted from March so that the leap day ends a year.
long dayNumber(const Date& date) {
  long y = date.year - (date.month <= 2 ? 1 : 0);
  long era = (y >= 0 ? y : y - 399) / 400;
  long yearOfEra = y - era * 400;
  long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

Date dateOfDayNumber(long days) {
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long dayOfEra = days - era * 146097;
  long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long monthFromMarch = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Date{month, day, year};
}

namespace {

class RealClock : public Clock {
 public:
  RealClock() {
    // Reproducible builds and tests fix the date this way.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
      char* end = nullptr;
      errno = 0;
      long long seconds = std::strtoll(epoch, &end, 10);
      if (errno == 0 && end != epoch && *end == '\0') fixed_ = dateOfEpoch(seconds);
    }
  }

  Date today() override {
    if (fixed_) return *fixed_;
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
  std::optional<Date> fixed_;
  bool known_ = false;
  time_t second_ = 0;
  Date date_;
};

}  // namespace

std::unique_ptr<Clock> makeRealClock() { return std::make_unique<RealClock>(); }

}  // namespace velmorix
