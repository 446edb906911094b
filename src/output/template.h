// Output templates: lines laid out as a row of fields and literal text, and
// the system's templates for the listings and the check report.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "output/numbers.h"
#include "output/text_output.h"

namespace velmorix {

// How a template field shows its item: a string field cuts or pads a text
// to its width; a whole-text field shows all of it; a digit field shows a
// number in its width. A run of more number signs than any field may hold
// stands where a digit field would, and fails the line that reaches it.
enum class TemplateFieldKind : uint8_t { kString, kWholeText, kDigits, kTooWide };

// A field of a template: where it starts, how many template characters it
// spans (for a string or digit field also its width on the line), its kind.
struct TemplateField {
  size_t start = std::string_view::npos;
  size_t length = 0;
  TemplateFieldKind kind = TemplateFieldKind::kString;

  constexpr bool found() const { return start != std::string_view::npos; }
};

// The widest digit field a template may hold.
inline constexpr size_t kMostTemplateDigits = 24;

// The first field of a template text at or after a position; not found when
// only literal text follows.
constexpr TemplateField nextTemplateField(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    switch (text[at]) {
      case '&':
        return {at, 1, TemplateFieldKind::kWholeText};
      case '#': {
        size_t end = std::min(text.find_first_not_of('#', at), text.size());
        return {at, end - at, end - at > kMostTemplateDigits ? TemplateFieldKind::kTooWide : TemplateFieldKind::kDigits};
      }
      case '\\': {
        // A backslash that no second one closes, with only blanks between,
        // is literal text.
        size_t end = text.find_first_not_of(' ', at + 1);
        if (end != std::string_view::npos && text[end] == '\\') return {at, end - at + 1, TemplateFieldKind::kString};
        break;
      }
    }
  }
  return {};
}

// A template text and its fields, laid out once when the template is made
// rather than for every line it forms. Fields: backslash, n blanks,
// backslash (a text cut or padded to n + 2); "&" (a whole text); n number
// signs (a number in n columns). Every other character is literal.
struct UsingTemplate {
  // The fields laid out ahead; a template with more finds the rest as it
  // forms a line.
  static constexpr size_t kLaidOutFields = 8;
  // The most characters a line in fixed columns starts with: the template
  // text before a last whole-text field, or all of it, and the room of
  // such a field.
  static constexpr size_t kMostColumnsLaid = 128;

  constexpr UsingTemplate() = default;
  constexpr UsingTemplate(std::string_view text) : text(text) {
    size_t from = 0;
    while (laidOut < kLaidOutFields) {
      TemplateField field = nextTemplateField(text, from);
      if (!field.found()) {
        allLaidOut = true;
        const TemplateField& last = fields[laidOut > 0 ? laidOut - 1 : 0];
        columnsText = laidOut > 0 && last.kind == TemplateFieldKind::kWholeText ? last.start : text.size();
        fixedColumns = laidOut > 0 && columnsText <= kMostColumnsLaid;
        for (size_t k = 0; k + 1 < laidOut; ++k)
          if (fields[k].kind != TemplateFieldKind::kString && fields[k].kind != TemplateFieldKind::kDigits)
            fixedColumns = false;
        if (fixedColumns) {
          for (size_t i = 0; i < columnsText; ++i) blankFields[i] = text[i];
          for (size_t i = columnsText; i < kMostColumnsLaid; ++i) blankFields[i] = ' ';
          for (size_t k = 0; k < laidOut; ++k)
            for (size_t i = fields[k].start; i < fields[k].start + fields[k].length && i < columnsText; ++i)
              blankFields[i] = ' ';
        }
        return;
      }
      fields[laidOut++] = field;
      // Nothing after a field too wide is ever reached.
      if (field.kind == TemplateFieldKind::kTooWide) {
        allLaidOut = true;
        return;
      }
      from = field.start + field.length;
    }
  }

  std::string_view text;
  std::array<TemplateField, kLaidOutFields> fields{};
  size_t laidOut = 0;
  // True when the fields above are all the template has.
  bool allLaidOut = false;
  // True when all the fields are laid out and every one but the last is a
  // string or digit field, which shows its item in exactly its own width:
  // each field then starts in the line where it starts in the template,
  // unless a number overflows its field. The text before a last whole-text
  // field, or all of it, is then at most kMostColumnsLaid characters.
  bool fixedColumns = false;
  // With fixed columns: the characters of the template text before a last
  // whole-text field, or all of them.
  size_t columnsText = 0;
  // With fixed columns: those characters with every field blank, then
  // blanks: what a line starts as before its fields' items are put.
  std::array<char, kMostColumnsLaid> blankFields{};
};

// One value for a template field: a text, or a number (a whole number or a
// single-precision real, both held exactly).
class TemplateItem {
 public:
  TemplateItem(std::string_view text) : isText_(true), text_(text) {}
  TemplateItem(const std::string& text) : TemplateItem(std::string_view(text)) {}
  TemplateItem(const char* text) : TemplateItem(std::string_view(text)) {}
  TemplateItem(int value) : number_(value) {}
  TemplateItem(float value) : number_(value) {}
  // A single character would pass as its code; give it as a one-character text.
  TemplateItem(char) = delete;
  TemplateItem(unsigned char) = delete;

  // True for a text, false for a number.
  bool isText() const { return isText_; }
  // The text of a text item.
  std::string_view text() const { return text_; }
  // The exact value of a number item.
  double number() const { return number_; }

 private:
  bool isText_ = false;
  std::string_view text_;
  double number_ = 0;
};

// The line the items make through the template, without its line end.
// Error 5 for a template without a field or a digit field over 24 digits,
// 13 for an item of the wrong kind for its field.
std::string formatTemplateLine(const UsingTemplate& templ, std::span<const TemplateItem> items);

// Writes the items through the template to a file, then a line end.
void writeFormatted(OutputTextFile& file, const UsingTemplate& templ, std::initializer_list<TemplateItem> items);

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

// A number that is not whole, negative or too wide for its digit field `at`
// of a template with fixed columns, put at `column`, its place in `line`:
// returns how far the number moves what follows it, which it has laid
// after its own end when that is not 0. The line is started as ColumnLine
// starts it, with `lastLength` the room of a last whole-text field.
std::ptrdiff_t putColumnNumber(char* column, const UsingTemplate& templ, const TemplateField& at, size_t lastLength,
                               double value);
// Lays again the line as a template with fixed columns starts it after
// field `at`, the room `lastLength` of a last whole-text field included,
// from `to` on: where a number too wide for the field has moved it along.
inline void layAfterField(char* to, const UsingTemplate& templ, const TemplateField& at, size_t lastLength) {
  const size_t after = at.start + at.length;
  std::memcpy(to, templ.blankFields.data() + after, templ.columnsText + lastLength - after);
}
// Refuses a last text longer than the room its line was started with.
[[noreturn]] void refuseColumnText();

// A line of a template with fixed columns formed straight into a file's
// buffer, each field's item put in its own columns: the listings write
// thousands of lines through a few templates, and forming each one item by
// item through writeFormatted would be most of a run's work. The template
// and the field of each item are known where the line is written, so each
// field's columns and width are fixed in the code. The line is formed in
// room the caller has taken from the file (kMostBytes, or as many for each
// of several lines formed one after another) and added to the file when
// it is done, so that an entry's lines take one room and one addition. The
// line starts as the template text with its fields blank, and the room of
// a last whole-text field blank too, so an item puts only its own
// characters; every field must then be put once, and end() puts the line
// end and gives the line's length. The line is the one writeFormatted forms
// from the same items. A number too wide for its field takes the field's
// overflow form and moves the template text after it along: the fields
// after such a number must be put after it. Any other order of fields
// gives the same line.
template <const UsingTemplate& Templ>
class ColumnLine {
  static_assert(Templ.fixedColumns);
  static constexpr const TemplateField& kLast = Templ.fields[Templ.laidOut - 1];
  // A last text this long or shorter, as a record's text field is, needs
  // only the template text and its own room laid first, in whole sixteens.
  static constexpr size_t kShortLastText = 40;
  static constexpr size_t kShortLaid =
      std::min(UsingTemplate::kMostColumnsLaid, (Templ.columnsText + kShortLastText + 15) / 16 * 16);

 public:
  // The most bytes a line takes: the line as laid, any digit field
  // overflowing, the text after a last whole-text field and the line end.
  static constexpr size_t kMostBytes = UsingTemplate::kMostColumnsLaid +
                                       UsingTemplate::kLaidOutFields * kMostNumberOverflow + Templ.text.size() +
                                       kLineEnd.size();

  // Starts a line at `line`, with kMostBytes of room; the last field, if it
  // is a whole-text field, takes up to `lastLength` characters. The
  // template text and that room must fit UsingTemplate::kMostColumnsLaid.
  ColumnLine(char* line, size_t lastLength)
      : line_(line), lastLength_(kLast.kind == TemplateFieldKind::kWholeText ? lastLength : 0) {
    if (lastLength_ > UsingTemplate::kMostColumnsLaid - length_) refuseColumnText();
    // The blanked template is laid at once, a fixed-size copy; what lies
    // past the line's end is never added to the file. A last text of a
    // record field's length or less, as most lines end with, needs fewer
    // of the blanks laid.
    if (lastLength_ <= kShortLaid - Templ.columnsText)
      std::memcpy(line_, Templ.blankFields.data(), kShortLaid);
    else
      std::memcpy(line_, Templ.blankFields.data(), UsingTemplate::kMostColumnsLaid);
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
  // copied; the blanks are laid.
  template <size_t F>
  void text(std::string_view text, size_t width) {
    if constexpr (Templ.fields[F].kind == TemplateFieldKind::kWholeText)
      place<F>(width, [text](char* to, size_t) { copyLineBytes(to, text.data(), text.size()); });
    else
      place<F>(width, [text](char* to, size_t n) { copyLineBytes(to, text.data(), std::min(n, text.size())); });
  }
  // A number in digit field F, shown as writeFormatted shows it.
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
  // digits, with the line as laid after the field moved along past them;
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
    layAfterField(column + 1 + count, Templ, at, lastLength_);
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
      static_assert(F + 1 == Templ.laidOut, "a whole-text field is the last");
      // The last field: the text in the blanks laid for it, then what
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
  size_t length_ = Templ.columnsText;  // the line's length so far: the template text, and a last text put
  std::ptrdiff_t shift_ = 0;            // how far numbers overflowing their fields have moved what follows them
};

// The line of an area listing file: name, size, date, both description lines joined.
inline constexpr UsingTemplate kAreaLineTemplate{R"(\          \  ######   \      \  \                                                                             \)"};

// Line 1 of a master-listing entry: name, size, date, description line 1.
inline constexpr UsingTemplate kEntryTemplate1{R"(\           \ ####### \       \  &)"};

// Line 2 of a master-listing entry: download count, description line 2.
inline constexpr UsingTemplate kEntryTemplate2{R"(                ###              &)"};

// Line 2 of a master-listing entry showing the uploader: uploader, description line 2.
inline constexpr UsingTemplate kEntryTemplate2Uploader{R"(  \                            \ &)"};

// A check-report line for a file the catalogue lacks: name, area letter.
inline constexpr UsingTemplate kExtraFileTemplate{R"(\            \ IS EXTRA FILE IN AREA \ \)"};

// A check-report line for a catalogue entry without its file: name, area letter.
inline constexpr UsingTemplate kMissingFileTemplate{R"(\            \ NOT FOUND IN DIRECTORY \ \)"};

}  // namespace velmorix
