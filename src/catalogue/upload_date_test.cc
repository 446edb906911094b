/*
 * Checks readUploadDate from two tables, one of texts that must yield an exact month, day and
 * year, the other of texts that must yield nothing.
 */
#include "catalogue/upload_date.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorix {
namespace {

TEST(UploadDate, ReadsRealDatesAcrossTheCenturyPivot) {
  struct Case {
    std::string stored;
    int month, day, year;
  };
  // The pivot lies between 79 and 80: 12-31-79 reads as 2079, 01-01-80 as 1980.
  const Case cases[] = {
      {"05-30-90", 5, 30, 1990}, {"12-31-79", 12, 31, 2079}, {"01-01-80", 1, 1, 1980},
      {"01-01-00", 1, 1, 2000},  {"02-29-00", 2, 29, 2000},  {"02-29-96", 2, 29, 1996},
      {"12-22-26", 12, 22, 2026},
  };
  for (const Case& c : cases) {
    std::optional<Date> date = readUploadDate(c.stored);
    ASSERT_TRUE(date.has_value()) << c.stored;
    EXPECT_EQ(c.month, date->month) << c.stored;
    EXPECT_EQ(c.day, date->day) << c.stored;
    EXPECT_EQ(c.year, date->year) << c.stored;
  }
}

TEST(UploadDate, TextThatNamesNoDayIsNoDate) {
  // 1999 has no 29 February; the last two entries are one character short and one too long.
  const std::string junk[] = {
      "13-45-99", "02-29-99", "02-30-96", "00-10-90", "04-31-90", "05-00-90", "        ",
      std::string(8, '\0'), "05/30/90", "5-30-90 ", "AB-CD-EF", "05-30-9", "05-30-901",
  };
  for (const std::string& text : junk) EXPECT_FALSE(readUploadDate(text).has_value()) << text;
}

}  // namespace
}  // namespace velmorix
