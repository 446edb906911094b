#include "output/column_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "output/numbers.h"

namespace velmorix {

namespace {

// Puts n blanks, as copyLineBytes puts a piece.
void blankLineBytes(char* to, size_t n) {
  static constexpr char kBlanks[65] = "                                                                ";
  if (n > 64) {
    std::memset(to, ' ', n);
    return;
  }
  copyLineBytes(to, kBlanks, n);
}

// The characters of one line as they are put in place, in storage its
// caller has sized.
struct LineWriter {
  char* at;

  void put(char c) { *at++ = c; }
  void put(std::string_view text) {
    copyLineBytes(at, text.data(), text.size());
    at += text.size();
  }
  void blanks(size_t n) {
    blankLineBytes(at, n);
    at += n;
  }
};

// The exponent form of a whole value too wide for its field by 5 or more:
// a sign position, width - 1 significant digits rounded half away from zero
// on the exact digits, "E", the sign and the power in two digits. Only
// values with more digits than the field take this form, so the power is
// always positive. A single-precision value has at most 39 digits, so the
// power stays below 39; a power of 100 or more would be written with all its
// digits. A one-column field keeps one significant digit, since none would
// show nothing of the value.
void putExponentForm(LineWriter& line, size_t width, bool negative, std::string_view digits) {
  size_t kept = std::max<size_t>(width - 1, 1);
  std::string significant(digits.substr(0, kept));
  size_t power = digits.size() - kept;
  if (digits[kept] >= '5') {
    size_t at = kept;
    while (at > 0 && significant[at - 1] == '9') significant[--at] = '0';
    if (at > 0) {
      ++significant[at - 1];
    } else {
      // All nines carried over: one more power of ten.
      significant.assign(kept, '0');
      significant[0] = '1';
      ++power;
    }
  }
  line.put(negative ? '-' : ' ');
  line.put(significant);
  line.put("E+");
  if (power < 10) line.put('0');
  char powerText[kLongestWholeNumber];
  line.put(std::string_view(powerText, putWholeNumber(powerText, static_cast<long long>(power))));
}

// A number in a digit field of the given width.
void putNumber(LineWriter& line, size_t width, double value) {
  // Most numbers are whole and small, sizes and counts: their digits come
  // straight from the integer, and nothing needs rounding. Such a number
  // up to four characters too wide is still its digits, after the mark.
  if (value > -4294967296.0 && value < 4294967296.0) {
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    uint32_t whole = static_cast<uint32_t>(magnitude);
    if (whole == magnitude) {
      char digits[10];
      const char* first = putDigitsBefore(digits + sizeof digits, whole);
      std::string_view shown(first, static_cast<size_t>(digits + sizeof digits - first));
      size_t length = shown.size() + (negative ? 1 : 0);
      if (length <= width) {
        line.blanks(width - length);
        if (negative) line.put('-');
        line.put(shown);
        return;
      }
      if (length <= width + 4) {
        line.put('%');
        if (negative) line.put('-');
        line.put(shown);
        return;
      }
    }
  }
  if (!std::isfinite(value)) {
    // No decoded value is infinite or not a number; should one arrive, it
    // is shown as an overflowing field rather than as digits it lacks.
    line.put('%');
    line.put(value < 0 ? '-' : ' ');
    line.put(std::isnan(value) ? "NAN" : "INF");
    return;
  }
  // std::round takes halves away from zero and works on the exact binary
  // value, so 2.4999998 stays 2 where a short decimal form would say 2.5.
  double whole = std::round(value);
  // A small negative value rounds to zero and is written as 0, without sign.
  bool negative = whole < 0;
  char buffer[kLongestWholeValue];
  std::string_view digits(buffer, static_cast<size_t>(putWholeValue(buffer, std::fabs(whole)) - buffer));
  size_t length = digits.size() + (negative ? 1 : 0);
  if (length <= width) {
    line.blanks(width - length);
    if (negative) line.put('-');
    line.put(digits);
    return;
  }
  line.put('%');
  if (length <= width + 4) {
    if (negative) line.put('-');
    line.put(digits);
    return;
  }
  putExponentForm(line, width, negative, digits);
}

}  // namespace

char* putDigitField(char* to, size_t width, double value) {
  LineWriter line{to};
  putNumber(line, width, value);
  return line.at;
}

std::ptrdiff_t putColumnNumber(char* column, const LineTemplate& templ, const TemplateField& at, size_t lastLength,
                               double value) {
  char* end = putDigitField(column, at.length, value);
  std::ptrdiff_t moved = (end - column) - static_cast<std::ptrdiff_t>(at.length);
  if (moved != 0) copyBlankedAfterField(end, templ, at, lastLength);
  return moved;
}

void refuseColumnText() { throw std::length_error("a text longer than its line has room for"); }

}  // namespace velmorix
