// Whole numbers and dates as the outputs write them: every digit a listing,
// the page, the data or the screen shows is formed here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/date.h"

namespace velmorix {

// The two digits of each number from 00 to 99, for forming numbers two
// digits at a time from the last pair back.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// The three digits of each number from 000 to 999, for the groups of a
// number with a thousands separator.
inline constexpr std::array<char, 3000> kDigitTriples = [] {
  std::array<char, 3000> triples{};
  for (int n = 0; n < 1000; ++n) {
    triples[3 * n] = static_cast<char>('0' + n / 100);
    triples[3 * n + 1] = static_cast<char>('0' + n / 10 % 10);
    triples[3 * n + 2] = static_cast<char>('0' + n % 10);
  }
  return triples;
}();

// Puts the decimal digits of a number so that they end just before `end`,
// from the last back: four at a time while more than four remain, two
// pairs from one division, then two at a time; returns where they begin.
// The arithmetic is of the number's own width: 32 bits take fewer steps.
// A number in a fixed field is put this way, its last digit in the field's
// last column.
template <typename Unsigned>
char* putDigitsBefore(char* end, Unsigned value) {
  char* at = end;
  while (value >= 10000) {
    const auto four = static_cast<uint32_t>(value % 10000);
    value /= 10000;
    at -= 4;
    std::memcpy(at, &kDigitPairs[2 * (four / 100)], 2);
    std::memcpy(at + 2, &kDigitPairs[2 * (four % 100)], 2);
  }
  while (value >= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (value % 100)], 2);
    value /= 100;
  }
  if (value >= 10) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * value], 2);
  } else {
    *--at = static_cast<char>('0' + value);
  }
  return at;
}

// The number of decimal digits of a number, 1 for 0: from its bit length,
// 1233 / 4096 being about log10(2), corrected by one comparison.
inline size_t decimalDigits(uint64_t value) {
  static constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  value |= 1;  // the same count, and a bit to measure
  const int bits = 64 - __builtin_clzll(value);
  const auto guess = static_cast<size_t>(bits * 1233 >> 12);
  return guess + 1 - (value < kPowersOfTen[guess]);
}

// The most characters putWholeNumber puts: 19 digits, 6 separators, a sign.
inline constexpr size_t kLongestWholeNumber = 26;
// The most characters putWholeValue puts: the digits of the largest
// double, a separator before every third of them, a sign.
inline constexpr size_t kLongestWholeValue = (std::numeric_limits<double>::max_exponent10 + 1) * 4 / 3 + 1;

// Puts a whole number at `to` in free form: "-" when it is negative, then
// its digits without leading zeros, with `separator`, when one is given,
// before every third digit from the last (2,419,811). Returns the end of
// what it put. The length is known first, so the digits go from the last
// straight into place.
inline char* putWholeNumber(char* to, long long value, char separator = '\0') {
  uint64_t magnitude = value < 0 ? 0ULL - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const size_t digits = decimalDigits(magnitude);
  const size_t length = digits + (value < 0) + (separator != '\0' ? (digits - 1) / 3 : 0);
  char* end = to + length;
  char* at = end;
  if (separator != '\0') {
    for (; magnitude >= 1000; magnitude /= 1000) {
      at -= 3;
      std::memcpy(at, &kDigitTriples[3 * (magnitude % 1000)], 3);
      *--at = separator;
    }
  }
  putDigitsBefore(at, magnitude);
  if (value < 0) *to = '-';
  return end;
}

// True when a whole value lies within long long, so that its digits come
// from the integer; a larger one is put from its own binary value.
inline bool holdsAsInteger(double whole) {
  return whole >= -9223372036854775808.0 && whole < 9223372036854775808.0;
}

// Puts a whole value beyond long long as putWholeValue puts it.
char* putLargeWholeValue(char* to, double whole, char separator);

// Puts a double that holds a whole value as putWholeNumber puts an
// integer, exact however large: the value's own digits, not the shortest
// decimal form that reads back as it. Negative zero is 0.
inline char* putWholeValue(char* to, double whole, char separator = '\0') {
  if (holdsAsInteger(whole)) return putWholeNumber(to, static_cast<long long>(whole), separator);
  return putLargeWholeValue(to, whole, separator);
}

// The text putWholeValue puts.
std::string wholeValueText(double whole, char separator = '\0');

// The characters of an ISO date.
inline constexpr size_t kIsoDateLength = 10;

// Puts a date outside years 0 to 9999, or of a month or day past 99, as
// putIsoDate puts it.
char* putOtherIsoDate(char* to, const Date& date);

// Puts a date as YYYY-MM-DD at `to`, the year's last four digits and the
// month's and day's last two; returns the end. Inline: the data puts one
// for every record, and a date of years 0 to 9999, as every real one is,
// takes its digits two at a time.
inline char* putIsoDate(char* to, const Date& date) {
  const auto year = static_cast<unsigned>(date.year);
  const auto month = static_cast<unsigned>(date.month);
  const auto day = static_cast<unsigned>(date.day);
  if (year >= 10000 || month >= 100 || day >= 100) return putOtherIsoDate(to, date);
  std::memcpy(to, &kDigitPairs[2 * (year / 100)], 2);
  std::memcpy(to + 2, &kDigitPairs[2 * (year % 100)], 2);
  to[4] = '-';
  std::memcpy(to + 5, &kDigitPairs[2 * month], 2);
  to[7] = '-';
  std::memcpy(to + 8, &kDigitPairs[2 * day], 2);
  return to + kIsoDateLength;
}

// The text putIsoDate puts.
std::string isoDateText(const Date& date);

// A date as MM-DD-YYYY, as the page headers show it, each part cut to its
// last digits as in putIsoDate.
std::string monthDayYear(const Date& date);

}  // namespace velmorix
