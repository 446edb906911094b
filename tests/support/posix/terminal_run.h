// A run of the program on a pseudo-terminal of its own, as a person at a
// terminal starts it: in the terminal's foreground, as a job-control shell's
// foreground job, or in its background as a shell's `velmorix &` does.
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
  enum class Place {
    kForeground,  // the program leads the terminal's session
    // In the foreground as a shell's job: a process group of its own in the
    // session of a go-between that stays, as a shell does, while the job is
    // stopped, so that the job's stops are not dropped.
    kForegroundJob,
    kBackground,
  };
  // Starts build/velmorix in the directory, standard input and output on
  // the terminal, standard error captured.
  TerminalRun(const std::string& directory, const std::vector<std::string>& args, Place place);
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
  // Waits until the program is stopped; false when it is not after the
  // seconds.
  bool waitForStop(int seconds) const;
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
  pid_t program() const;

  std::string directory_;
  int master_ = -1;
  int slave_ = -1;
  Place place_;
  pid_t pid_ = -1;
  std::string drawn_;
  bool ended_ = false;
};

}  // namespace velmorix
