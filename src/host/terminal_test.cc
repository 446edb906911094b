#include "host/terminal.h"

#include <gtest/gtest.h>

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

TEST(PlainDisplayTest, UsedRowsTrimmedInRowOrder) {
  ScreenImage screen;
  put(screen, 17, 23, "THANK YOU   ");
  put(screen, 12, 20, "Reading\x1b");
  EXPECT_EQ("                   Reading?\n                      THANK YOU\n", PlainDisplay::rows(screen));
  EXPECT_EQ("", PlainDisplay::rows(ScreenImage()));
}

TEST(TerminalDisplayTest, FramesDrawOnlyWhatChanged) {
  ScreenImage before;
  ScreenImage after;
  put(after, 16, 25, " 12 Records");
  std::string first = TerminalDisplay::frame(before, after, true);
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[16;26H12 Records\x1b[16;36H", first);

  before = after;
  put(after, 16, 25, " 13 Records");
  EXPECT_EQ("\x1b[16;27H3\x1b[16;36H", TerminalDisplay::frame(before, after, false));
}

}  // namespace
}  // namespace velmorix
