#include "host/terminal.h"

#include <gtest/gtest.h>

namespace velmorix {
namespace {

TEST(PlainDisplayTest, UsedRowsTrimmedInRowOrder) {
  Screen screen;
  screen.moveCursor(17, 23);
  screen.write("THANK YOU   ");
  screen.moveCursor(12, 20);
  screen.write("Reading\x1b");
  EXPECT_EQ("                   Reading?\n                      THANK YOU\n", PlainDisplay::rows(screen));
  EXPECT_EQ("", PlainDisplay::rows(Screen()));
}

TEST(TerminalDisplayTest, FramesDrawOnlyWhatChanged) {
  Screen before;
  Screen after;
  after.moveCursor(16, 25);
  after.write(" 12 Records");
  std::string first = TerminalDisplay::frame(before, after, true);
  EXPECT_EQ("\x1b[H\x1b[2J\x1b[16;26H12 Records\x1b[16;36H", first);

  before = after;
  after.moveCursor(16, 25);
  after.write(" 13 Records");
  EXPECT_EQ("\x1b[16;27H3\x1b[16;36H", TerminalDisplay::frame(before, after, false));
}

}  // namespace
}  // namespace velmorix
