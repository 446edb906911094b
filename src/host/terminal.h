// The displays of the real host: a terminal drawn with cursor addressing,
// or a plain log when standard output is not a terminal.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"

namespace velmorix {

// Writes each screen as plain lines to a file descriptor: the used rows,
// trailing blanks trimmed, each time the screen is cleared and at the end.
// Board text in them is shown safely (see shownSafely), so no byte of it
// drives a terminal the log is shown on.
class PlainDisplay : public Display {
 public:
  PlainDisplay(int fd, bool utf8) : fd_(fd), utf8_(utf8) {}
  void clearing(const Screen& screen) override { writeRows(screen); }
  void finish(const Screen& screen) override { writeRows(screen); }

  // The used rows of a screen as plain lines; bytes past 127 as code page
  // 437 characters in UTF-8 when utf8 is set.
  static std::string rows(const Screen& screen, bool utf8);

 private:
  void writeRows(const Screen& screen);
  int fd_;
  bool utf8_;
};

// Draws the screen on a VT100-style terminal. Changes are drawn at most a
// few times a second, each frame only the cells that differ from the last
// one, in one write; the final state is always drawn. A terminal that takes
// UTF-8 shows each cell as the DOS screen did, as its code page 437
// character; any other shows a question mark for every byte that is not
// printable ASCII. Either way no cell can drive the terminal.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int inFd, int outFd, bool utf8);
  void changed(const Screen& screen) override;
  void show(const Screen& screen) override { draw(screen); }
  void finish(const Screen& screen) override;
  bool canAskForKey() override { return keyboard_; }
  void waitForKey() override;

  // The bytes that bring a terminal showing `from` to show `to`.
  static std::string frame(const Screen& from, const Screen& to, bool firstFrame, bool utf8);

 private:
  void draw(const Screen& screen);

  int inFd_;
  int outFd_;
  bool keyboard_;
  bool utf8_;
  Screen shown_;
  bool firstFrame_ = true;
  long long lastDrawMs_ = 0;
  uint64_t drawnVersion_ = UINT64_MAX;
};

// The display for standard output: a terminal when it is one, else plain;
// utf8 when the locale's character set is UTF-8.
std::unique_ptr<Display> makeStandardDisplay(bool utf8);

}  // namespace velmorix
