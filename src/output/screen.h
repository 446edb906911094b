// The text screen as a model of 25 rows by 80 columns of character cells.
// It follows the screen's output rules exactly; drawing it on a terminal is
// the display's business.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/screen_image.h"

namespace velmorix {

class Screen {
 public:
  static constexpr int kRows = ScreenImage::kRows;
  static constexpr int kColumns = ScreenImage::kColumns;
  // The rows that scroll; row 25 lies below them.
  static constexpr int kScrollRows = 24;

  // Blanks rows 1 to 24 and puts the cursor at row 1, column 1.
  void clear();
  // Puts the cursor at a row 1 to 25 and a column 1 to 80; else error 5.
  void moveCursor(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) failOutside();
    image_.cursorRow = row;
    image_.cursorColumn = column;
    ++image_.version;
  }
  // Writes one item at the cursor: the fit rule, then its characters.
  void write(std::string_view item) {
    // The whole item fits the rest of the row: the fit rule moves nothing
    // and no character of it reaches past column 80, so it goes in as one
    // copy. The progress counters take this path for every record read.
    int length = static_cast<int>(item.size());
    if (length > 0 && image_.cursorColumn + length - 1 <= kColumns) {
      std::memcpy(&image_.cells[image_.cursorRow - 1][image_.cursorColumn - 1], item.data(), item.size());
      image_.cursorColumn += length;
      ++image_.version;
    } else {
      writeAcross(item);
    }
  }
  // Moves to column 1 of the next row, scrolling rows 1 to 24 on row 24 or 25.
  void lineEnd() {
    if (image_.cursorRow >= kScrollRows) {
      scroll();
      image_.cursorRow = kScrollRows;
    } else {
      ++image_.cursorRow;
    }
    image_.cursorColumn = 1;
    ++image_.version;
  }

  // The character in a cell, rows and columns from 1.
  char at(int row, int column) const { return image_.at(row, column); }
  // The 80 characters of a row.
  std::string rowText(int row) const { return image_.rowText(row); }
  // True when a row holds a character other than a blank.
  bool rowUsed(int row) const { return image_.rowUsed(row); }
  // The cursor; a column of 81 means column 80 was just written.
  int cursorRow() const { return image_.cursorRow; }
  int cursorColumn() const { return image_.cursorColumn; }
  // Grows with every change, so a display can tell what it has drawn.
  uint64_t version() const { return image_.version; }
  // The cells and cursor, as a display is handed them.
  const ScreenImage& image() const { return image_; }

 private:
  [[noreturn]] static void failOutside();
  // An empty item, or one that does not fit the rest of the row.
  void writeAcross(std::string_view item);
  void put(char c);
  void scroll();

  ScreenImage image_;
};

}  // namespace velmorix
