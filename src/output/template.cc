#include "output/template.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/failure.h"

namespace velmorix {

namespace {

// The widest digit field a template may hold.
constexpr size_t kMostDigits = 24;

enum class FieldKind { kString, kWholeText, kDigits };

// A field of a template: where it starts, how many template characters it
// spans (for a string or digit field also its width on the line), its kind.
struct Field {
  size_t start = std::string_view::npos;
  size_t length = 0;
  FieldKind kind = FieldKind::kString;

  bool found() const { return start != std::string_view::npos; }
};

// The first field at or after a position; not found when only literal text
// follows.
Field nextField(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    switch (text[at]) {
      case '&':
        return {at, 1, FieldKind::kWholeText};
      case '#': {
        size_t end = std::min(text.find_first_not_of('#', at), text.size());
        if (end - at > kMostDigits) fail(kIllegalFunctionCall);
        return {at, end - at, FieldKind::kDigits};
      }
      case '\\': {
        // A backslash that no second one closes, with only blanks between,
        // is literal text.
        size_t end = text.find_first_not_of(' ', at + 1);
        if (end != std::string_view::npos && text[end] == '\\') {
          return {at, end - at + 1, FieldKind::kString};
        }
        break;
      }
    }
  }
  return {};
}

// The decimal digits of a whole, non-negative value, exact however large:
// to_chars gives the value's own digits, not a shortened decimal form.
std::string wholeDigits(double magnitude) {
  // Below 2^63 the value is a whole number an integer holds exactly, and
  // its digits come quicker that way.
  if (magnitude < 9223372036854775808.0) return std::to_string(static_cast<uint64_t>(magnitude));
  char digits[std::numeric_limits<double>::max_exponent10 + 2];
  char* end = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 0).ptr;
  return std::string(digits, end);
}

// The exponent form of a whole value too wide for its field by 5 or more:
// a sign position, width - 1 significant digits rounded half away from zero
// on the exact digits, "E", the sign and the power in two digits. Only
// values with more digits than the field take this form, so the power is
// always positive. A single-precision value has at most 39 digits, so the
// power stays below 39; a power of 100 or more would be written with all its
// digits. A one-column field keeps one significant digit, since none would
// show nothing of the value.
void putExponentForm(std::string& line, size_t width, bool negative, const std::string& digits) {
  size_t kept = std::max<size_t>(width - 1, 1);
  std::string significant = digits.substr(0, kept);
  size_t power = digits.size() - kept;
  if (digits[kept] >= '5') {
    size_t at = kept;
    while (at > 0 && significant[at - 1] == '9') significant[--at] = '0';
    if (at > 0) {
      ++significant[at - 1];
    } else {
      // All nines carried over: one more power of ten.
      significant = "1" + std::string(kept - 1, '0');
      ++power;
    }
  }
  line += negative ? '-' : ' ';
  line += significant;
  line += "E+";
  if (power < 10) line += '0';
  line += std::to_string(power);
}

// A number in a digit field of the given width.
void putNumber(std::string& line, size_t width, double value) {
  if (!std::isfinite(value)) {
    // No decoded value is infinite or not a number; should one arrive, it
    // is shown as an overflowing field rather than as digits it lacks.
    line += '%';
    line += value < 0 ? '-' : ' ';
    line += std::isnan(value) ? "NAN" : "INF";
    return;
  }
  // std::round takes halves away from zero and works on the exact binary
  // value, so 2.4999998 stays 2 where a short decimal form would say 2.5.
  double whole = std::round(value);
  // A small negative value rounds to zero and is written as 0, without sign.
  bool negative = whole < 0;
  std::string digits = wholeDigits(std::fabs(whole));
  size_t length = digits.size() + (negative ? 1 : 0);
  if (length <= width) {
    line.append(width - length, ' ');
    if (negative) line += '-';
    line += digits;
    return;
  }
  line += '%';
  if (length <= width + 4) {
    if (negative) line += '-';
    line += digits;
    return;
  }
  putExponentForm(line, width, negative, digits);
}

// One item in its field; error 13 when its kind does not match the field's.
void putItem(std::string& line, const Field& field, const TemplateItem& item) {
  if (item.isText() == (field.kind == FieldKind::kDigits)) fail(kTypeMismatch);
  switch (field.kind) {
    case FieldKind::kString: {
      std::string_view shown = item.text().substr(0, field.length);
      line += shown;
      line.append(field.length - shown.size(), ' ');
      break;
    }
    case FieldKind::kWholeText:
      line += item.text();
      break;
    case FieldKind::kDigits:
      putNumber(line, field.length, item.number());
      break;
  }
}

}  // namespace

std::string formatTemplateLine(UsingTemplate templ, std::span<const TemplateItem> items) {
  std::string_view text = templ.text;
  Field first = nextField(text, 0);
  if (!first.found()) fail(kIllegalFunctionCall);
  std::string line;
  // Room for the longest line of the system's templates, so that a line is
  // built without growing its storage.
  line.reserve(160);
  line += text.substr(0, first.start);
  Field pending = first;
  for (size_t i = 0; i < items.size(); ++i) {
    putItem(line, pending, items[i]);
    size_t after = pending.start + pending.length;
    Field next = nextField(text, after);
    if (next.found()) {
      line += text.substr(after, next.start - after);
      pending = next;
      continue;
    }
    line += text.substr(after);
    // Items left over when the template ends go through it again from its
    // first character, on the same line.
    if (i + 1 < items.size()) {
      line += text.substr(0, first.start);
      pending = first;
    }
  }
  return line;
}

void writeFormatted(OutputTextFile& file, UsingTemplate templ, std::initializer_list<TemplateItem> items) {
  // The line is formed whole before any of it is written, so an item that
  // fails leaves nothing of its line in the file.
  writeText(file, formatTemplateLine(templ, std::span(items.begin(), items.size())), true);
}

}  // namespace velmorix
