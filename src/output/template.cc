#include "output/template.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/failure.h"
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

// The most characters a digit field of the given width shows: its width,
// or in overflow the mark, a sign and width + 3 more (the digits of a value
// up to four too wide, else the exponent form).
constexpr size_t mostNumberLength(size_t width) { return width + kMostNumberOverflow; }

// The characters of one line as they are put in place, in storage its
// caller has sized by templateLineBound.
struct LinePen {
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
void putExponentForm(LinePen& line, size_t width, bool negative, std::string_view digits) {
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
void putNumber(LinePen& line, size_t width, double value) {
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

// One item in its field; error 13 when its kind does not match the field's.
void putItem(LinePen& line, const TemplateField& field, const TemplateItem& item) {
  if (item.isText() == (field.kind == TemplateFieldKind::kDigits)) fail(kTypeMismatch);
  switch (field.kind) {
    case TemplateFieldKind::kString: {
      std::string_view shown = item.text().substr(0, field.length);
      line.put(shown);
      line.blanks(field.length - shown.size());
      break;
    }
    case TemplateFieldKind::kWholeText:
      line.put(item.text());
      break;
    case TemplateFieldKind::kDigits:
      putNumber(line, field.length, item.number());
      break;
    case TemplateFieldKind::kTooWide:  // never filled: the line fails where it reaches one
      break;
  }
}

// The field after field `index` of a template, which ends at `after`: laid
// out ahead, or found in the text past the fields laid out. A digit field
// too wide fails the line here, when it is reached.
TemplateField fieldAfter(const UsingTemplate& templ, size_t index, size_t after) {
  TemplateField field;
  if (index + 1 < templ.laidOut)
    field = templ.fields[index + 1];
  else if (!templ.allLaidOut)
    field = nextTemplateField(templ.text, after);
  if (field.found() && field.kind == TemplateFieldKind::kTooWide) fail(kIllegalFunctionCall);
  return field;
}

// The most characters the items make through the template: each item adds
// at most the whole template text before its field, and what its field can
// show of it.
size_t templateLineBound(const UsingTemplate& templ, std::span<const TemplateItem> items) {
  size_t bound = (items.size() + 1) * templ.text.size();
  for (const TemplateItem& item : items)
    bound += item.isText() ? std::max(item.text().size(), templ.text.size()) : mostNumberLength(templ.text.size());
  return bound;
}

// Puts the line the items make through the template at `line`, which has
// room for templateLineBound characters.
void putTemplateLine(LinePen& line, const UsingTemplate& templ, std::span<const TemplateItem> items) {
  std::string_view text = templ.text;
  TemplateField first = templ.laidOut > 0 ? templ.fields[0] : nextTemplateField(text, 0);
  if (!first.found() || first.kind == TemplateFieldKind::kTooWide) fail(kIllegalFunctionCall);
  line.put(text.substr(0, first.start));
  TemplateField pending = first;
  size_t index = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    putItem(line, pending, items[i]);
    size_t after = pending.start + pending.length;
    TemplateField next = fieldAfter(templ, index, after);
    if (next.found()) {
      line.put(text.substr(after, next.start - after));
      pending = next;
      ++index;
      continue;
    }
    line.put(text.substr(after));
    // Items left over when the template ends go through it again from its
    // first character, on the same line.
    if (i + 1 < items.size()) {
      line.put(text.substr(0, first.start));
      pending = first;
      index = 0;
    }
  }
}

}  // namespace

std::ptrdiff_t putColumnNumber(char* column, const UsingTemplate& templ, const TemplateField& at, size_t lastLength,
                               double value) {
  LinePen pen{column};
  putNumber(pen, at.length, value);
  std::ptrdiff_t moved = (pen.at - column) - static_cast<std::ptrdiff_t>(at.length);
  if (moved != 0) layAfterField(pen.at, templ, at, lastLength);
  return moved;
}

void refuseColumnText() { throw std::length_error("a text longer than its line has room for"); }

std::string formatTemplateLine(const UsingTemplate& templ, std::span<const TemplateItem> items) {
  std::string line(templateLineBound(templ, items), ' ');
  LinePen pen{line.data()};
  putTemplateLine(pen, templ, items);
  line.resize(static_cast<size_t>(pen.at - line.data()));
  return line;
}

void writeFormatted(OutputTextFile& file, const UsingTemplate& templ, std::initializer_list<TemplateItem> items) {
  // The line is formed whole in the file's own buffer, and added to the
  // file only once it is, so an item that fails leaves nothing of its line
  // in the file.
  std::span<const TemplateItem> all(items.begin(), items.size());
  char* line = file.room(templateLineBound(templ, all));
  LinePen pen{line};
  putTemplateLine(pen, templ, all);
  file.added(static_cast<size_t>(pen.at - line));
  file.write(kLineEnd);
}

}  // namespace velmorix
