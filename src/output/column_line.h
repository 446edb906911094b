// Lines of output templates formed in fixed columns, straight into an
// output file's buffer: the writer of every listing and check-report line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "output/numbers.h"
#include "output/template.h"
#include "output/text_output.h"

namespace velmorix {

// The most characters a number in a digit field shows beyond the field's
// width: the overflow mark, a sign and up to three more digits, or the
// exponent form's.
inline constexpr size_t kMostNumberOverflow = 5;

// Copies the short pieces a line is made of, most a few to 40 characters:
// up to 64 are moved as overlapping 16-, 8- or 4-byte words, which costs
// less than a call to copy.
inline void copyLineBytes(char* to, const char* from, size_t n) {
  if (n >= 16) {
    if (n > 64) {
      std::memcpy(to, from, n);
      return;
    }
    if (n > 32) {
      std::memcpy(to + 16, from + 16, 16);
      std::memcpy(to + n - 32, from + n - 32, 16);
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Puts a number as a digit field of `width` columns shows it: rounded half
// away from zero, right-aligned after blanks; up to four characters too
// wide, "%" and the whole text; wider still, "%" and the exponent form
// (sign position, width - 1 significant digits, E+, two-digit power).
// Returns the end: for a single-precision value in a field of two columns
// or more, at most width + kMostNumberOverflow characters.
char* putDigitField(char* to, size_t width, double value);

// A number that is not whole, negative or too wide for its digit field `at`
// of a template with fixed columns, put at `column`, its place in `line`:
// returns how far the number moves what follows it, which it has copied
// again after its own end when that is not 0. The line is started as ColumnLine
// starts it, with `lastLength` the room of a last whole-text field.
std::ptrdiff_t putColumnNumber(char* column, const LineTemplate& templ, const TemplateField& at, size_t lastLength,
                               double value);
// Copies the blanked line after field `at`, the room `lastLength` of a last
// whole-text field included, to `to`: where a number too wide for the
// field has moved it along.
inline void copyBlankedAfterField(char* to, const LineTemplate& templ, const TemplateField& at, size_t lastLength) {
  const size_t after = at.start + at.length;
  std::memcpy(to, templ.blankedLine.data() + after, templ.fixedLength + lastLength - after);
}
// Refuses a last text longer than the room its line was started with.
[[noreturn]] void refuseColumnText();

// A line of a template with fixed columns formed straight into a file's
// buffer, each field's item put in its own columns: the listings write
// thousands of lines through a few templates, and reading the template
// again for each line, field by field, would be most of a run's work. The
// template and the field of each item are known where the line is
// written, so each field's columns and width are fixed in the code. The line is formed in
// room the caller has taken from the file (kMostBytes, or as many for each
// of several lines formed one after another) and added to the file when
// it is done, so that an entry's lines take one room and one addition. The
// line starts as the template text with its fields blank, and the room of
// a last whole-text field blank too, so an item puts only its own
// characters; every field must then be put once, and end() puts the line
// end and gives the line's length. The line is the one the template's
// rules form from the same items. A number too wide for its field takes
// the field's overflow form and moves the template text after it along:
// the fields after such a number must be put after it. Any other order of fields
// gives the same line.
template <const LineTemplate& Templ>
class ColumnLine {
  static_assert(Templ.fixedColumns);
  static constexpr const TemplateField& kLast = Templ.fields[Templ.fieldCount - 1];
  // A last text this long or shorter, as a record's text field is, needs
  // only the template text and its own room copied first, in whole sixteens.
  static constexpr size_t kShortLastText = 40;
  static constexpr size_t kShortLineCopy =
      std::min(LineTemplate::kLongestBlankedLine, (Templ.fixedLength + kShortLastText + 15) / 16 * 16);

 public:
  // The most bytes a line takes: the blanked line, any digit field
  // overflowing, the text after a last whole-text field and the line end.
  static constexpr size_t kMostBytes = LineTemplate::kLongestBlankedLine +
                                       LineTemplate::kMostFields * kMostNumberOverflow + Templ.text.size() +
                                       kLineEnd.size();

  // Starts a line at `line`, with kMostBytes of room; the last field, if it
  // is a whole-text field, takes up to `lastLength` characters. The
  // template text and that room must fit LineTemplate::kLongestBlankedLine.
  ColumnLine(char* line, size_t lastLength)
      : line_(line), lastLength_(kLast.kind == TemplateFieldKind::kWholeText ? lastLength : 0) {
    if (lastLength_ > LineTemplate::kLongestBlankedLine - length_) refuseColumnText();
    // The blanked line is copied at once, a fixed-size copy; what lies
    // past the line's end is never added to the file. A last text of a
    // record field's length or less, as most lines end with, needs fewer
    // of its blanks copied.
    if (lastLength_ <= kShortLineCopy - Templ.fixedLength)
      std::memcpy(line_, Templ.blankedLine.data(), kShortLineCopy);
    else
      std::memcpy(line_, Templ.blankedLine.data(), LineTemplate::kLongestBlankedLine);
  }

  // A text in string field F, cut to the field's width; in a last
  // whole-text field, the whole text.
  template <size_t F>
  void text(std::string_view text) {
    place<F>(text.size(), [text](char* to, size_t n) { copyLineBytes(to, text.data(), n); });
  }
  // A text of at most `width` characters in field F, blank-padded to the
  // width, put as text() puts the padded text: a record's text field in
  // the columns of its whole width. Only the text's own characters are
  // copied; the blanks are already there.
  template <size_t F>
  void text(std::string_view text, size_t width) {
    if constexpr (Templ.fields[F].kind == TemplateFieldKind::kWholeText)
      place<F>(width, [text](char* to, size_t) { copyLineBytes(to, text.data(), text.size()); });
    else
      place<F>(width, [text](char* to, size_t n) { copyLineBytes(to, text.data(), std::min(n, text.size())); });
  }
  // A number in digit field F, as putDigitField shows it.
  template <size_t F>
  void number(double value) {
    static constexpr const TemplateField& at = Templ.fields[F];
    static_assert(at.kind == TemplateFieldKind::kDigits);
    // Most numbers are sizes and counts, whole and fitting their fields:
    // their digits come straight from the integer into the field's blanks.
    if (value >= 0 && value < 4294967296.0) {
      const auto whole = static_cast<uint32_t>(value);
      if (whole == value && putWhole<F>(whole)) return;
    }
    const std::ptrdiff_t moved = putColumnNumber(line_ + shift_ + at.start, Templ, at, lastLength_, value);
    shift_ += moved;
    length_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(length_) + moved);
  }
  // A whole number in digit field F, as number() shows it: a count that
  // fits its field takes its digits straight from the integer.
  template <size_t F>
  void number(int value) {
    static constexpr const TemplateField& at = Templ.fields[F];
    static_assert(at.kind == TemplateFieldKind::kDigits);
    if (value < 0 || !putWhole<F>(static_cast<uint32_t>(value))) number<F>(static_cast<double>(value));
  }
  // Puts the line end; returns the line's length, its line end included.
  size_t end() {
    std::memcpy(line_ + length_, kLineEnd.data(), kLineEnd.size());
    return length_ + kLineEnd.size();
  }

 private:
  // True when a whole number has at most `Digits` digits.
  template <size_t Digits>
  static bool hasAtMostDigits(uint32_t whole) {
    static constexpr uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
    if constexpr (Digits >= std::size(kPowersOfTen)) return true;
    else return whole < kPowersOfTen[Digits];
  }

  // Puts a whole number in digit field F when it fits, or when it is at
  // most four digits wider, which shows as the overflow mark and all its
  // digits, with the blanked line after the field moved along past them;
  // false for a number wider still, left to putColumnNumber.
  template <size_t F>
  bool putWhole(uint32_t whole) {
    static constexpr const TemplateField& at = Templ.fields[F];
    if (hasAtMostDigits<at.length>(whole)) {
      putDigitsBefore(line_ + shift_ + at.start + at.length, whole);
      return true;
    }
    if (!hasAtMostDigits<at.length + 4>(whole)) return false;
    char* column = line_ + shift_ + at.start;
    char digits[10];
    const char* first = putDigitsBefore(digits + sizeof digits, whole);
    const auto count = static_cast<size_t>(digits + sizeof digits - first);
    column[0] = '%';
    std::memcpy(column + 1, first, count);
    copyBlankedAfterField(column + 1 + count, Templ, at, lastLength_);
    const auto moved = static_cast<std::ptrdiff_t>(1 + count - at.length);
    shift_ += moved;
    length_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(length_) + moved);
    return true;
  }

  // Puts a text of `width` characters in field F, of which putShown(to, n)
  // puts those of the first n that are not the blanks the field already
  // holds.
  template <size_t F, class PutShown>
  void place(size_t width, PutShown putShown) {
    static constexpr const TemplateField& at = Templ.fields[F];
    char* column = line_ + shift_ + at.start;
    if constexpr (at.kind == TemplateFieldKind::kWholeText) {
      static_assert(F + 1 == Templ.fieldCount, "a whole-text field is the last");
      // The last field: the text in the blanks left for it, then what
      // follows the field in the template.
      if (width > lastLength_) refuseColumnText();
      putShown(column, width);
      constexpr std::string_view after = Templ.text.substr(at.start + at.length);
      copyLineBytes(column + width, after.data(), after.size());
      length_ = static_cast<size_t>(column + width - line_) + after.size();
    } else {
      static_assert(at.kind == TemplateFieldKind::kString);
      putShown(column, std::min(width, at.length));
    }
  }

  char* line_;
  size_t lastLength_;                   // the room for a last whole-text field
  size_t length_ = Templ.fixedLength;  // the line's length so far: the template text, and a last text put
  std::ptrdiff_t shift_ = 0;            // how far numbers overflowing their fields have moved what follows them
};

}  // namespace velmorix
