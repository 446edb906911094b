#include "host/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmorix {
namespace {

// Puts text into the cells from a row and column on, the cursor after it.
void put(ScreenImage& screen, int row, int column, std::string_view text) {
  for (char c : text) screen.cells[row - 1][column++ - 1] = c;
  screen.cursorRow = row;
  screen.cursorColumn = column;
  ++screen.version;
}

// The plain lines of a screen, and the bytes of a frame, each on its own.
std::string rows(const ScreenImage& screen, bool utf8) {
  std::string text;
  PlainDisplay::appendRows(text, screen, utf8);
  return text;
}
std::string frame(const ScreenImage& from, const ScreenImage& to, bool firstFrame, bool utf8) {
  std::string bytes;
  TerminalDisplay::appendFrame(bytes, from, to, firstFrame, utf8);
  return bytes;
}

TEST(PlainDisplayTest, UsedRowsTrimmedInRowOrder) {
  ScreenImage screen;
  put(screen, 17, 23, "THANK YOU   ");
  put(screen, 12, 20, "Reading");
  EXPECT_EQ("                   Reading\n                      THANK YOU\n", rows(screen, false));
  EXPECT_EQ("", rows(ScreenImage(), false));
}

// A row ends in the log at its last character, wherever that stands: in
// column 1, in 80, on either side of a group of eight columns, or after
// blanks inside the row.
TEST(PlainDisplayTest, RowEndsAtItsLastCharacter) {
  struct Case {
    int column;
    std::string text;
  } cases[] = {{1, "x"}, {80, "x"}, {72, "x"}, {73, "x"}, {8, "ab"}, {1, "a      b"}, {1, std::string(80, '#')}};
  for (const Case& c : cases) {
    ScreenImage screen;
    put(screen, 3, c.column, c.text);
    EXPECT_EQ(std::string(c.column - 1, ' ') + c.text + "\n", rows(screen, false)) << c.column;
  }
}

// Board text on the screen reaches the log escaped: an ESC, a BEL or a C1
// byte such as 0x9B (CSI to some terminals) never drives the terminal the
// log is read on; bytes past 127 are code page 437 in a UTF-8 locale.
TEST(PlainDisplayTest, BoardTextIsShownSafely) {
  ScreenImage screen;
  put(screen, 1, 1, "T\x1b]0;x\x07\x9b" "2J \x82t\xe9");
  EXPECT_EQ("T\\x1B]0;x\\x07\\x9B2J \\x82t\\xE9\n", rows(screen, false));
  EXPECT_EQ("T\\x1B]0;x\\x07\xc2\xa2" "2J \xc3\xa9t\xce\x98\n", rows(screen, true));
}

TEST(TerminalDisplayTest, FramesDrawOnlyWhatChanged) {
  ScreenImage before;
  ScreenImage after;
  put(after, 16, 25, " 12 Records");
  std::string first = frame(before, after, true, false);
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[16;26H12 Records\x1b[16;36H", first);

  before = after;
  put(after, 16, 25, " 13 Records");
  EXPECT_EQ("\x1b[16;27H3\x1b[16;36H", frame(before, after, false, false));
}

// A change in the first or the last column of a row is drawn from or to
// there, and a first frame starts each row at its first character.
TEST(TerminalDisplayTest, FramesReachTheEdgesOfARow) {
  ScreenImage before;
  put(before, 5, 1, std::string(80, '-'));
  ScreenImage after = before;
  after.cells[4][0] = '<';
  after.cells[4][79] = '>';
  EXPECT_EQ("\x1b[5;1H<" + std::string(78, '-') + ">\x1b[5;80H", frame(before, after, false, false));
  after = before;
  after.cells[4][79] = '>';
  EXPECT_EQ("\x1b[5;80H>\x1b[5;80H", frame(before, after, false, false));

  ScreenImage first;
  put(first, 25, 80, "z");
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[25;80Hz\x1b[25;80H", frame(ScreenImage(), first, true, false));
}

// Each cell is one character whatever its byte: the DOS screen's character
// in UTF-8, else a question mark for all but printable ASCII.
TEST(TerminalDisplayTest, CellsNeverDriveTheTerminal) {
  ScreenImage screen;
  put(screen, 1, 1, "\x1b[2J\x9b\x01\xdb!");
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[1;1H?[2J??" "?!\x1b[1;9H", frame(ScreenImage(), screen, true, false));
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[1;1H\xe2\x86\x90[2J\xc2\xa2\xe2\x98\xba\xe2\x96\x88!\x1b[1;9H",
            frame(ScreenImage(), screen, true, true));
}

}  // namespace
}  // namespace velmorix
