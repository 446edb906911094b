#include "host/signals.h"
#include "host/posix/stand_in.h"
#include "host/posix/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"

namespace velmorix {

// The error numbers of the stops are the POSIX signal numbers above 128.
static_assert(128 + SIGHUP == kStoppedBySigHup && 128 + SIGINT == kStoppedBySigInt &&
              128 + SIGTERM == kStoppedBySigTerm);

int openStandIn(int fd) {
  int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0) return null;
  int ends[2];
  if (pipe(ends) != 0) return -1;
  ::close(ends[1]);
  return ends[0];
}

namespace {

void noteStop(int signal) { processStopRequest().note(signal); }

}  // namespace

bool prepareProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    int standIn = openStandIn(fd);
    if (standIn < 0) return false;
    if (standIn != fd) {
      dup2(standIn, fd);
      ::close(standIn);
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
  return true;
}

}  // namespace velmorix
