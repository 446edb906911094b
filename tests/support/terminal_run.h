// A run of the program on a pseudo-terminal of its own, as a person at a
// terminal starts it: in the terminal's foreground, or in its background as
// a shell's `velmorix &` does.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace velmorix {

class TerminalRun {
 public:
  // Starts build/velmorix in the directory, standard input and output on
  // the terminal, standard error captured.
  TerminalRun(const std::string& directory, const std::vector<std::string>& args, bool background);
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Reads what the program draws until the text has appeared; false when
  // it has not within the seconds.
  bool waitForText(const std::string& text, int seconds);
  // Waits until none of the local modes given is set; false when they still
  // are after the seconds.
  bool waitForModesOff(tcflag_t modes, int seconds);
  // The terminal's local modes (ECHO, ICANON, ISIG, ...) as they are now.
  tcflag_t localModes() const;
  // Sends a signal to the program.
  void signal(int number) const;
  // Waits for the program's end, reading what it draws; nothing when it has
  // not ended within the seconds (it is then killed). A program stopped by
  // the terminal counts as not ended.
  std::optional<ProcessResult> finish(int seconds);
  // Where keys are typed to the program.
  int masterForTyping() const { return master_; }
  // Everything the program drew so far.
  const std::string& drawn() const { return drawn_; }

 private:
  void readAvailable(int waitMs);

  std::string directory_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string drawn_;
  bool ended_ = false;
};

}  // namespace velmorix
