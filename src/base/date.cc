/*
 * Checks calendar dates and converts them to and from a day count by integer arithmetic alone. The
 * two conversions undo each other for real dates: both work in 400-year eras of 146097 days that
 * begin on March 1, and 719468 shifts the count so that 1970-01-01 is 0.
 */
#include "base/date.h"

namespace velmorix {

bool isRealDate(const Date& date) {
  // The month is checked first because it indexes kDays below.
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
  // Division truncates toward zero, so 399 is taken off to round down: year -1 falls in era -1,
  // not 0.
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
  // The corrections take out the leap days. On the era's last day, 146096, they give 145999 / 365
  // = 399, where plain division would give 400.
  long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long monthFromMarch = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Date{month, day, year};
}

}  // namespace velmorix
