// The displays of the real host: a terminal drawn with cursor addressing,
// or a plain log when standard output is not a terminal.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"
#include "host/signals.h"
#include "host/text_out.h"

namespace velmorix {

// Writes each screen as plain lines to a file descriptor: the used rows,
// trailing blanks trimmed, each time the screen is cleared and at the end.
// Board text in them is shown safely (see shownSafely), so no byte of it
// drives a terminal the log is shown on.
class PlainDisplay : public Display {
 public:
  PlainDisplay(int fd, bool utf8, const StopRequest& stop) : writer_(fd, stop), utf8_(utf8) {}
  void clearing(const ScreenImage& screen) override { writeRows(screen); }
  void finish(const ScreenImage& screen) override { writeRows(screen); }

  // Appends the used rows of a screen to text as plain lines; bytes past
  // 127 as code page 437 characters in UTF-8 when utf8 is set.
  static void appendRows(std::string& text, const ScreenImage& screen, bool utf8);

 private:
  void writeRows(const ScreenImage& screen);
  // What cannot be shown is dropped: once the reader has gone (a closed
  // pipe, a hung-up terminal) nothing more is tried, and once a stop was
  // asked for no write waits more than a moment for a reader that does not
  // read.
  DescriptorOut writer_;
  bool utf8_;
  // The lines of the screen being written; its room is kept for the next.
  std::string text_;
};

// Draws the screen on a VT100-style terminal. Changes are drawn at most a
// few times a second, each frame only the cells that differ from the last
// one, in one write; the final state is always drawn. A terminal that takes
// UTF-8 shows each cell as the DOS screen did, as its code page 437
// character; any other shows a question mark for every byte that is not
// printable ASCII. Either way no cell can drive the terminal.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int inFd, int outFd, bool utf8, const StopRequest& stop);
  void changed(const ScreenImage& screen) override;
  void show(const ScreenImage& screen) override { draw(screen); }
  void finish(const ScreenImage& screen) override;
  // Only a program in the terminal's foreground may change its modes; one
  // in the background would be stopped by the terminal (SIGTTOU) instead.
  bool canAskForKey() override;
  // Ends early when a stop is asked for; the terminal's modes are given
  // back as they were found in either case. A signal that ends or stops
  // the process during the wait gives them back first; continued in the
  // terminal's foreground, the wait takes key mode again.
  void waitForKey() override;

  // Appends the bytes that bring a terminal showing `from` to show `to`.
  static void appendFrame(std::string& bytes, const ScreenImage& from, const ScreenImage& to, bool firstFrame,
                          bool utf8);

 private:
  void draw(const ScreenImage& screen);

  int inFd_;
  DescriptorOut writer_;  // as the plain display's
  const StopRequest& stop_;
  bool keyboard_;
  bool utf8_;
  ScreenImage shown_;
  // The bytes of the frame being drawn; its room is kept for the next.
  std::string frame_;
  bool firstFrame_ = true;
  long long lastDrawMs_ = 0;
  uint64_t drawnVersion_ = UINT64_MAX;
};

// Milliseconds of a clock that only goes forward, for the interval between
// frames.
long long monotonicMs();

// The display for standard output: a terminal when it is one, else plain;
// utf8 when the locale's character set is UTF-8.
std::unique_ptr<Display> makeStandardDisplay(bool utf8, const StopRequest& stop);

}  // namespace velmorix
