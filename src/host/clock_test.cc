#include "host/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/failure.h"

namespace velmorix {
namespace {

// A fixed date is the UTC day the standard library's calendar gives the
// same second, across day ends, leap days and the ends of the years the
// headers can show.
TEST(DateOfSourceEpoch, IsTheUtcDayOfTheSecond) {
  for (long long seconds : {0LL, 86399LL, 86400LL, 644328000LL, 951782400LL, 951868799LL, 4107542400LL,
                            253402214400LL, 253402300799LL}) {
    SCOPED_TRACE(seconds);
    std::chrono::year_month_day day{
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
    Date date = dateOfSourceEpoch(std::to_string(seconds));
    EXPECT_EQ(static_cast<unsigned>(day.month()), static_cast<unsigned>(date.month));
    EXPECT_EQ(static_cast<unsigned>(day.day()), static_cast<unsigned>(date.day));
    EXPECT_EQ(static_cast<int>(day.year()), date.year);
  }
  // Leading zeros and a minus before zero still say a whole second.
  for (const char* value : {"-0", "0000"}) EXPECT_EQ(1970, dateOfSourceEpoch(value).year) << value;
  EXPECT_EQ(2, dateOfSourceEpoch("0644328000").day);
}

// A value that is no whole number of seconds, or whose day a four-digit
// year cannot show, fails naming the variable and the value: never today
// in its place, never a year such as 0468 or //''.
TEST(DateOfSourceEpoch, ValuesThatGiveNoDateFail) {
  const std::string notWhole = " is not a whole number of seconds";
  const std::string outside = " names a day outside 1970-01-01 to 9999-12-31";
  const struct {
    std::string value;
    std::string why;
  } cases[] = {
      {"", notWhole},
      {"abc", notWhole},
      {"644328000x", notWhole},
      {" 644328000", notWhole},
      {"+644328000", notWhole},
      {"644328000.5", notWhole},
      {"-", notWhole},
      {"-1", outside},
      {"-99999999999", outside},
      {"253402300800", outside},
      {"9223372036854775807", outside},
      {"99999999999999999999999999999999", outside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      dateOfSourceEpoch(c.value);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(kIllegalFunctionCall, failure.number());
      EXPECT_EQ("SOURCE_DATE_EPOCH=" + c.value + c.why, failure.subject());
    }
  }
}

}  // namespace
}  // namespace velmorix
