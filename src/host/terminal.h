// The displays of the real host: a terminal drawn with cursor addressing,
// or a plain log when standard output is not a terminal.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"

namespace velmorix {

// Writes each screen as plain lines to a file descriptor: the used rows,
// trailing blanks trimmed, each time the screen is cleared and at the end.
class PlainDisplay : public Display {
 public:
  explicit PlainDisplay(int fd) : fd_(fd) {}
  void clearing(const ScreenImage& screen) override { writeRows(screen); }
  void finish(const ScreenImage& screen) override { writeRows(screen); }

  // The used rows of a screen as plain lines.
  static std::string rows(const ScreenImage& screen);

 private:
  void writeRows(const ScreenImage& screen);
  int fd_;
};

// Draws the screen on a VT100-style terminal. Changes are drawn at most a
// few times a second, each frame only the cells that differ from the last
// one, in one write; the final state is always drawn.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int inFd, int outFd);
  void changed(const ScreenImage& screen) override;
  void show(const ScreenImage& screen) override { draw(screen); }
  void finish(const ScreenImage& screen) override;
  bool canAskForKey() override { return keyboard_; }
  void waitForKey() override;

  // The bytes that bring a terminal showing `from` to show `to`.
  static std::string frame(const ScreenImage& from, const ScreenImage& to, bool firstFrame);

 private:
  void draw(const ScreenImage& screen);

  int inFd_;
  int outFd_;
  bool keyboard_;
  ScreenImage shown_;
  bool firstFrame_ = true;
  long long lastDrawMs_ = 0;
  uint64_t drawnVersion_ = UINT64_MAX;
};

// The display for standard output: a terminal when it is one, else plain.
std::unique_ptr<Display> makeStandardDisplay();

}  // namespace velmorix
