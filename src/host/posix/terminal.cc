#include "host/terminal.h"
#include "host/posix/stop_signals.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace velmorix {

// The clock is read on every change of the screen, thousands a run: the
// coarse one is read in a third of the time, and its few milliseconds of
// resolution are nothing against the frame interval.
long long monotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {

// The terminal while a wait for a key holds it in key mode, for the signal
// handlers that give it back. Set before the handlers are put in place.
struct KeyMode {
  int fd = -1;
  struct termios found;  // the modes as the wait found them
  struct termios keys;   // no echo, no line editing, no signal keys
  // Whether the terminal is (or is being put) in key mode.
  volatile std::sig_atomic_t on = 0;
  // Set when the program was continued in the terminal's background, where
  // no key can be asked for.
  volatile std::sig_atomic_t inBackground = 0;
};
KeyMode keyMode;

void giveBackKeyMode() {
  if (keyMode.on) tcsetattr(keyMode.fd, TCSANOW, &keyMode.found);
  keyMode.on = 0;
}

// The signals that stop the process for job control: each gives the
// terminal back before the process stops.
constexpr int kJobStops[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Signals whose default action neither ends nor stops the process, and the
// two that no handler can take (after them the terminal stays in key mode).
constexpr int kNotEnding[] = {SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGKILL, SIGSTOP};

bool isOneOf(int signal, const int* begin, const int* end) {
  for (const int* s = begin; s != end; ++s)
    if (*s == signal) return true;
  return false;
}

void putDefaultAction(int signal, struct sigaction* previous) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, previous);
}

// Ends the process by the signal as it would have ended without a handler
// (exit status 128 + its number, a core file where it makes one), with the
// terminal given back first. A fault that raised the signal comes again on
// return and ends the process the same way.
void giveBackAndEnd(int signal) {
  giveBackKeyMode();
  putDefaultAction(signal, nullptr);
  raise(signal);
}

// Stops the process by the signal as it would have stopped without a
// handler, with the terminal given back first.
void giveBackAndStop(int signal) {
  int savedErrno = errno;
  giveBackKeyMode();
  struct sigaction ours;
  putDefaultAction(signal, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigset_t held;
  sigprocmask(SIG_UNBLOCK, &only, &held);
  raise(signal);  // stopped here until continued
  sigprocmask(SIG_SETMASK, &held, nullptr);
  sigaction(signal, &ours, nullptr);
  errno = savedErrno;
}

// Continued in the terminal's foreground, the wait takes key mode again; in
// its background the wait ends, leaving the terminal to the foreground.
void takeKeyModeBack(int) {
  int savedErrno = errno;
  if (tcgetpgrp(keyMode.fd) != getpgrp()) {
    keyMode.inBackground = 1;
  } else if (!keyMode.on) {
    keyMode.on = 1;
    tcsetattr(keyMode.fd, TCSANOW, &keyMode.keys);
  }
  errno = savedErrno;
}

// Puts the handlers that give the terminal back in place for every signal
// that would end or stop the process, and for SIGCONT, save those ignored
// (they stay ignored) and those the run handles itself; the destructor puts
// the previous actions back. SIGTTOU is held in every handler, so that the
// terminal is given back even by a program no longer in its foreground.
class KeyModeSignals {
 public:
  KeyModeSignals() {
    struct sigaction handler {};
    sigemptyset(&handler.sa_mask);
    sigaddset(&handler.sa_mask, SIGTTOU);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal != SIGCONT && isOneOf(signal, std::begin(kNotEnding), std::end(kNotEnding))) continue;
      struct sigaction now {};
      if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
      if (signal == SIGCONT)
        handler.sa_handler = takeKeyModeBack;
      else if (isOneOf(signal, std::begin(kJobStops), std::end(kJobStops)))
        handler.sa_handler = giveBackAndStop;
      else
        handler.sa_handler = giveBackAndEnd;
      taken_[signal] = sigaction(signal, &handler, &previous_[signal]) == 0;
    }
  }
  ~KeyModeSignals() {
    for (int signal = 1; signal < NSIG; ++signal)
      if (taken_[signal]) sigaction(signal, &previous_[signal], nullptr);
  }
  KeyModeSignals(const KeyModeSignals&) = delete;
  KeyModeSignals& operator=(const KeyModeSignals&) = delete;

 private:
  struct sigaction previous_[NSIG];
  bool taken_[NSIG] = {};
};

}  // namespace

TerminalDisplay::TerminalDisplay(int inFd, int outFd, bool utf8, const StopRequest& stop)
    : inFd_(inFd), writer_(outFd, stop), stop_(stop), keyboard_(isatty(inFd) && isatty(outFd)), utf8_(utf8) {}

bool TerminalDisplay::canAskForKey() { return keyboard_ && tcgetpgrp(inFd_) == getpgrp(); }

void TerminalDisplay::waitForKey() {
  // A moment to read the screen first; keys pressed until the wait begins
  // are discarded with the typeahead.
  usleep(500 * 1000);
  if (tcgetattr(inFd_, &keyMode.found) != 0) return;
  keyMode.fd = inFd_;
  keyMode.keys = keyMode.found;
  // No echo, no line editing, and Ctrl-C is a key like any other, so the
  // terminal is always given back as it was found.
  keyMode.keys.c_lflag &= ~(ICANON | ECHO | ISIG);
  keyMode.keys.c_cc[VMIN] = 1;
  keyMode.keys.c_cc[VTIME] = 0;
  keyMode.inBackground = 0;
  // The stop signals, those of job control and SIGCONT wait outside until
  // the wait for the key lets them in, so that one arriving at any moment
  // ends the wait (or stops it) and none is missed, and none comes while
  // the wait itself changes the terminal's modes. Held, SIGTTOU does not
  // stop a program that gives the terminal back from the background, and
  // SIGTTIN makes a read there fail instead of stopping it.
  sigset_t held;
  sigset_t open;
  sigemptyset(&held);
  for (int signal : kStopSignals) sigaddset(&held, signal);
  for (int signal : kJobStops) sigaddset(&held, signal);
  sigaddset(&held, SIGCONT);
  sigprocmask(SIG_BLOCK, &held, &open);
  {
    KeyModeSignals givingBack;
    keyMode.on = 1;
    tcsetattr(inFd_, TCSANOW, &keyMode.keys);
    tcflush(inFd_, TCIFLUSH);
    while (stop_.signal() == 0 && !keyMode.inBackground) {
      struct pollfd key = {inFd_, POLLIN, 0};
      int ready = ppoll(&key, 1, nullptr, &open);
      if (ready < 0 && errno == EINTR) continue;
      char pressed;
      if (ready < 0 || ::read(inFd_, &pressed, 1) >= 0 || errno != EINTR) break;
    }
    giveBackKeyMode();
  }
  sigprocmask(SIG_SETMASK, &open, nullptr);
}

std::unique_ptr<Display> makeStandardDisplay(bool utf8, const StopRequest& stop) {
  if (isatty(STDOUT_FILENO)) return std::make_unique<TerminalDisplay>(STDIN_FILENO, STDOUT_FILENO, utf8, stop);
  return std::make_unique<PlainDisplay>(STDOUT_FILENO, utf8, stop);
}

}  // namespace velmorix
