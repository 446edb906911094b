// Running the program in tests: in memory against a MemoryDisk, or as a
// real process in a scratch directory.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/names.h"
#include "host/signals.h"
#include "host/text_out.h"
#include "host/web_address.h"
#include "support/fixed_clock.h"
#include "support/memory_disk.h"
#include "support/memory_out.h"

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
  WebAddresses addresses;  // as the environment would give them
  FixedClock clock{Date{6, 2, 1990}};
  LogDisplay display;
  MemoryOut out;
  MemoryOut errors;
  StopRequest stop;
  // The disk the run works on, when a test puts one of its own in front of
  // the MemoryDisk; else the MemoryDisk itself.
  Disk* seenDisk = nullptr;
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
  std::string program;  // the program to run; build/velmorix when empty
};

// The command that starts a program of this build: through the emulator
// when the build is for another machine, the program alone otherwise.
std::vector<std::string> buildProgram(const std::string& program);

// Starts build/velmorix in a directory, standard input empty, and returns
// its process id; finishVelmorix waits for it and collects what it left.
int startVelmorix(const std::string& directory, const ProcessSetup& setup);
ProcessResult finishVelmorix(const std::string& directory, int pid);

// Starts a command found on PATH as startVelmorix starts the program (the
// setup's args, runner and program aside). Each host has its own side of
// this, finishVelmorix and the held runs below: support/posix/process.cc,
// support/windows/process.cc.
int startCommand(const std::string& directory, const std::vector<std::string>& command, const ProcessSetup& setup);
// Where a started process's standard output or error (".out", ".err") is
// captured: beside its directory, so that the run does not list it.
std::string capturePath(const std::string& directory, const char* extension);
// The environment of a started process: the given one without the drive
// letters' and the fixed date's variables of the tests' own environment,
// and the setup's variables added.
std::vector<std::string> childEnvironment(const std::vector<std::string>& inherited, const ProcessSetup& setup);

// A run held at its first screen: its standard output is a pipe filled to
// the brim before the start, so the run waits on it, with the board locked,
// until its log is read.
struct HeldRun {
  int pid = -1;
  int log = -1;       // the pipe's reading end
  size_t filler = 0;  // bytes put in before the start
};

// Starts a held run (the setup's standard output is replaced) and waits
// until it waits on its log; false in `held` when it did not within the
// seconds.
HeldRun startHeldRun(const std::string& directory, ProcessSetup setup, bool* held);
// Reads the held run's log to its end and waits for it; the log is what the
// run wrote.
ProcessResult finishHeldRun(const std::string& directory, HeldRun& run, std::string* log = nullptr);

// Runs build/velmorix in a directory with the given arguments and extra
// environment, standard input empty, output captured. A runner, such as a
// tracer and its words, is found on PATH and started with the binary after it.
ProcessResult runVelmorix(const std::string& directory, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& environment = {},
                          const std::vector<std::string>& runner = {});

// Runs a command found on PATH as runVelmorix runs the program: in a
// directory, with the extra environment, standard input empty, output
// captured. Throws when the command cannot be started.
ProcessResult runCommand(const std::string& directory, const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& environment = {});

// Sets a variable of this process's environment, or removes it when the
// value is null.
void setVariable(const char* name, const char* value);

// How many files, pipes and the like this process holds open.
size_t openDescriptors();

// True when permissions do not hold for this process: root on POSIX. Never
// on Windows, where a read-only file is read-only to everyone.
bool isSuperuser();

// A fresh, empty scratch directory, removed when the test binary ends.
std::string makeScratchDirectory();

// A scratch directory holding the sample board: the example SORT.DTA and
// what make-board makes for it. Throws when make-board fails.
std::string makeSampleBoard();

// Whole-file reads and writes on the real file system.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// Every entry below a directory with its content (a file's) and its
// modification time: two snapshots are equal when nothing was made,
// removed, written or touched.
using DirectorySnapshot = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;
DirectorySnapshot snapshot(const std::string& directory);

}  // namespace velmorix
