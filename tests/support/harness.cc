#include "support/harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/terminal.h"
#include "run/run.h"

extern char** environ;

namespace velmorix {

void LogDisplay::clearing(const Screen& screen) {
  log_ += PlainDisplay::rows(screen, false);
  cleared_.push_back(screen);
}

void LogDisplay::finish(const Screen& screen) {
  log_ += PlainDisplay::rows(screen, false);
  last_ = screen;
}

void MemoryRun::putBoard(const std::string& fileInfo, const std::string& sortDta) {
  disk.writeFile("FILEINFO.DAT", fileInfo);
  disk.writeFile("SORT.DTA", sortDta);
}

int MemoryRun::run(const std::string& commandTail) {
  Host host{disk, drives, display, clock, out, errors};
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

ProcessResult runVelmorix(const std::string& directory, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& environment,
                          const std::vector<std::string>& runner) {
  std::string outPath = directory + "/../" + std::filesystem::path(directory).filename().string() + ".out";
  std::string errPath = directory + "/../" + std::filesystem::path(directory).filename().string() + ".err";

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    if (environment.count(key) == 0 && key.rfind("VELMORIX_DRIVE_", 0) != 0 && key != "SOURCE_DATE_EPOCH")
      env.push_back(entry);
  }
  for (const auto& [key, value] : environment) env.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings = runner;
  argStrings.push_back(VELMORIX_BINARY);
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argStrings[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);

  ProcessResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace velmorix
