/*
 * Forms the numbers and dates that the header's inline functions pass on: whole values beyond long
 * long, and dates with a part outside its usual range. The put functions write into the caller's
 * buffer with no terminating NUL and return the end of what they wrote, so the functions that
 * return a string build it from the buffer's start and that end.
 */
#include "output/numbers.h"

#include <charconv>
#include <cmath>

namespace velmorix {

namespace {

// Puts a number in at least `width` characters, zeros before its digits
// and its sign, if any, in the first of them.
char* putZeroPadded(char* to, int value, size_t width) {
  if (value < 0) {
    *to++ = '-';
    if (width > 0) --width;
  }
  // Subtracting in unsigned arithmetic gives the magnitude of even the lowest int, which plain
  // negation would overflow.
  const auto magnitude = static_cast<uint32_t>(value < 0 ? 0U - static_cast<uint32_t>(value) : value);
  const size_t digits = decimalDigits(magnitude);
  for (size_t i = digits; i < width; ++i) *to++ = '0';
  return putDigitsBefore(to + digits, magnitude) + digits;
}

}  // namespace

char* putLargeWholeValue(char* to, double whole, char separator) {
  char digits[kLongestWholeValue];
  const double magnitude = std::fabs(whole);
  const auto count = static_cast<size_t>(
      std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 0).ptr - digits);
  if (whole < 0) *to++ = '-';
  for (size_t i = 0; i < count; ++i) {
    // count - i digits are still to come, so seven digits get separators before indexes 1 and 4; i
    // > 0 keeps one from leading.
    if (separator != '\0' && i > 0 && (count - i) % 3 == 0) *to++ = separator;
    *to++ = digits[i];
  }
  return to;
}

std::string wholeValueText(double whole, char separator) {
  char text[kLongestWholeValue];
  return std::string(text, putWholeValue(text, whole, separator));
}

char* putOtherIsoDate(char* to, const Date& date) {
  to = putZeroPadded(to, date.year % 10000, 4);
  *to++ = '-';
  to = putZeroPadded(to, date.month % 100, 2);
  *to++ = '-';
  return putZeroPadded(to, date.day % 100, 2);
}

std::string isoDateText(const Date& date) {
  char text[16];
  return std::string(text, putIsoDate(text, date));
}

std::string monthDayYear(const Date& date) {
  char text[16];
  char* to = putZeroPadded(text, date.month % 100, 2);
  *to++ = '-';
  to = putZeroPadded(to, date.day % 100, 2);
  *to++ = '-';
  to = putZeroPadded(to, date.year % 10000, 4);
  return std::string(text, to);
}

}  // namespace velmorix
