/*
 * Checks the day count against known dates, across a leap day and through round trips in both
 * directions.
 */
#include "base/date.h"

#include <gtest/gtest.h>

namespace velmorix {
namespace {

TEST(Date, DayNumbersCountDaysAndTurnBack) {
  EXPECT_EQ(0, dayNumber(Date{1, 1, 1970}));
  EXPECT_EQ(-1, dayNumber(Date{12, 31, 1969}));
  EXPECT_EQ(dayNumber(Date{12, 22, 2026}) - 7, dayNumber(Date{12, 15, 2026}));
  EXPECT_EQ(dayNumber(Date{3, 1, 2000}) - 1, dayNumber(Date{2, 29, 2000}));
  // The first count lies before year 0, so it exercises the rounding down of negative eras both
  // ways.
  for (long day : {-1000000L, -1L, 0L, 11000L, 20809L, 40000L}) {
    Date date = dateOfDayNumber(day);
    EXPECT_TRUE(isRealDate(date));
    EXPECT_EQ(day, dayNumber(date));
  }
  Date back = dateOfDayNumber(dayNumber(Date{12, 22, 2026}) - 7);
  EXPECT_EQ(12, back.month);
  EXPECT_EQ(15, back.day);
  EXPECT_EQ(2026, back.year);
}

}  // namespace
}  // namespace velmorix
