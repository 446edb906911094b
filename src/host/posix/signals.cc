#include "host/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmorix {

namespace {

void noteStop(int signal) { processStopRequest().note(signal); }

}  // namespace

void prepareProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      ::close(null);
    }
  }

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);

  // No SA_RESTART: a wait on the terminal or a pipe returns at once, so the
  // run gets to its next safe point.
  struct sigaction handler {};
  handler.sa_handler = noteStop;
  sigemptyset(&handler.sa_mask);
  for (int signal : kStopSignals) sigaddset(&handler.sa_mask, signal);
  for (int signal : kStopSignals) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace velmorix
