/*
 * Checks the glyph decoding, then the escaping and cutting of text for terminals, by comparing
 * whole strings.
 */
#include "base/code_page.h"

#include <gtest/gtest.h>

namespace velmorix {
namespace {

TEST(CodePage, DecodesBoxDrawingAccentsAndControlGlyphs) {
  EXPECT_EQ("─│┌", decodeCp437("\xC4\xB3\xDA"));
  EXPECT_EQ("Çé ñ", decodeCp437("\x80\x82 \xA4"));
  EXPECT_EQ("☺♪⌂", decodeCp437("\x01\x0D\x7F"));
  EXPECT_EQ("plain text", decodeCp437("plain text"));
  EXPECT_EQ("\xC2\xA0", cp437Glyph(0xFF));  // the no-break space
}

TEST(CodePage, ShownSafelyEscapesWhatCouldDriveATerminal) {
  struct Case {
    std::string text;
    bool utf8;
    std::string shown;
  };
  // Byte 9B is the one-byte form of ESC [ on terminals that take eight-bit controls, so it has to
  // come out as a glyph or as hex, not raw. The last text is given its length because its NUL
  // would otherwise end it.
  const Case cases[] = {
      {"D:\\BBS\\UP", true, "D:\\BBS\\UP"},
      {"\x1B]0;owned\x07\x1B[2J", true, "\\x1B]0;owned\\x07\\x1B[2J"},
      {"tab\there\x7F", false, "tab\\x09here\\x7F"},
      {"\xC4\x9B[31m", true, "─¢[31m"},
      {"\xC4\x9B[31m", false, "\\xC4\\x9B[31m"},
      {std::string("a\0b", 3), true, "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, shownSafely(c.text, c.utf8)) << c.shown;
}

TEST(CodePage, ShownSafelyCutsALongSubjectAndSaysSo) {
  std::string path(500000, 'X');
  std::string shown = shownSafely(path, true);
  EXPECT_EQ(std::string(kShownLimit, 'X') + "... (cut, 500000 bytes in all)", shown);
}

}  // namespace
}  // namespace velmorix
