/*
 * Runs the program for tests in two ways: within the test process against a MemoryRun's own parts,
 * or as a child process in a scratch directory. Scratch directories are numbered below one root
 * that lasts as long as the test binary. For a child, the command words and environment are put
 * together here, startCommand starts it, and finishVelmorix turns its process id into a
 * ProcessResult.
 */
#include "support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "host/terminal.h"
#include "run/run.h"

namespace velmorix {

void LogDisplay::clearing(const ScreenImage& screen) {
  PlainDisplay::appendRows(log_, screen, false);
  cleared_.push_back(screen);
}

// The last screen goes to the log and last_ but not to cleared_, so cleared() counts only screens
// that were wiped.
void LogDisplay::finish(const ScreenImage& screen) {
  PlainDisplay::appendRows(log_, screen, false);
  last_ = screen;
}

// Writes to the MemoryDisk itself even when seenDisk is set, so a disk put in front does not see
// these two writes.
void MemoryRun::putBoard(const std::string& fileInfo, const std::string& sortDta) {
  disk.writeFile("FILEINFO.DAT", fileInfo);
  disk.writeFile("SORT.DTA", sortDta);
}

// Nothing is reset between calls: a second run on the same MemoryRun finds the first one's disk
// and adds to its cleared screens.
int MemoryRun::run(const std::string& commandTail) {
  Host host{seenDisk != nullptr ? *seenDisk : disk, drives, display, clock, out, errors, stop};
  host.addresses = addresses;
  status = runProgram(commandTail, host);
  return status;
}

namespace {

struct ScratchRoot {
  std::filesystem::path path;
  // A name no other test binary has taken: create_directory makes it only
  // where nothing is.
  ScratchRoot() {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    for (int tries = 0; tries < 100; ++tries) {
      path = std::filesystem::temp_directory_path() / ("velmorix-test-" + std::to_string(pick() % 1000000000));
      // False means the name is taken and another is tried; any other failure throws at once.
      if (std::filesystem::create_directory(path)) return;
    }
    throw std::runtime_error("no scratch directory in " + std::filesystem::temp_directory_path().string());
  }
  ~ScratchRoot() {
    // The error code keeps remove_all from throwing, which would end the process inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

ScratchRoot& scratchRoot() {
  // Made on first use and destroyed at normal exit, so a binary that asks for no directory leaves
  // none.
  static ScratchRoot root;
  return root;
}

}  // namespace

std::string makeScratchDirectory() {
  static int next = 0;
  std::filesystem::path dir = scratchRoot().path / ("run" + std::to_string(++next));
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string makeSampleBoard() {
  std::string board = makeScratchDirectory();
  writeFile(board + "/SORT.DTA", readFile(VELMORIX_SOURCE_DIR "/examples/board/SORT.DTA"));
  ProcessResult made = runCommand(board, {VELMORIX_BUILD_DIR "/make-board", board});
  if (made.status != 0) throw std::runtime_error("make-board failed: " + made.err);
  return board;
}

// Keys are paths that begin with the directory as given, so compare only snapshots of the same
// directory, spelled the same way.
DirectorySnapshot snapshot(const std::string& directory) {
  DirectorySnapshot entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    entries[entry.path().string()] = {entry.is_regular_file() ? readFile(entry.path().string()) : "",
                                      std::filesystem::last_write_time(entry.path())};
  return entries;
}

// A file that cannot be opened reads as empty; ask fileExists to tell the two apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// For "/tmp/r/run1" and ".out" this gives "/tmp/r/run1/../run1.out", which is /tmp/r/run1.out. The
// directory must not end in a slash, or its filename part is empty.
std::string capturePath(const std::string& directory, const char* extension) {
  return directory + "/../" + std::filesystem::path(directory).filename().string() + extension;
}

std::vector<std::string> childEnvironment(const std::vector<std::string>& inherited, const ProcessSetup& setup) {
  std::vector<std::string> env;
  for (const std::string& entry : inherited) {
    std::string key = entry.substr(0, entry.find('='));
    // Dropping what the setup also sets leaves one entry per name. The drive and date variables
    // can still come from the setup, whose entries are added after this filter.
    if (setup.environment.count(key) == 0 && key.rfind("VELMORIX_DRIVE_", 0) != 0 && key != "SOURCE_DATE_EPOCH")
      env.push_back(entry);
  }
  for (const auto& [key, value] : setup.environment) env.push_back(key + "=" + value);
  return env;
}

std::vector<std::string> buildProgram(const std::string& program) {
  // The macro stands for a comma-separated list of words, possibly none; the program follows them.
  std::vector<std::string> command = {VELMORIX_PROGRAM_EMULATOR};
  command.push_back(program);
  return command;
}

namespace {

// A command whose first word is a program of this build, such as
// make-board or time-runs, starts through the build's emulator, as the
// program itself does.
std::vector<std::string> startedAsBuilt(const std::vector<std::string>& command) {
  // Only the first word is tested, so a tracer from PATH passes unchanged.
  if (command.empty() || command[0].rfind(VELMORIX_BUILD_DIR "/", 0) != 0) return command;
  std::vector<std::string> started = buildProgram(command[0]);
  started.insert(started.end(), command.begin() + 1, command.end());
  return started;
}

}  // namespace

// The order is runner, emulator, program, arguments: each word before the program starts what
// follows it.
int startVelmorix(const std::string& directory, const ProcessSetup& setup) {
  std::vector<std::string> command = setup.runner;
  for (std::string& word : buildProgram(setup.program.empty() ? VELMORIX_BINARY : setup.program))
    command.push_back(std::move(word));
  command.insert(command.end(), setup.args.begin(), setup.args.end());
  return startCommand(directory, startedAsBuilt(command), setup);
}

ProcessResult runVelmorix(const std::string& directory, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& environment,
                          const std::vector<std::string>& runner) {
  ProcessSetup setup;
  setup.args = args;
  setup.environment = environment;
  setup.runner = runner;
  return finishVelmorix(directory, startVelmorix(directory, setup));
}

ProcessResult runCommand(const std::string& directory, const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& environment) {
  ProcessSetup setup;
  setup.environment = environment;
  return finishVelmorix(directory, startCommand(directory, startedAsBuilt(command), setup));
}

}  // namespace velmorix
