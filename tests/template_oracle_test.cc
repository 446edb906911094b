// The general template interpreter, the oracle the fixed-column lines are
// tested against, held to the template rules on its own.
#include "support/template_oracle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "output/system_templates.h"
#include "support/written_text.h"

namespace velmorix {
namespace {

// The template and items are only viewed, so the strings behind them must live through the call;
// the returned line is a string of its own and has no line end, which writeFormatted alone adds.
std::string format(std::string_view templ, const std::vector<TemplateItem>& items) {
  return formatTemplateLine(LineTemplate{templ}, items);
}

// A text blank-padded to a width, as fixed-width fields come from the records.
std::string padded(std::string_view text, size_t width) {
  std::string field(text);
  // Resizing also cuts a text longer than the width, so the result has exactly width characters;
  // an empty text gives all blanks.
  field.resize(width, ' ');
  return field;
}

// A field's width counts both backslashes and the blanks between them: 12 blanks make 14 columns,
// so the 13-character README text gains one blank, while 10 blanks make 12 columns and
// LONGNAME.ZIPX loses its X.
TEST(TemplateInterpreter, StringFieldCutsOrPadsToItsWidth) {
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

TEST(TemplateInterpreter, LineLayout) {
  // The items hold views into this string, so it has to outlive the table.
  const std::string longText(300, 'x');
  const struct {
    std::string_view templ;
    std::vector<TemplateItem> items;
    // An owning string, since one case joins its expected text at run time and a view of that
    // temporary would dangle.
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

TEST(TemplateInterpreter, FailuresOfTheLayer) {
  // One digit more than the widest field allowed, 24.
  const std::string digits25(25, '#');
  const struct {
    std::string_view templ;
    // Error 5 comes from the search for the first field, before an item is looked at; error 13
    // comes from putItem, so in the last case the first item is placed and the second fails.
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
      // Reached only when nothing was thrown; without it a case that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << c.templ;
    } catch (const Failure& failure) {
      EXPECT_EQ(c.error, failure.number()) << c.templ;
    }
  }
}

TEST(TemplateInterpreter, FieldsPastTheFirstEightAreFoundAsTheLineIsFormed) {
  // The templates below have ten fields so that the last two must be read from the text by
  // fieldAfter; a larger limit could leave that path untested.
  static_assert(LineTemplate::kMostFields == 8);
  const std::vector<TemplateItem> letters = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  // Twelve items for ten fields: j takes the tenth, the closing semicolon follows, and k and l
  // start again from the first field.
  EXPECT_EQ("a,b,c,d,e,f,g,h,i,j;k,l,", format("&,&,&,&,&,&,&,&,&,&;", letters));
  // A digit field too wide as the tenth field fails only a line that reaches it.
  const std::string templ = "&|&|&|&|&|&|&|&|&|" + std::string(25, '#');
  // Eight items look ahead only to the ninth field, which is valid.
  EXPECT_EQ("a|b|c|d|e|f|g|h|", format(templ, std::vector<TemplateItem>(letters.begin(), letters.begin() + 8)));
  try {
    // Nine items are enough to fail: once i is placed, the search for the literal text up to the
    // next field reaches the tenth, though no item is left for it.
    format(templ, std::vector<TemplateItem>(letters.begin(), letters.begin() + 9));
    ADD_FAILURE() << templ;
  } catch (const Failure& failure) {
    EXPECT_EQ(5, failure.number());
  }
}

TEST(TemplateInterpreterFileTest, MasterListingEntryLines) {
  std::string content = writtenText([](OutputTextFile& file) {
    writeFormatted(file, kEntryTemplate1,
                   {"ARCHIVE.ZIP  ", 45678.0f, "05-30-90", padded("Sample archive of text utilities", 40)});
    // An int16_t promotes to int, so it picks the whole-number constructor and not a deleted
    // character one. The padded temporaries last until the call returns, long enough for the views
    // on them.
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

TEST(TemplateInterpreterFileTest, AreaLineCutsNameAndJoinedDescriptions) {
  std::string content = writtenText([](OutputTextFile& file) {
    std::string descriptions =
        padded("Sample archive of text utilities", 40) + padded("Second line of the description", 40);
    writeFormatted(file, kAreaLineTemplate, {"ARCHIVE.ZIP  ", 45678.0f, "05-30-90", descriptions});
    // A full second description loses its last character.
    writeFormatted(file, kAreaLineTemplate,
                   {"LONGNAME.ZIPX", 1234567.0f, "01-01-90", std::string(40, 'a') + std::string(40, 'b')});
  });
  // A number too wide for its field is not cut: 1234567 is shown whole behind a percent sign and
  // pushes the rest of its line two columns to the right.
  EXPECT_EQ(
      "ARCHIVE.ZIP    45678   05-30-90  "
      "Sample archive of text utilities        Second line of the description         \r\n"
      "LONGNAME.ZIP  %1234567   01-01-90  " +
          std::string(40, 'a') + std::string(39, 'b') + "\r\n",
      content);
}

TEST(TemplateInterpreterFileTest, CheckReportLines) {
  std::string content = writtenText([](OutputTextFile& file) {
    // The area is given as a one-character text because a char item does not compile.
    writeFormatted(file, kExtraFileTemplate, {"README       ", "G"});
    writeFormatted(file, kMissingFileTemplate, {"MAZE.ARC     ", "G"});
  });
  EXPECT_EQ(
      "README         IS EXTRA FILE IN AREA G  \r\n"
      "MAZE.ARC       NOT FOUND IN DIRECTORY G  \r\n",
      content);
}

TEST(TemplateInterpreterFileTest, FailingLineLeavesEarlierLinesAndNothingOfItself) {
  std::string content = writtenText([](OutputTextFile& file) {
    writeFormatted(file, kExtraFileTemplate, {"README       ", "G"});
    // The number 7 meets a text field and throws while the line is still a string in memory,
    // before file.write is called. The exception is caught inside the callback so that writtenText
    // can go on to close the file and return its content.
    EXPECT_THROW(writeFormatted(file, kExtraFileTemplate, {"README       ", 7}), Failure);
  });
  EXPECT_EQ("README         IS EXTRA FILE IN AREA G  \r\n", content);
}

}  // namespace
}  // namespace velmorix
