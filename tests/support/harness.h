// Running the program in tests: in memory against a MemoryDisk, or as a
// real process in a scratch directory.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/memory_disk.h"
#include "host/names.h"
#include "host/signals.h"

namespace velmorix {

// Keeps the plain log of a run: each screen as it stood when cleared, and
// the last one.
class LogDisplay : public Display {
 public:
  void clearing(const ScreenImage& screen) override;
  void finish(const ScreenImage& screen) override;
  const std::string& log() const { return log_; }
  // Each screen as it stood when it was cleared, in order.
  const std::vector<ScreenImage>& cleared() const { return cleared_; }
  // The screen as it stood at the end of the run.
  const ScreenImage& last() const { return last_; }

 private:
  std::string log_;
  std::vector<ScreenImage> cleared_;
  ScreenImage last_;
};

// One run of the program in memory, on 06-02-1990, and what it left.
struct MemoryRun {
  MemoryDisk disk;
  Drives drives;
  FixedClock clock{Date{6, 2, 1990}};
  LogDisplay display;
  std::ostringstream out;
  std::ostringstream errors;
  StopRequest stop;
  int status = -1;

  // Puts a board's two input files on the disk.
  void putBoard(const std::string& fileInfo, const std::string& sortDta);
  // Runs the program with a command tail; returns its exit status.
  int run(const std::string& commandTail);
};

// What a finished process left behind.
struct ProcessResult {
  int status = -1;         // exit status, or 128 + signal
  bool exited = false;     // false when a signal ended the process
  long peakKilobytes = 0;  // the most memory the process held at once
  std::string out;
  std::string err;
};

// How a process of the program is started: standard output and error are
// captured to files unless a descriptor to hand over is given, or kClosed.
struct ProcessSetup {
  static constexpr int kCaptured = -1;
  static constexpr int kClosed = -2;
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  std::vector<std::string> runner;
  int out = kCaptured;
  int err = kCaptured;
};

// Starts build/velmorix in a directory, standard input empty, and returns
// its process id; finishVelmorix waits for it and collects what it left.
int startVelmorix(const std::string& directory, const ProcessSetup& setup);
ProcessResult finishVelmorix(const std::string& directory, int pid);

// Runs build/velmorix in a directory with the given arguments and extra
// environment, standard input empty, output captured. A runner, such as a
// tracer and its words, is found on PATH and started with the binary after it.
ProcessResult runVelmorix(const std::string& directory, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& environment = {},
                          const std::vector<std::string>& runner = {});

// A fresh, empty scratch directory, removed when the test binary ends.
std::string makeScratchDirectory();

// Whole-file reads and writes on the real file system.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

}  // namespace velmorix
