#include "host/terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "host/code_page.h"

namespace velmorix {

namespace {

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

// The clock is read on every change of the screen, thousands a run: the
// coarse one is read in a third of the time, and its few milliseconds of
// resolution are nothing against the frame interval.
long long nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Redrawing at this interval keeps thousands of counter updates down to a
// handful of frames while the screen still looks alive.
constexpr long long kFrameIntervalMs = 50;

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

TerminalDisplay::TerminalDisplay(int inFd, int outFd, bool utf8, const StopRequest& stop)
    : inFd_(inFd), writer_(outFd, stop), stop_(stop), keyboard_(isatty(inFd) && isatty(outFd)), utf8_(utf8) {}

bool TerminalDisplay::canAskForKey() { return keyboard_ && tcgetpgrp(inFd_) == getpgrp(); }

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
  lastDrawMs_ = nowMs();
}

void TerminalDisplay::changed(const ScreenImage& screen) {
  if (firstFrame_ || nowMs() - lastDrawMs_ >= kFrameIntervalMs) draw(screen);
}

void TerminalDisplay::finish(const ScreenImage& screen) { draw(screen); }

void TerminalDisplay::waitForKey() {
  struct termios saved;
  if (tcgetattr(inFd_, &saved) != 0) return;
  // The stop signals wait outside until the wait for the key lets them in,
  // so that one arriving at any moment ends the wait and none is missed.
  sigset_t stops;
  sigset_t open;
  sigemptyset(&stops);
  for (int signal : kStopSignals) sigaddset(&stops, signal);
  sigprocmask(SIG_BLOCK, &stops, &open);
  struct termios raw = saved;
  // No echo, no line editing, and Ctrl-C is a key like any other, so the
  // terminal is always given back as it was found.
  raw.c_lflag &= ~(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(inFd_, TCSANOW, &raw);
  tcflush(inFd_, TCIFLUSH);
  while (stop_.signal() == 0) {
    struct pollfd key = {inFd_, POLLIN, 0};
    int ready = ppoll(&key, 1, nullptr, &open);
    if (ready < 0 && errno == EINTR) continue;
    char pressed;
    if (ready < 0 || ::read(inFd_, &pressed, 1) >= 0 || errno != EINTR) break;
  }
  tcsetattr(inFd_, TCSANOW, &saved);
  sigprocmask(SIG_SETMASK, &open, nullptr);
}

std::unique_ptr<Display> makeStandardDisplay(bool utf8, const StopRequest& stop) {
  if (isatty(STDOUT_FILENO)) return std::make_unique<TerminalDisplay>(STDIN_FILENO, STDOUT_FILENO, utf8, stop);
  return std::make_unique<PlainDisplay>(STDOUT_FILENO, utf8, stop);
}

}  // namespace velmorix
