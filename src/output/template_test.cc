#include "output/template.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "base/failure.h"

namespace velmorix {
namespace {

// A digit field as wide as the largest integer digits, and one short.
constexpr UsingTemplate kWideDigits{"\\ \\ ######### ##########"};

std::string format(std::string_view templ, const std::vector<TemplateItem>& items) {
  return formatTemplateLine(UsingTemplate{templ}, items);
}

// A text blank-padded to a width, as fixed-width fields come from the records.
std::string padded(std::string_view text, size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

struct DigitCase {
  size_t width;
  TemplateItem value;
  std::string_view expected;
};

TEST(TemplateTest, DigitFieldRoundsAlignsAndOverflows) {
  const float inf = std::numeric_limits<float>::infinity();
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
    EXPECT_EQ(c.expected, format(std::string(c.width, '#'), {c.value}))
        << "width " << c.width << ", value " << c.value.number();
  }
}

TEST(TemplateTest, StringFieldCutsOrPadsToItsWidth) {
  const struct {
    std::string_view templ;
    std::string_view text;
    std::string_view expected;
  } cases[] = {
      {"\\            \\", "README       ", "README        "},
      {"\\          \\", "LONGNAME.ZIPX", "LONGNAME.ZIP"},
      {"\\ \\|", "G", "G  |"},
      {"\\ \\", "", "   "},
      {"\\\\", "abc", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, format(c.templ, {c.text})) << c.templ;
  }
}

TEST(TemplateTest, LineLayout) {
  const std::string longText(300, 'x');
  const struct {
    std::string_view templ;
    std::vector<TemplateItem> items;
    std::string expected;
  } cases[] = {
      {"ab &", {""}, "ab "},
      {"&!", {longText}, longText + "!"},
      // Only the three field kinds are fields; a lone backslash is literal.
      {"a\\b !$.,^_ &", {"x"}, "a\\b !$.,^_ x"},
      {"\\ x \\ &", {"y"}, "\\ x \\ y"},
      // Items beyond the last field start the template again, on the same line.
      {"<#>", {1, 2, 3}, "<1><2><3>"},
      {"[& #]", {"a", 1, "b"}, "[a 1][b "},
      // Fewer items than fields: the line stops before the first unused field.
      {"# and # or #", {1}, "1 and "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, format(c.templ, c.items)) << c.templ;
  }
}

TEST(TemplateTest, SystemTemplatesHaveTheirLengths) {
  const struct {
    UsingTemplate templ;
    size_t length;
  } cases[] = {
      {kAreaLineTemplate, 112},      {kEntryTemplate1, 34},    {kEntryTemplate2, 34},
      {kEntryTemplate2Uploader, 34}, {kExtraFileTemplate, 40}, {kMissingFileTemplate, 41},
  };
  for (const auto& c : cases) EXPECT_EQ(c.length, c.templ.text.size()) << c.templ.text;
}

TEST(TemplateTest, FailuresOfTheLayer) {
  const std::string digits25(25, '#');
  const struct {
    std::string_view templ;
    std::vector<TemplateItem> items;
    int error;
  } cases[] = {
      {"", {1}, 5},
      {"no field here", {1}, 5},
      {"\\ unclosed", {"x"}, 5},
      {digits25, {1}, 5},
      {"##", {"12"}, 13},
      {"\\ \\", {5}, 13},
      {"&", {5.0f}, 13},
      {"& #", {"a", "b"}, 13},
  };
  for (const auto& c : cases) {
    try {
      format(c.templ, c.items);
      ADD_FAILURE() << c.templ;
    } catch (const Failure& failure) {
      EXPECT_EQ(c.error, failure.number()) << c.templ;
    }
  }
}

TEST(TemplateTest, FieldsBeyondThoseLaidOutAheadAreFoundAsTheLineIsFormed) {
  static_assert(UsingTemplate::kLaidOutFields == 8);
  const std::vector<TemplateItem> letters = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  EXPECT_EQ("a,b,c,d,e,f,g,h,i,j;k,l,", format("&,&,&,&,&,&,&,&,&,&;", letters));
  // A digit field too wide as the tenth field fails only a line that reaches it.
  const std::string templ = "&|&|&|&|&|&|&|&|&|" + std::string(25, '#');
  EXPECT_EQ("a|b|c|d|e|f|g|h|", format(templ, std::vector<TemplateItem>(letters.begin(), letters.begin() + 8)));
  try {
    format(templ, std::vector<TemplateItem>(letters.begin(), letters.begin() + 9));
    ADD_FAILURE() << templ;
  } catch (const Failure& failure) {
    EXPECT_EQ(5, failure.number());
  }
}

// Lines written through the system's templates to a file on a MemoryDisk.
class TemplateFileTest : public ::testing::Test {
 protected:
  std::string written(const std::function<void(OutputTextFile&)>& write) {
    OutputTextFile file = createTextFile(files, "OUT.TXT");
    write(file);
    closeTextFile(file);
    return disk.content("OUT.TXT");
  }

  MemoryDisk disk;
  Files files{disk, Drives{}};
};

TEST_F(TemplateFileTest, MasterListingEntryLines) {
  std::string content = written([](OutputTextFile& file) {
    writeFormatted(file, kEntryTemplate1,
                   {"ARCHIVE.ZIP  ", 45678.0f, "05-30-90", padded("Sample archive of text utilities", 40)});
    writeFormatted(file, kEntryTemplate2, {int16_t{7}, padded("Second line of the description", 40)});
    writeFormatted(file, kEntryTemplate1,
                   {"PAINT.EXE    ", 123456.0f, "04-11-90", padded("A small drawing program", 40)});
    writeFormatted(file, kEntryTemplate2, {int16_t{112}, padded("", 40)});
    writeFormatted(file, kEntryTemplate2Uploader,
                   {padded("GUEST USER", 30), padded("Second line of the description", 40)});
  });
  EXPECT_EQ(
      "ARCHIVE.ZIP     45678 05-30-90   Sample archive of text utilities        \r\n"
      "                  7              Second line of the description          \r\n"
      "PAINT.EXE      123456 04-11-90   A small drawing program                 \r\n"
      "                112                                                      \r\n"
      "  GUEST USER                     Second line of the description          \r\n",
      content);
}

TEST_F(TemplateFileTest, AreaLineCutsNameAndJoinedDescriptions) {
  std::string content = written([](OutputTextFile& file) {
    std::string descriptions =
        padded("Sample archive of text utilities", 40) + padded("Second line of the description", 40);
    writeFormatted(file, kAreaLineTemplate, {"ARCHIVE.ZIP  ", 45678.0f, "05-30-90", descriptions});
    // A full second description loses its last character.
    writeFormatted(file, kAreaLineTemplate,
                   {"LONGNAME.ZIPX", 1234567.0f, "01-01-90", std::string(40, 'a') + std::string(40, 'b')});
  });
  EXPECT_EQ(
      "ARCHIVE.ZIP    45678   05-30-90  "
      "Sample archive of text utilities        Second line of the description         \r\n"
      "LONGNAME.ZIP  %1234567   01-01-90  " +
          std::string(40, 'a') + std::string(39, 'b') + "\r\n",
      content);
}

TEST_F(TemplateFileTest, CheckReportLines) {
  std::string content = written([](OutputTextFile& file) {
    writeFormatted(file, kExtraFileTemplate, {"README       ", "G"});
    writeFormatted(file, kMissingFileTemplate, {"MAZE.ARC     ", "G"});
  });
  EXPECT_EQ(
      "README         IS EXTRA FILE IN AREA G  \r\n"
      "MAZE.ARC       NOT FOUND IN DIRECTORY G  \r\n",
      content);
}

TEST_F(TemplateFileTest, FailingLineLeavesEarlierLinesAndNothingOfItself) {
  std::string content = written([](OutputTextFile& file) {
    writeFormatted(file, kExtraFileTemplate, {"README       ", "G"});
    EXPECT_THROW(writeFormatted(file, kExtraFileTemplate, {"README       ", 7}), Failure);
  });
  EXPECT_EQ("README         IS EXTRA FILE IN AREA G  \r\n", content);
}

// A line put in its columns is the line the template forms from the same
// items, a number too wide for its field moving what follows it along.
TEST_F(TemplateFileTest, ColumnLineIsTheTemplatesLine) {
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
    std::string viaColumns = written([&](OutputTextFile& file) {
      ColumnLine<kEntryTemplate1> line(file.room(ColumnLine<kEntryTemplate1>::kMostBytes), 40);
      line.text<0>("ARCHIVE.ZIP  ");
      line.number<1>(c.size);
      line.text<2>(std::string_view("05-30-90", 8));
      line.text<3>(c.text, 40);
      file.added(line.end());
    });
    std::string shown = c.text;
    shown.resize(40, ' ');
    std::string viaTemplate = written([&](OutputTextFile& file) {
      writeFormatted(file, kEntryTemplate1, {"ARCHIVE.ZIP  ", static_cast<float>(c.size), "05-30-90", shown});
    });
    EXPECT_EQ(viaTemplate, viaColumns);
  }
  // A digit field as wide as the largest integer digits, or one short:
  // ten digits overflow nine columns.
  for (float value : {999999936.0f, 1000000000.0f, 4294967040.0f}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(written([&](OutputTextFile& file) {
                writeFormatted(file, kWideDigits, {"AB", value, value});
              }),
              written([&](OutputTextFile& file) {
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
    EXPECT_EQ(written([&](OutputTextFile& file) {
                writeFormatted(file, kEntryTemplate2, {count, full});
              }),
              written([&](OutputTextFile& file) {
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
    EXPECT_EQ(written([&](OutputTextFile& file) {
                writeFormatted(file, kEntryTemplate2, {static_cast<float>(value), full});
              }),
              written([&](OutputTextFile& file) {
                ColumnLine<kEntryTemplate2> line(file.room(ColumnLine<kEntryTemplate2>::kMostBytes), 40);
                line.number<0>(value);
                line.text<1>(full, 40);
                file.added(line.end());
              }));
  }
  EXPECT_EQ(written([&](OutputTextFile& file) {
              writeFormatted(file, kEntryTemplate2Uploader, {padded("GUEST USER", 30), padded("Two words", 40)});
            }),
            written([&](OutputTextFile& file) {
              ColumnLine<kEntryTemplate2Uploader> line(file.room(ColumnLine<kEntryTemplate2Uploader>::kMostBytes), 40);
              line.text<0>("GUEST USER", 30);
              line.text<1>(description, 40);
              file.added(line.end());
            }));
  // Every field a string field, a text cut to its field: the area line,
  // its fields put in any order while the size fits.
  std::string joined = full + std::string(40, 'e');
  EXPECT_EQ(written([&](OutputTextFile& file) {
              writeFormatted(file, kAreaLineTemplate, {"LONGNAME.ZIPX", 123.0f, "01-01-90", joined});
            }),
            written([&](OutputTextFile& file) {
              ColumnLine<kAreaLineTemplate> line(file.room(ColumnLine<kAreaLineTemplate>::kMostBytes), 0);
              line.number<1>(123);
              line.text<3>(joined);
              line.text<2>("01-01-90");
              line.text<0>("LONGNAME.ZIPX");
              file.added(line.end());
            }));
  EXPECT_EQ(written([&](OutputTextFile& file) {
              writeFormatted(file, kAreaLineTemplate, {"LONGNAME.ZIPX", 1234567.0f, "01-01-90", joined});
            }),
            written([&](OutputTextFile& file) {
              ColumnLine<kAreaLineTemplate> line(file.room(ColumnLine<kAreaLineTemplate>::kMostBytes), 0);
              line.text<0>("LONGNAME.ZIPX");
              line.number<1>(1234567);
              line.text<2>("01-01-90");
              line.text<3>(joined);
              file.added(line.end());
            }));
  // A last text longer than the room the line was started with is refused.
  written([&](OutputTextFile& file) {
    ColumnLine<kEntryTemplate1> line(file.room(ColumnLine<kEntryTemplate1>::kMostBytes), 10);
    EXPECT_THROW(line.text<3>(full), std::length_error);
  });
}

}  // namespace
}  // namespace velmorix
