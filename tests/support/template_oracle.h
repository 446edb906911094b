// The general output-template interpreter: any template text, items of
// either kind in any number, the fields read from the template as the line
// is formed. The program forms its lines in fixed columns (ColumnLine);
// the tests and the fuzz targets check those lines against this one.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "output/template.h"
#include "output/text_output.h"

namespace velmorix {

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

// The line the items make through the template, without its line end: the
// template's literal text up to its first field, then each item in its
// field followed by the literal text up to the next field; items left when
// the template ends go through it again from its first character. Error 5
// for a template without a field or a digit field over 24 digits, 13 for
// an item of the wrong kind for its field.
std::string formatTemplateLine(const LineTemplate& templ, std::span<const TemplateItem> items);

// Writes the items through the template to a file, then a line end; an
// item that fails leaves nothing of its line in the file.
void writeFormatted(OutputTextFile& file, const LineTemplate& templ, std::initializer_list<TemplateItem> items);

}  // namespace velmorix
