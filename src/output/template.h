// Output templates: lines laid out as a row of fields and literal text, and
// the system's templates for the listings and the check report.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "output/text_output.h"

namespace velmorix {

// A template text. Fields: backslash, n blanks, backslash (a text cut or
// padded to n + 2); "&" (a whole text); n number signs (a number in n
// columns). Every other character is literal.
struct UsingTemplate {
  std::string_view text;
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
std::string formatTemplateLine(UsingTemplate templ, std::span<const TemplateItem> items);

// Writes the items through the template to a file, then a line end.
void writeFormatted(OutputTextFile& file, UsingTemplate templ, std::initializer_list<TemplateItem> items);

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
