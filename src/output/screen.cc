#include "output/screen.h"

#include "run/failure.h"

namespace velmorix {

Screen::Screen() {
  for (auto& row : cells_) row.fill(' ');
}

void Screen::clear() {
  for (int r = 0; r < kScrollRows; ++r) cells_[r].fill(' ');
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::moveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) fail(kIllegalFunctionCall);
  row_ = row;
  column_ = column;
  ++version_;
}

void Screen::write(std::string_view item) {
  // An item that does not fit the rest of the row starts on the next one,
  // unless it already starts in column 1.
  int length = static_cast<int>(item.size());
  if (column_ != 1 && column_ + length - 1 > kColumns) lineEnd();
  for (char c : item) put(c);
  ++version_;
}

void Screen::put(char c) {
  // The cursor waits past column 80 until the next character is written, so
  // a line end right after a full row moves down only once.
  if (column_ > kColumns) lineEnd();
  cells_[row_ - 1][column_ - 1] = c;
  ++column_;
}

void Screen::lineEnd() {
  if (row_ >= kScrollRows) {
    scroll();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
  column_ = 1;
  ++version_;
}

void Screen::scroll() {
  for (int r = 0; r + 1 < kScrollRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScrollRows - 1].fill(' ');
}

char Screen::at(int row, int column) const { return cells_[row - 1][column - 1]; }

std::string Screen::rowText(int row) const {
  return std::string(cells_[row - 1].begin(), cells_[row - 1].end());
}

bool Screen::rowUsed(int row) const {
  for (char c : cells_[row - 1])
    if (c != ' ') return true;
  return false;
}

}  // namespace velmorix
