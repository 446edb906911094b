/*
 * Drives the screen model through cursor moves, writes, line ends and clears, then reads back
 * cells, rows and the cursor to pin the wrapping and scrolling rules. Each test builds its own
 * Screen and places the cursor before it writes, so no test depends on what another left behind.
 */
#include "output/screen.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace velmorix {
namespace {

TEST(ScreenTest, ItemThatDoesNotFitStartsOnTheNextRow) {
  Screen screen;
  screen.moveCursor(15, 31);
  // 31 + 50 - 1 = 80, so the item just fits and the cursor stays on row 15, at column 81.
  screen.write(std::string(50, 'a'));
  EXPECT_EQ(15, screen.cursorRow());
  EXPECT_EQ('a', screen.at(15, 80));

  screen.moveCursor(15, 31);
  // One character more would end at column 81, so the whole item moves to row 16 and fills columns
  // 1 to 51.
  screen.write(std::string(51, 'b'));
  EXPECT_EQ('b', screen.at(16, 1));
  EXPECT_EQ('b', screen.at(16, 51));
  EXPECT_EQ(' ', screen.at(16, 52));
  EXPECT_EQ('a', screen.at(15, 31));  // the row it did not fit keeps its text
}

TEST(ScreenTest, LongItemFromColumnOneWrapsAfterColumn80) {
  Screen screen;
  screen.moveCursor(15, 1);
  // Already in column 1, the item is not moved: 80 characters fill row 15 and the other 20 go on
  // row 16.
  screen.write(std::string(80, 'x') + std::string(20, 'y'));
  EXPECT_EQ('x', screen.at(15, 80));
  EXPECT_EQ('y', screen.at(16, 1));
  EXPECT_EQ('y', screen.at(16, 20));
  EXPECT_EQ(16, screen.cursorRow());
  EXPECT_EQ(21, screen.cursorColumn());
}

TEST(ScreenTest, LineEndAfterAFullRowMovesDownOnce) {
  Screen screen;
  screen.moveCursor(3, 1);
  screen.write(std::string(80, 'x'));
  screen.lineEnd();
  EXPECT_EQ(4, screen.cursorRow());
  EXPECT_EQ(1, screen.cursorColumn());
}

TEST(ScreenTest, LineEndOnRow24ScrollsRowsOneTo24Only) {
  Screen screen;
  screen.moveCursor(1, 1);
  screen.write("first");
  screen.moveCursor(2, 1);
  screen.write("second");
  screen.moveCursor(25, 1);
  screen.write("bottom");
  screen.moveCursor(24, 1);
  screen.write("last");
  screen.lineEnd();
  EXPECT_EQ("second", screen.rowText(1).substr(0, 6));
  EXPECT_EQ("last", screen.rowText(23).substr(0, 4));
  EXPECT_FALSE(screen.rowUsed(24));
  EXPECT_EQ("bottom", screen.rowText(25).substr(0, 6));
  EXPECT_EQ(24, screen.cursorRow());
  EXPECT_EQ(1, screen.cursorColumn());

  // A line end on row 25 also scrolls the rows above it, and the cursor goes up to row 24.
  screen.moveCursor(25, 10);
  screen.lineEnd();
  EXPECT_EQ(24, screen.cursorRow());
  EXPECT_EQ("bottom", screen.rowText(25).substr(0, 6));
}

TEST(ScreenTest, WrapFromRow24Scrolls) {
  Screen screen;
  screen.moveCursor(24, 75);
  // An empty item leaves the cursor at column 75, so the next six characters fill columns 75 to
  // 80.
  screen.write("");
  screen.write(std::string(6, 'a'));
  screen.write("b");  // past column 80: row 24 scrolls up
  EXPECT_EQ('a', screen.at(23, 80));
  EXPECT_EQ('b', screen.at(24, 1));
}

TEST(ScreenTest, ClearBlanksRowsOneTo24AndHomesTheCursor) {
  Screen screen;
  screen.moveCursor(25, 1);
  screen.write("kept");
  screen.moveCursor(12, 20);
  screen.write("gone");
  screen.clear();
  EXPECT_FALSE(screen.rowUsed(12));
  EXPECT_TRUE(screen.rowUsed(25));
  EXPECT_EQ(1, screen.cursorRow());
  EXPECT_EQ(1, screen.cursorColumn());
}

TEST(ScreenTest, CursorOutsideTheScreenIsIllegalFunctionCall) {
  Screen screen;
  // Each pair oversteps one bound by one. FAIL() is reached only when moveCursor does not throw.
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    try {
      screen.moveCursor(row, column);
      FAIL() << row << "," << column;
    } catch (const Failure& failure) {
      EXPECT_EQ(5, failure.number());
    }
  }
}

}  // namespace
}  // namespace velmorix
