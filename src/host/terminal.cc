#include "host/terminal.h"

#include "base/code_page.h"

namespace velmorix {

namespace {

// Redrawing at this interval keeps thousands of counter updates down to a
// handful of frames while the screen still looks alive.
constexpr long long kFrameIntervalMs = 50;

// What a terminal shows for one cell. Control bytes, and the C1 bytes 128
// to 159 that some terminals obey, would drive the terminal instead of
// showing; in UTF-8 every byte has a character of its own.
void appendCell(std::string& bytes, char c, bool utf8) {
  unsigned char u = static_cast<unsigned char>(c);
  if (utf8)
    bytes += cp437Glyph(u);
  else
    bytes += u < 32 || u >= 127 ? '?' : c;
}

// The decimal digits of a row or a column, 1 to 80.
char* putPosition(char* at, int value) {
  if (value >= 10) *at++ = static_cast<char>('0' + value / 10);
  *at++ = static_cast<char>('0' + value % 10);
  return at;
}

// The sequence that puts a terminal's cursor at a row and column.
void appendCursorMove(std::string& bytes, int row, int column) {
  char text[8] = {'\x1b', '['};
  char* end = putPosition(text + 2, row);
  *end++ = ';';
  end = putPosition(end, column);
  *end++ = 'H';
  bytes.append(text, end);
}

}  // namespace

void PlainDisplay::appendRows(std::string& text, const ScreenImage& screen, bool utf8) {
  for (int r = 1; r <= ScreenImage::kRows; ++r) {
    int length = screen.usedLength(r);
    if (length == 0) continue;
    appendShownSafely(text, std::string_view(screen.cells[r - 1].data(), length), utf8);
    text += '\n';
  }
}

void PlainDisplay::writeRows(const ScreenImage& screen) {
  text_.clear();
  appendRows(text_, screen, utf8_);
  writer_.write(text_);
}

void TerminalDisplay::appendFrame(std::string& bytes, const ScreenImage& from, const ScreenImage& to, bool firstFrame,
                                  bool utf8) {
  if (firstFrame) bytes += "\x1b[H\x1b[2J";
  for (int r = 1; r <= ScreenImage::kRows; ++r) {
    // The first frame draws what is not blank on a cleared terminal; a later
    // one what differs from the frame before, most rows not at all.
    int first = 0;
    int last = 0;
    if (firstFrame) {
      last = to.usedLength(r);
      if (last == 0) continue;
      first = 1;
      while (to.at(r, first) == ' ') ++first;
    } else {
      if (from.cells[r - 1] == to.cells[r - 1]) continue;
      first = 1;
      while (from.at(r, first) == to.at(r, first)) ++first;
      last = ScreenImage::kColumns;
      while (from.at(r, last) == to.at(r, last)) --last;
    }
    appendCursorMove(bytes, r, first);
    for (int c = first; c <= last; ++c) appendCell(bytes, to.at(r, c), utf8);
  }
  int column = to.cursorColumn > ScreenImage::kColumns ? ScreenImage::kColumns : to.cursorColumn;
  appendCursorMove(bytes, to.cursorRow, column);
}

void TerminalDisplay::draw(const ScreenImage& screen) {
  if (screen.version == drawnVersion_ && !firstFrame_) return;
  frame_.clear();
  appendFrame(frame_, shown_, screen, firstFrame_, utf8_);
  writer_.write(frame_);
  shown_ = screen;
  firstFrame_ = false;
  drawnVersion_ = screen.version;
  lastDrawMs_ = monotonicMs();
}

void TerminalDisplay::changed(const ScreenImage& screen) {
  if (firstFrame_ || monotonicMs() - lastDrawMs_ >= kFrameIntervalMs) draw(screen);
}

void TerminalDisplay::finish(const ScreenImage& screen) { draw(screen); }

}  // namespace velmorix
