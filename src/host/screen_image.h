// What a display is handed to show: the character cells of a text screen
// of 25 rows by 80 columns and its cursor. It is plain data; the rules by
// which text reaches the cells belong to the screen model above.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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
  bool rowUsed(int row) const { return usedLength(row) > 0; }
  // The columns of a row up to its last character other than a blank; 0
  // for a blank row. A log shows every row of a screen each time it is
  // cleared, most of them blank: a blank row is told by one comparison, the
  // trailing blanks of another passed eight at a time.
  int usedLength(int row) const {
    static constexpr std::array<char, kColumns> kBlankRow = [] {
      std::array<char, kColumns> blanks;
      blanks.fill(' ');
      return blanks;
    }();
    constexpr uint64_t kEightBlanks = 0x2020202020202020;
    const char* text = cells[row - 1].data();
    if (std::memcmp(text, kBlankRow.data(), kColumns) == 0) return 0;
    int length = kColumns;
    while (length >= 8) {
      uint64_t eight;
      std::memcpy(&eight, text + length - 8, 8);
      if (eight != kEightBlanks) break;
      length -= 8;
    }
    while (text[length - 1] == ' ') --length;
    return length;
  }
};

}  // namespace velmorix
