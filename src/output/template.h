// Output templates: a line laid out as a row of fields and literal text,
// parsed when the template is made. The lines of the listings and of the
// check report are formed through such templates in fixed columns
// (column_line.h); the templates themselves are in system_templates.h.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// An output template: a text that lays out one output line as a row of
// fields and literal characters, parsed once when the template is made
// rather than for every line it forms. Fields: backslash, n blanks,
// backslash (a text cut or padded to n + 2); "&" (a whole text); n number
// signs (a number in n columns). Every other character is literal.
struct LineTemplate {
  // The fields found when the template is made; a template with more has
  // the rest found as a line is formed through it.
  static constexpr size_t kMostFields = 8;
  // The most characters a line in fixed columns starts with: the template
  // text before a last whole-text field, or all of it, and the room of
  // such a field.
  static constexpr size_t kLongestBlankedLine = 128;

  constexpr LineTemplate() = default;
  constexpr LineTemplate(std::string_view text) : text(text) {
    size_t from = 0;
    while (fieldCount < kMostFields) {
      TemplateField field = nextTemplateField(text, from);
      if (!field.found()) {
        allFieldsFound = true;
        const TemplateField& last = fields[fieldCount > 0 ? fieldCount - 1 : 0];
        fixedLength = fieldCount > 0 && last.kind == TemplateFieldKind::kWholeText ? last.start : text.size();
        fixedColumns = fieldCount > 0 && fixedLength <= kLongestBlankedLine;
        for (size_t k = 0; k + 1 < fieldCount; ++k)
          if (fields[k].kind != TemplateFieldKind::kString && fields[k].kind != TemplateFieldKind::kDigits)
            fixedColumns = false;
        if (fixedColumns) {
          for (size_t i = 0; i < fixedLength; ++i) blankedLine[i] = text[i];
          for (size_t i = fixedLength; i < kLongestBlankedLine; ++i) blankedLine[i] = ' ';
          for (size_t k = 0; k < fieldCount; ++k)
            for (size_t i = fields[k].start; i < fields[k].start + fields[k].length && i < fixedLength; ++i)
              blankedLine[i] = ' ';
        }
        return;
      }
      fields[fieldCount++] = field;
      // Nothing after a field too wide is ever reached.
      if (field.kind == TemplateFieldKind::kTooWide) {
        allFieldsFound = true;
        return;
      }
      from = field.start + field.length;
    }
  }

  std::string_view text;
  std::array<TemplateField, kMostFields> fields{};
  size_t fieldCount = 0;
  // True when the fields above are all the template has.
  bool allFieldsFound = false;
  // True when all the fields are found and every one but the last is a
  // string or digit field, which shows its item in exactly its own width:
  // each field then starts in the line where it starts in the template,
  // unless a number overflows its field. The text before a last whole-text
  // field, or all of it, is then at most kLongestBlankedLine characters.
  bool fixedColumns = false;
  // With fixed columns: the characters of the template text before a last
  // whole-text field, or all of them.
  size_t fixedLength = 0;
  // With fixed columns: those characters with every field blank, then
  // blanks: what a line starts as before its fields' items are put.
  std::array<char, kLongestBlankedLine> blankedLine{};
};

}  // namespace velmorix
