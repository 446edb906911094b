#include "support/template_oracle.h"

#include "base/failure.h"
#include "output/column_line.h"

namespace velmorix {

namespace {

// One item in its field; error 13 when its kind does not match the field's.
void putItem(std::string& line, const TemplateField& field, const TemplateItem& item) {
  if (item.isText() == (field.kind == TemplateFieldKind::kDigits)) fail(kTypeMismatch);
  switch (field.kind) {
    case TemplateFieldKind::kString: {
      std::string_view shown = item.text().substr(0, field.length);
      line += shown;
      line.append(field.length - shown.size(), ' ');
      break;
    }
    case TemplateFieldKind::kWholeText:
      line += item.text();
      break;
    case TemplateFieldKind::kDigits: {
      char digits[kMostTemplateDigits + 16];  // the widest field and its exponent form
      line.append(digits, putDigitField(digits, field.length, item.number()));
      break;
    }
    case TemplateFieldKind::kTooWide:  // never filled: the line fails where it reaches one
      break;
  }
}

// The field after field `index` of a template, which ends at `after`:
// found when the template was made, or read from the text past those. A
// digit field too wide fails the line here, when it is reached.
TemplateField fieldAfter(const LineTemplate& templ, size_t index, size_t after) {
  TemplateField field;
  if (index + 1 < templ.fieldCount)
    field = templ.fields[index + 1];
  else if (!templ.allFieldsFound)
    field = nextTemplateField(templ.text, after);
  if (field.found() && field.kind == TemplateFieldKind::kTooWide) fail(kIllegalFunctionCall);
  return field;
}

}  // namespace

std::string formatTemplateLine(const LineTemplate& templ, std::span<const TemplateItem> items) {
  std::string_view text = templ.text;
  TemplateField first = templ.fieldCount > 0 ? templ.fields[0] : nextTemplateField(text, 0);
  if (!first.found() || first.kind == TemplateFieldKind::kTooWide) fail(kIllegalFunctionCall);
  std::string line(text.substr(0, first.start));
  TemplateField pending = first;
  size_t index = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    putItem(line, pending, items[i]);
    size_t after = pending.start + pending.length;
    TemplateField next = fieldAfter(templ, index, after);
    if (next.found()) {
      line += text.substr(after, next.start - after);
      pending = next;
      ++index;
      continue;
    }
    line += text.substr(after);
    if (i + 1 < items.size()) {
      line += text.substr(0, first.start);
      pending = first;
      index = 0;
    }
  }
  return line;
}

void writeFormatted(OutputTextFile& file, const LineTemplate& templ, std::initializer_list<TemplateItem> items) {
  std::string line = formatTemplateLine(templ, std::span<const TemplateItem>(items.begin(), items.size()));
  line += kLineEnd;
  file.write(line);
}

}  // namespace velmorix
