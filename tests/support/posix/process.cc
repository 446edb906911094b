// Starting the program and other commands on a POSIX host: posix_spawn,
// and the kernel's word, through /proc, on where a held run waits.
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/harness.h"

extern char** environ;

namespace velmorix {

namespace {

// A descriptor copied by dup2 loses its close-on-exec flag, so the pipe end of a held run reaches
// the child although it was made with O_CLOEXEC.
void handOver(posix_spawn_file_actions_t& actions, int fd, int given, const std::string& capture) {
  if (given == ProcessSetup::kClosed)
    posix_spawn_file_actions_addclose(&actions, fd);
  else if (given >= 0)
    posix_spawn_file_actions_adddup2(&actions, given, fd);
  else
    posix_spawn_file_actions_addopen(&actions, fd, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

}  // namespace

int startCommand(const std::string& directory, const std::vector<std::string>& command, const ProcessSetup& setup) {
  std::vector<std::string> inherited;
  for (char** e = environ; *e != nullptr; ++e) inherited.push_back(*e);
  std::vector<std::string> env = childEnvironment(inherited, setup);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The pointers in argv lead into these strings, which must stay alive and unchanged until the
  // spawn; envp leans on env in the same way.
  std::vector<std::string> argStrings = command;
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  handOver(actions, 1, setup.out, capturePath(directory, ".out"));
  handOver(actions, 2, setup.err, capturePath(directory, ".err"));
  // File actions run in the order added, so the capture files are opened before the child changes
  // its directory, and relative capture paths still start from the caller's.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argStrings[0]);
  return pid;
}

void setVariable(const char* name, const char* value) {
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
}

bool isSuperuser() { return geteuid() == 0; }

// The iterator's own descriptor is counted too, so the number serves for comparing two calls.
size_t openDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Waits first, so that the captured output is complete when read. A run ended by signal 9 gets
// status 137, that is 128 + 9.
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
  // The line begins with the call's number and its first argument in hex, here the descriptor. For
  // a process that is running it holds a word instead, so the number fails to parse and fd stays
  // empty.
  std::istringstream call(readFile(process + "/syscall"));
  long number = -1;
  std::string fd;
  call >> number >> fd;
  return number == SYS_write && fd == "0x1";
}

}  // namespace

// Fills a pipe to the brim before the run gets it as its output, so that the run's first write
// blocks.
HeldRun startHeldRun(const std::string& directory, ProcessSetup setup, bool* held) {
  HeldRun run;
  int ends[2];
  // Without O_NONBLOCK the filling loop would hang on the full pipe instead of ending.
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  const std::string block(4096, '.');
  for (ssize_t put; (put = ::write(ends[1], block.data(), block.size())) > 0;) run.filler += put;
  // The run's writes must wait, not fail.
  fcntl(ends[1], F_SETFL, 0);
  setup.out = ends[1];
  run.pid = startVelmorix(directory, setup);
  ::close(ends[1]);
  // With the write end closed here, reading can reach the end of the pipe once the run has exited.
  run.log = ends[0];
  // Asks up to 1000 times, 10 ms apart, so for about ten seconds.
  for (int i = 0; i < 1000 && !waitsOnPipe(run.pid); ++i) usleep(10 * 1000);
  *held = waitsOnPipe(run.pid);
  return run;
}

// The pipe must be drained before the wait, since a run blocked on it cannot exit. The read end is
// made blocking first, or an empty pipe would end the loop early.
ProcessResult finishHeldRun(const std::string& directory, HeldRun& run, std::string* log) {
  fcntl(run.log, F_SETFL, 0);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(run.log, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(run.log);
  run.log = -1;
  // Cuts off the filler dots; min keeps substr from throwing when less than that was read.
  if (log != nullptr) *log = text.substr(std::min(run.filler, text.size()));
  return finishVelmorix(directory, run.pid);
}

}  // namespace velmorix
