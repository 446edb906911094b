// time-runs [-o file] <runs> <warm-ups> <program> [argument ...] [-- <program> [argument ...]] ...:
// runs each program the warm-ups and then the given number of times, the
// programs one after the other in every round so that a slow spell of the
// machine falls on all of them alike, standard input empty and standard
// output to the file (default /dev/null), and prints for each program, one
// line each in the order given, the median wall time in milliseconds and the
// largest peak memory of its timed runs in kilobytes: "12.345 4096".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Timed {
  double wallMs = 0;
  long maxRssKb = 0;
  bool ok = false;
};

Timed runOnce(char** argv, const char* outPath) {
  Timed timed;
  double start = nowMs();
  pid_t pid = fork();
  if (pid < 0) return timed;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return timed;
  timed.wallMs = nowMs() - start;
  timed.maxRssKb = usage.ru_maxrss;
  timed.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return timed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* outPath = "/dev/null";
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
    outPath = argv[2];
    first = 3;
  }
  if (argc - first < 3) {
    std::fprintf(stderr,
                 "usage: time-runs [-o file] <runs> <warm-ups> <program> [argument ...] [-- <program> ...] ...\n");
    return 2;
  }
  int runs = std::atoi(argv[first]);
  int warmUps = std::atoi(argv[first + 1]);
  if (runs < 1 || warmUps < 0) {
    std::fprintf(stderr, "time-runs: runs must be 1 or more, warm-ups 0 or more\n");
    return 2;
  }
  // Each "--" ends a command; the null that replaces it ends its argv.
  std::vector<char**> commands{argv + first + 2};
  for (int i = first + 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") != 0) continue;
    argv[i] = nullptr;
    commands.push_back(argv + i + 1);
  }
  for (char** command : commands) {
    if (command[0] == nullptr) {
      std::fprintf(stderr, "time-runs: an empty command\n");
      return 2;
    }
  }

  std::vector<std::vector<double>> walls(commands.size());
  std::vector<long> maxRssKb(commands.size(), 0);
  for (int i = 0; i < warmUps + runs; ++i) {
    for (size_t c = 0; c < commands.size(); ++c) {
      Timed timed = runOnce(commands[c], outPath);
      if (!timed.ok) {
        std::fprintf(stderr, "time-runs: %s failed\n", commands[c][0]);
        return 1;
      }
      if (i < warmUps) continue;
      walls[c].push_back(timed.wallMs);
      maxRssKb[c] = std::max(maxRssKb[c], timed.maxRssKb);
    }
  }
  for (size_t c = 0; c < commands.size(); ++c) {
    std::vector<double>& times = walls[c];
    std::sort(times.begin(), times.end());
    size_t middle = times.size() / 2;
    double median = times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("%.3f %ld\n", median, maxRssKb[c]);
  }
  return 0;
}
