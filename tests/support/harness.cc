#include "support/harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "host/terminal.h"
#include "run/run.h"

extern char** environ;

namespace velmorix {

void LogDisplay::clearing(const ScreenImage& screen) {
  PlainDisplay::appendRows(log_, screen, false);
  cleared_.push_back(screen);
}

void LogDisplay::finish(const ScreenImage& screen) {
  PlainDisplay::appendRows(log_, screen, false);
  last_ = screen;
}

void MemoryRun::putBoard(const std::string& fileInfo, const std::string& sortDta) {
  disk.writeFile("FILEINFO.DAT", fileInfo);
  disk.writeFile("SORT.DTA", sortDta);
}

int MemoryRun::run(const std::string& commandTail) {
  Host host{seenDisk != nullptr ? *seenDisk : disk, drives, display, clock, out, errors, stop};
  host.addresses = addresses;
  status = runProgram(commandTail, host);
  return status;
}

namespace {

struct ScratchRoot {
  std::filesystem::path path;
  ScratchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmorix-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~ScratchRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

ScratchRoot& scratchRoot() {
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

DirectorySnapshot snapshot(const std::string& directory) {
  DirectorySnapshot entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    entries[entry.path().string()] = {entry.is_regular_file() ? readFile(entry.path().string()) : "",
                                      std::filesystem::last_write_time(entry.path())};
  return entries;
}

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

namespace {

std::string capturePath(const std::string& directory, const char* extension) {
  return directory + "/../" + std::filesystem::path(directory).filename().string() + extension;
}

void handOver(posix_spawn_file_actions_t& actions, int fd, int given, const std::string& capture) {
  if (given == ProcessSetup::kClosed)
    posix_spawn_file_actions_addclose(&actions, fd);
  else if (given >= 0)
    posix_spawn_file_actions_adddup2(&actions, given, fd);
  else
    posix_spawn_file_actions_addopen(&actions, fd, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// Starts a command found on PATH in the directory, standard input empty.
int startProcess(const std::string& directory, const std::vector<std::string>& command, const ProcessSetup& setup) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    if (setup.environment.count(key) == 0 && key.rfind("VELMORIX_DRIVE_", 0) != 0 && key != "SOURCE_DATE_EPOCH")
      env.push_back(entry);
  }
  for (const auto& [key, value] : setup.environment) env.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings = command;
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  handOver(actions, 1, setup.out, capturePath(directory, ".out"));
  handOver(actions, 2, setup.err, capturePath(directory, ".err"));
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argStrings[0]);
  return pid;
}

}  // namespace

int startVelmorix(const std::string& directory, const ProcessSetup& setup) {
  std::vector<std::string> command = setup.runner;
  command.push_back(setup.program.empty() ? VELMORIX_BINARY : setup.program);
  command.insert(command.end(), setup.args.begin(), setup.args.end());
  return startProcess(directory, command, setup);
}

ProcessResult finishVelmorix(const std::string& directory, int pid) {
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);

  ProcessResult result;
  result.exited = WIFEXITED(wstatus);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  for (auto [text, extension] : {std::pair{&result.out, ".out"}, std::pair{&result.err, ".err"}}) {
    std::string path = capturePath(directory, extension);
    *text = readFile(path);
    std::filesystem::remove(path);
  }
  return result;
}

namespace {

// True while the process waits in a write to a pipe.
// The kernel says so by the function it waits in or, where it keeps those
// names to itself, by the call the process is in: a write to its output.
bool waitsOnPipe(int pid) {
  std::string process = "/proc/" + std::to_string(pid);
  if (readFile(process + "/wchan").find("pipe_write") != std::string::npos) return true;
  std::istringstream call(readFile(process + "/syscall"));
  long number = -1;
  std::string fd;
  call >> number >> fd;
  return number == SYS_write && fd == "0x1";
}

}  // namespace

HeldRun startHeldRun(const std::string& directory, ProcessSetup setup, bool* held) {
  HeldRun run;
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  const std::string block(4096, '.');
  for (ssize_t put; (put = ::write(ends[1], block.data(), block.size())) > 0;) run.filler += put;
  // The run's writes must wait, not fail.
  fcntl(ends[1], F_SETFL, 0);
  setup.out = ends[1];
  run.pid = startVelmorix(directory, setup);
  ::close(ends[1]);
  run.log = ends[0];
  for (int i = 0; i < 1000 && !waitsOnPipe(run.pid); ++i) usleep(10 * 1000);
  *held = waitsOnPipe(run.pid);
  return run;
}

ProcessResult finishHeldRun(const std::string& directory, HeldRun& run, std::string* log) {
  fcntl(run.log, F_SETFL, 0);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(run.log, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(run.log);
  run.log = -1;
  if (log != nullptr) *log = text.substr(std::min(run.filler, text.size()));
  return finishVelmorix(directory, run.pid);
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
  return finishVelmorix(directory, startProcess(directory, command, setup));
}

}  // namespace velmorix
