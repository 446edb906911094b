#include "host/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace velmorix {
namespace {

// A fixed date is the UTC day the C library gives the same second, across
// day ends, leap days, before 1970 and the ends of years 1 to 9999; past
// them it is still the C library's.
TEST(DateOfEpoch, IsTheUtcDayOfTheSecond) {
  for (long long seconds : {0LL, 86399LL, 86400LL, -1LL, -86400LL, -86401LL, 644328000LL, 951782400LL, 951868799LL,
                            4107542400LL, -62135596800LL, -62135596801LL, 253402300799LL, 253402300800LL}) {
    SCOPED_TRACE(seconds);
    time_t t = static_cast<time_t>(seconds);
    struct tm parts {};
    gmtime_r(&t, &parts);
    Date date = dateOfEpoch(seconds);
    EXPECT_EQ(parts.tm_mon + 1, date.month);
    EXPECT_EQ(parts.tm_mday, date.day);
    EXPECT_EQ(parts.tm_year + 1900, date.year);
  }
}

}  // namespace
}  // namespace velmorix
