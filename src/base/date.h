// Calendar dates and the arithmetic of days between them.
#pragma once

namespace velmorix {

// A calendar date.
struct Date {
  int month = 1;
  int day = 1;
  int year = 1970;
};

// True when a date is a day of the calendar (no 13th month, no 02-29 of a
// year without one).
bool isRealDate(const Date& date);

// Days from 1970-01-01 to a real date (negative before it), for comparing
// dates and counting days back; dateOfDayNumber turns it back into a date.
long dayNumber(const Date& date);
Date dateOfDayNumber(long days);

}  // namespace velmorix
