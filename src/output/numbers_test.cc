/*
 * Checks the number and date forms against fixed texts and against std::to_string, which serves as
 * an independent source of digits. The random values come from generators with fixed seeds, so a
 * failing value comes up again on the next run. Small helpers turn the pointer-returning functions
 * into strings that can be compared.
 */
#include "output/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velmorix {
namespace {

// The buffer has no room to spare: the lowest long long with separators takes all 26 characters,
// 19 digits, 6 separators and the sign.
std::string wholeNumber(long long value, char separator = '\0') {
  char text[kLongestWholeNumber];
  return std::string(text, putWholeNumber(text, value, separator));
}

// Digits put four, two or one at a time, across each boundary between
// those steps, in 32 and 64 bits: each number's digits as std::to_string
// gives them, ending where they were asked to.
TEST(PutDigitsBefore, EveryWidthOfNumber) {
  std::vector<unsigned long long> values = {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001, 99999, 100000,
                                            999999, 1000000, 9999999, 10000000, 12345678, 99999999, 100000000,
                                            4294967295ULL, 4294967296ULL, std::numeric_limits<unsigned long long>::max()};
  std::mt19937_64 random(7);
  // The random shift of 0 to 63 bits spreads the values over short and long numbers; unshifted,
  // nearly all would have 18 to 20 digits.
  for (int i = 0; i < 200; ++i) values.push_back(random() >> (random() % 64));
  for (unsigned long long value : values) {
    char text[32];
    char* end = text + sizeof text;
    const std::string expected = std::to_string(value);
    EXPECT_EQ(expected, std::string(putDigitsBefore(end, value), end)) << value;
    // The same digits must come from the 32-bit instantiation, which can only be given values that
    // fit it.
    if (value <= std::numeric_limits<uint32_t>::max()) {
      EXPECT_EQ(expected, std::string(putDigitsBefore(end, static_cast<uint32_t>(value)), end)) << value;
    }
  }
}

TEST(WholeNumber, FreeFormGroupedOrNot) {
  const struct {
    long long value;
    const char* plain;
    const char* grouped;
  } cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {45678, "45678", "45,678"},
      {100000, "100000", "100,000"},
      {2419811, "2419811", "2,419,811"},
      {-1, "-1", "-1"},
      {-1000, "-1000", "-1,000"},
      {-999999, "-999999", "-999,999"},
      {std::numeric_limits<long long>::max(), "9223372036854775807", "9,223,372,036,854,775,807"},
      {std::numeric_limits<long long>::min(), "-9223372036854775808", "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.plain, wholeNumber(c.value)) << c.value;
    EXPECT_EQ(c.grouped, wholeNumber(c.value, ',')) << c.value;
    if (c.value > -(1LL << 53) && c.value < (1LL << 53)) {  // a double holds it exactly
      EXPECT_EQ(c.plain, wholeValueText(static_cast<double>(c.value))) << c.value;
    }
  }
}

// Every count of digits, against std::to_string with the separators put
// in from the last digit back.
TEST(WholeNumber, EveryCountOfDigits) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 2000; ++i) {
    long long value = static_cast<long long>(random() >> (random() % 64));
    if (i % 2) value = -value;
    std::string expected = std::to_string(value);
    EXPECT_EQ(expected, wholeNumber(value)) << value;
    // Works back from the end and stops at the sign: -123456 gets its comma at index 4, then at is
    // 4 and expected[0] is '-', so no comma follows the sign. Testing at > 3 first keeps at - 4
    // from wrapping.
    for (size_t at = expected.size(); at > 3 && expected[at - 4] != '-'; at -= 3) expected.insert(at - 3, ",");
    EXPECT_EQ(expected, wholeNumber(value, ',')) << value;
  }
}

// A whole value past long long shows its own digits, not a shortened form.
TEST(WholeNumber, LargeValuesExact) {
  // The lowest long long still goes through the integer, while 9223372036854775808.0 is the first
  // value past it. The digits of 1e30 are those of the nearest double, hence not a one followed by
  // zeros.
  const struct {
    double value;
    const char* plain;
    const char* grouped;
  } cases[] = {
      {-0.0, "0", "0"},
      {123456789012.0, "123456789012", "123,456,789,012"},
      {-9223372036854775808.0, "-9223372036854775808", "-9,223,372,036,854,775,808"},
      {9223372036854775808.0, "9223372036854775808", "9,223,372,036,854,775,808"},
      {1e30, "1000000000000000019884624838656", "1,000,000,000,000,000,019,884,624,838,656"},
      {-1e30, "-1000000000000000019884624838656", "-1,000,000,000,000,000,019,884,624,838,656"},
      {FLT_MAX, "340282346638528859811704183484516925440", "340,282,346,638,528,859,811,704,183,484,516,925,440"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.plain, wholeValueText(c.value)) << c.value;
    EXPECT_EQ(c.grouped, wholeValueText(c.value, ',')) << c.value;
  }
  // The largest double fits the longest text.
  const std::string largest = wholeValueText(DBL_MAX, ',');
  // 309 digits take (309 - 1) / 3 = 102 separators; the negative value below adds a sign, 412
  // characters in all.
  EXPECT_EQ(309u + 102u, largest.size());
  EXPECT_LE(wholeValueText(-DBL_MAX, ',').size(), kLongestWholeValue);
}

TEST(Dates, IsoAndHeaderForms) {
  // Dates are given as month, day, year. Year 12345 keeps 12345 % 10000 = 2345; year -5 becomes a
  // huge unsigned number, so putIsoDate hands it to putOtherIsoDate, where the sign takes one of
  // the four places: -005.
  const struct {
    Date date;
    const char* iso;
    const char* header;
  } cases[] = {
      {{6, 2, 1990}, "1990-06-02", "06-02-1990"},
      {{12, 31, 2079}, "2079-12-31", "12-31-2079"},
      {{1, 1, 1}, "0001-01-01", "01-01-0001"},
      {{10, 10, 12345}, "2345-10-10", "10-10-2345"},
      {{3, 4, -5}, "-005-03-04", "03-04--005"},
  };
  for (const auto& c : cases) {
    char text[16];
    EXPECT_EQ(c.iso, std::string(text, putIsoDate(text, c.date)));
    EXPECT_EQ(c.header, monthDayYear(c.date));
  }
}

}  // namespace
}  // namespace velmorix
