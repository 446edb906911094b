/*
 * Runs writeSortProgress on a fresh console for each count and compares the heading row, the gap
 * row and the final cursor position.
 */
#include "catalogue/sort_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorix {
namespace {

// On an all-blank row npos + 1 wraps to 0, so the whole text is erased.
std::string trimmedRow(const Console& console, int row) {
  std::string text = console.screen.rowText(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(SortProgress, WritesHeadingAndEachGap) {
  struct Case {
    int count;
    std::string gaps;
  } cases[] = {
      {0, " 0"},
      {1, " 0"},
      {10, " 5   2   1   0"},
      {4000, " 2000   1000   500   250   125   62   31   15   7   3   1   0"},
  };
  for (const Case& c : cases) {
    Display display;
    Console console{display};
    moveCursor(console, 16, 1);
    writeSortProgress(console, c.count);
    EXPECT_EQ(std::string(27, ' ') + "Sorting on Name", trimmedRow(console, 16)) << c.count;
    EXPECT_EQ(c.gaps, trimmedRow(console, 17)) << c.count;
    // Each gap is followed by two blanks in all, the last one too.
    EXPECT_EQ(17, console.screen.cursorRow());
    // c.gaps lacks the two trailing blanks and columns start at 1: " 0" gives 2 + 2 + 1 = 5.
    EXPECT_EQ(static_cast<int>(c.gaps.size()) + 3, console.screen.cursorColumn()) << c.count;
  }
}

}  // namespace
}  // namespace velmorix
