// What a display is handed to show: the character cells of a text screen
// of 25 rows by 80 columns and its cursor. It is plain data; the rules by
// which text reaches the cells belong to the screen model above.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmorix {

struct ScreenImage {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  ScreenImage() {
    for (auto& row : cells) row.fill(' ');
  }

  std::array<std::array<char, kColumns>, kRows> cells;
  // The cursor; a column of 81 means column 80 was just written.
  int cursorRow = 1;
  int cursorColumn = 1;
  // Grows with every change, so a display can tell what it has drawn.
  uint64_t version = 0;

  // The character in a cell, rows and columns from 1.
  char at(int row, int column) const { return cells[row - 1][column - 1]; }
  // The 80 characters of a row.
  std::string rowText(int row) const { return std::string(cells[row - 1].begin(), cells[row - 1].end()); }
  // True when a row holds a character other than a blank.
  bool rowUsed(int row) const {
    for (char c : cells[row - 1])
      if (c != ' ') return true;
    return false;
  }
};

}  // namespace velmorix
