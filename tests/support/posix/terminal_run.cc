#include "support/posix/terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace velmorix {

namespace {

// The exit status the go-between reports for a program that the terminal
// stopped, which no run ends with.
constexpr int kStoppedByTerminal = 200;

// Where the run's standard error is captured, beside its directory.
std::string errPath(const std::string& directory) { return capturePath(directory, ".terminal-err"); }

}  // namespace

TerminalRun::TerminalRun(const std::string& directory, const std::vector<std::string>& args, Place place)
    : directory_(directory), place_(place) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
  std::string slaveName = ptsname(master_);
  struct winsize size = {25, 80, 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  // Kept open here too, so that the terminal and its modes outlive the run.
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);

  std::vector<std::string> argStrings = buildProgram(VELMORIX_BINARY);
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string err = errPath(directory);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ != 0) return;
  // A session of its own, whose controlling terminal is the new one; its
  // process group is the terminal's foreground.
  setsid();
  int tty = ::open(slaveName.c_str(), O_RDWR);
  int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (tty < 0 || errFd < 0 || chdir(directory.c_str()) != 0) _exit(127);
  dup2(tty, 0);
  dup2(tty, 1);
  dup2(errFd, 2);
  if (place == Place::kForeground) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The program in a process group of its own, as a shell with job control
  // starts it; in the background this go-between stays in the foreground.
  pid_t program = fork();
  if (program == 0) {
    setpgid(0, 0);
    if (place == Place::kForegroundJob) {
      // As a shell hands its terminal to a job; SIGTTOU would stop a
      // process group taking the terminal from the background.
      ::signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(tty, getpid());
      ::signal(SIGTTOU, SIG_DFL);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(program, program);
  int status = 0;
  int waitFor = place == Place::kBackground ? WUNTRACED : 0;
  while (waitpid(program, &status, waitFor) < 0) {
  }
  if (WIFSTOPPED(status)) {
    kill(program, SIGKILL);
    _exit(kStoppedByTerminal);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

TerminalRun::~TerminalRun() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  std::error_code ignored;
  std::filesystem::remove(errPath(directory_), ignored);
}

void TerminalRun::readAvailable(int waitMs) {
  struct pollfd in = {master_, POLLIN, 0};
  while (poll(&in, 1, waitMs) > 0 && (in.revents & POLLIN)) {
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    drawn_.append(buffer, static_cast<size_t>(got));
    waitMs = 0;
  }
}

bool TerminalRun::waitForText(const std::string& text, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (drawn_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    readAvailable(20);
  }
  return true;
}

bool TerminalRun::waitForModesOff(tcflag_t modes, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while ((localModes() & modes) != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    readAvailable(10);
  }
  return true;
}

tcflag_t TerminalRun::localModes() const {
  struct termios modes {};
  tcgetattr(slave_, &modes);
  return modes.c_lflag;
}

pid_t TerminalRun::program() const {
  // A job leads its own process group, the terminal's foreground.
  if (place_ == Place::kForegroundJob) return tcgetpgrp(master_);
  return pid_;
}

void TerminalRun::signal(int number) const { kill(program(), number); }

bool TerminalRun::waitForStop(int seconds) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string stat = "/proc/" + std::to_string(program()) + "/stat";
  for (;;) {
    // The state follows the command's name in parentheses: T when stopped.
    std::string text = readFile(stat);
    size_t name = text.rfind(')');
    if (name != std::string::npos && text.compare(name, 3, ") T") == 0) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::optional<ProcessResult> TerminalRun::finish(int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    readAvailable(10);
  }
  ended_ = true;
  readAvailable(0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kStoppedByTerminal) return std::nullopt;
  ProcessResult result;
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = drawn_;
  result.err = readFile(errPath(directory_));
  return result;
}

}  // namespace velmorix
