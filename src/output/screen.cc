#include "output/screen.h"

#include <cstring>

#include "base/failure.h"

namespace velmorix {

void Screen::clear() {
  for (int r = 0; r < kScrollRows; ++r) image_.cells[r].fill(' ');
  image_.cursorRow = 1;
  image_.cursorColumn = 1;
  ++image_.version;
}

void Screen::failOutside() { fail(kIllegalFunctionCall); }

void Screen::writeAcross(std::string_view item) {
  // An item that does not fit the rest of the row starts on the next one,
  // unless it already starts in column 1.
  int length = static_cast<int>(item.size());
  if (image_.cursorColumn != 1 && image_.cursorColumn + length - 1 > kColumns) lineEnd();
  if (length > 0 && image_.cursorColumn + length - 1 <= kColumns) {
    std::memcpy(&image_.cells[image_.cursorRow - 1][image_.cursorColumn - 1], item.data(), item.size());
    image_.cursorColumn += length;
  } else {
    for (char c : item) put(c);
  }
  ++image_.version;
}

void Screen::put(char c) {
  // The cursor waits past column 80 until the next character is written, so
  // a line end right after a full row moves down only once.
  if (image_.cursorColumn > kColumns) lineEnd();
  image_.cells[image_.cursorRow - 1][image_.cursorColumn - 1] = c;
  ++image_.cursorColumn;
}

void Screen::scroll() {
  for (int r = 0; r + 1 < kScrollRows; ++r) image_.cells[r] = image_.cells[r + 1];
  image_.cells[kScrollRows - 1].fill(' ');
}

}  // namespace velmorix
