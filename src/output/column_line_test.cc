#include "output/column_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "output/system_templates.h"
#include "support/template_oracle.h"
#include "support/written_text.h"

namespace velmorix {
namespace {

// A digit field as wide as the largest integer digits, and one short.
constexpr LineTemplate kWideDigits{"\\ \\ ######### ##########"};

// A text blank-padded to a width, as fixed-width fields come from the records.
std::string padded(std::string_view text, size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

struct DigitCase {
  size_t width;
  double value;
  std::string_view expected;
};

TEST(DigitField, RoundsAlignsAndOverflows) {
  const double inf = std::numeric_limits<float>::infinity();
  const DigitCase cases[] = {
      {7, 45678, "  45678"},
      {7, 0, "      0"},
      {7, 0.4f, "      0"},
      {7, 0.5f, "      1"},
      {3, 2.5f, "  3"},
      {3, 3.5f, "  4"},
      {3, -2.5f, " -3"},
      {3, -5, " -5"},
      {3, -99, "-99"},
      {7, -0.4f, "      0"},  // rounds to zero: no sign
      // Decided on the exact value: the float just below 2.5 is not a half,
      // and 8388607.5 is one.
      {3, 2.4999998f, "  2"},
      {7, 8388607.5f, "8388608"},
      {7, 1e-39f, "      0"},
      {7, -1e-39f, "      0"},
      {24, 1, "                       1"},
      // Longer than the field by 1 to 4: "%" and the whole text.
      {3, 32767, "%32767"},
      {3, -32768, "%-32768"},
      {7, 12345678.0f, "%12345678"},
      {3, 1000, "%1000"},
      {3, -123, "%-123"},
      {3, 1234567.0f, "%1234567"},
      {3, -123456.0f, "%-123456"},
      // Longer by 5 or more: the exponent form.
      {7, 123456789012.0f, "% 123457E+06"},
      {3, 12345678.0f, "% 12E+06"},
      {3, -1234567.0f, "%-12E+05"},
      {3, 99499992.0f, "% 99E+06"},
      {3, 99500000.0f, "% 10E+07"},  // rounding carries into the power
      {7, 0x1p127f, "% 170141E+33"},
      {24, 0x1p100f, "% 12676506002282294014967E+08"},  // all 23 digits exact
      {1, 9, "9"},
      {1, 10, "%10"},
      {1, 123456, "% 1E+05"},
      {7, inf, "% INF"},
      {7, -inf, "%-INF"},
      {7, std::numeric_limits<float>::quiet_NaN(), "% NAN"},
  };
  for (const DigitCase& c : cases) {
    char field[64];
    EXPECT_EQ(c.expected, std::string(field, putDigitField(field, c.width, c.value)))
        << "width " << c.width << ", value " << c.value;
  }
}

TEST(SystemTemplates, HaveTheirLengths) {
  const struct {
    LineTemplate templ;
    size_t length;
  } cases[] = {
      {kAreaLineTemplate, 112},      {kEntryTemplate1, 34},    {kEntryTemplate2, 34},
      {kEntryTemplate2Uploader, 34}, {kExtraFileTemplate, 40}, {kMissingFileTemplate, 41},
  };
  for (const auto& c : cases) EXPECT_EQ(c.length, c.templ.text.size()) << c.templ.text;
}

// A line put in its columns is the line the template forms from the same
// items, a number too wide for its field moving what follows it along.
TEST(ColumnLineTest, IsTheTemplatesLine) {
  const std::string description = "Two words";
  const std::string full(40, 'd');
  const std::string shortText = "ab";
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double size;
    std::string text;  // a text of at most 40 characters, padded to 40
  } cases[] = {
      {45678, description},  {0, full},          {9999999, ""},        {10000000, full},
      {1.5, full},           {-3, full},         {-0.0, full},         {4294967296.0, full},
      {123456789012.0, shortText}, {inf, description}, {0.4, std::string(39, 'z')},
      {16777215, full},      {4294967040.0, description},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string viaColumns = writtenText([&](OutputTextFile& file) {
      ColumnLine<kEntryTemplate1> line(file.room(ColumnLine<kEntryTemplate1>::kMostBytes), 40);
      line.text<0>("ARCHIVE.ZIP  ");
      line.number<1>(c.size);
      line.text<2>(std::string_view("05-30-90", 8));
      line.text<3>(c.text, 40);
      file.added(line.end());
    });
    std::string shown = c.text;
    shown.resize(40, ' ');
    std::string viaTemplate = writtenText([&](OutputTextFile& file) {
      writeFormatted(file, kEntryTemplate1, {"ARCHIVE.ZIP  ", static_cast<float>(c.size), "05-30-90", shown});
    });
    EXPECT_EQ(viaTemplate, viaColumns);
  }
  // A digit field as wide as the largest integer digits, or one short:
  // ten digits overflow nine columns.
  for (float value : {999999936.0f, 1000000000.0f, 4294967040.0f}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(writtenText([&](OutputTextFile& file) {
                writeFormatted(file, kWideDigits, {"AB", value, value});
              }),
              writtenText([&](OutputTextFile& file) {
                ColumnLine<kWideDigits> line(file.room(ColumnLine<kWideDigits>::kMostBytes), 0);
                line.text<0>("AB");
                line.number<1>(value);
                line.number<2>(value);
                file.added(line.end());
              }));
  }
  // A download count of any width, then the second description, and the
  // uploader's 30-byte field in its 30 columns.
  for (int count : {0, 7, 999, 1000, 32767, -1, -32768}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(writtenText([&](OutputTextFile& file) {
                writeFormatted(file, kEntryTemplate2, {count, full});
              }),
              writtenText([&](OutputTextFile& file) {
                ColumnLine<kEntryTemplate2> line(file.room(ColumnLine<kEntryTemplate2>::kMostBytes), 40);
                line.number<0>(count);
                line.text<1>(full, 40);
                file.added(line.end());
              }));
  }
  // A whole number four digits wider than its field still shows all its
  // digits after the mark; one digit more takes the exponent form.
  for (double value : {9999.0, 9999999.0, 10000000.0, 4294967040.0}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(writtenText([&](OutputTextFile& file) {
                writeFormatted(file, kEntryTemplate2, {static_cast<float>(value), full});
              }),
              writtenText([&](OutputTextFile& file) {
                ColumnLine<kEntryTemplate2> line(file.room(ColumnLine<kEntryTemplate2>::kMostBytes), 40);
                line.number<0>(value);
                line.text<1>(full, 40);
                file.added(line.end());
              }));
  }
  EXPECT_EQ(writtenText([&](OutputTextFile& file) {
              writeFormatted(file, kEntryTemplate2Uploader, {padded("GUEST USER", 30), padded("Two words", 40)});
            }),
            writtenText([&](OutputTextFile& file) {
              ColumnLine<kEntryTemplate2Uploader> line(file.room(ColumnLine<kEntryTemplate2Uploader>::kMostBytes), 40);
              line.text<0>("GUEST USER", 30);
              line.text<1>(description, 40);
              file.added(line.end());
            }));
  // Every field a string field, a text cut to its field: the area line,
  // its fields put in any order while the size fits.
  std::string joined = full + std::string(40, 'e');
  EXPECT_EQ(writtenText([&](OutputTextFile& file) {
              writeFormatted(file, kAreaLineTemplate, {"LONGNAME.ZIPX", 123.0f, "01-01-90", joined});
            }),
            writtenText([&](OutputTextFile& file) {
              ColumnLine<kAreaLineTemplate> line(file.room(ColumnLine<kAreaLineTemplate>::kMostBytes), 0);
              line.number<1>(123);
              line.text<3>(joined);
              line.text<2>("01-01-90");
              line.text<0>("LONGNAME.ZIPX");
              file.added(line.end());
            }));
  EXPECT_EQ(writtenText([&](OutputTextFile& file) {
              writeFormatted(file, kAreaLineTemplate, {"LONGNAME.ZIPX", 1234567.0f, "01-01-90", joined});
            }),
            writtenText([&](OutputTextFile& file) {
              ColumnLine<kAreaLineTemplate> line(file.room(ColumnLine<kAreaLineTemplate>::kMostBytes), 0);
              line.text<0>("LONGNAME.ZIPX");
              line.number<1>(1234567);
              line.text<2>("01-01-90");
              line.text<3>(joined);
              file.added(line.end());
            }));
  // A last text longer than the room the line was started with is refused.
  writtenText([&](OutputTextFile& file) {
    ColumnLine<kEntryTemplate1> line(file.room(ColumnLine<kEntryTemplate1>::kMostBytes), 10);
    EXPECT_THROW(line.text<3>(full), std::length_error);
  });
}

// The check report's lines, each name in its 14 columns and the letter in
// three, as the template forms them.
TEST(ColumnLineTest, CheckReportLines) {
  auto put = [](OutputTextFile& file, std::string_view name, std::string_view letter, bool extra) {
    if (extra) {
      ColumnLine<kExtraFileTemplate> line(file.room(ColumnLine<kExtraFileTemplate>::kMostBytes), 0);
      line.text<0>(name);
      line.text<1>(letter);
      file.added(line.end());
    } else {
      ColumnLine<kMissingFileTemplate> line(file.room(ColumnLine<kMissingFileTemplate>::kMostBytes), 0);
      line.text<0>(name);
      line.text<1>(letter);
      file.added(line.end());
    }
  };
  const std::string expected =
      "README         IS EXTRA FILE IN AREA G  \r\n"
      "MAZE.ARC       NOT FOUND IN DIRECTORY G  \r\n"
      "ABCDEFGHIJKLM  NOT FOUND IN DIRECTORY \x8E  \r\n";
  EXPECT_EQ(expected, writtenText([&](OutputTextFile& file) {
              put(file, "README       ", "G", true);
              put(file, "MAZE.ARC     ", "G", false);
              put(file, "ABCDEFGHIJKLM", "\x8E", false);
            }));
  EXPECT_EQ(expected, writtenText([&](OutputTextFile& file) {
              writeFormatted(file, kExtraFileTemplate, {"README       ", "G"});
              writeFormatted(file, kMissingFileTemplate, {"MAZE.ARC     ", "G"});
              writeFormatted(file, kMissingFileTemplate, {"ABCDEFGHIJKLM", "\x8E"});
            }));
}

}  // namespace
}  // namespace velmorix
