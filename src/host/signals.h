// The signals of the process as a run needs them: none may end it in the
// middle of a write. A closed pipe or a file-size limit becomes a write
// error, and a request to stop becomes a failure at the run's next safe
// point, so the run still ends through its trap.
#pragma once

#include <csignal>

#include "base/failure.h"

namespace velmorix {

// A request to stop the run: the signal handlers note SIGINT, SIGTERM or
// SIGHUP here, and the run reads it where a failure may end it. Where the
// system has no such signals (Windows), its own stop events are noted by
// the number of the POSIX signal that means the same.
class StopRequest {
 public:
  void note(int signal) { signal_ = signal; }
  // The signal that asked the run to stop, or 0.
  int signal() const { return signal_; }

 private:
  volatile std::sig_atomic_t signal_ = 0;
};

// The exit status of a run stopped by a signal: 128 + its number, as a
// shell reports a program ended by it.
inline int stopNumber(int signal) { return 128 + signal; }
inline bool isStopNumber(int number) { return number > 128; }

// Ends the current step with the stop's number when a stop was asked for.
inline void failIfStopped(const StopRequest& stop) {
  if (stop.signal() != 0) fail(stopNumber(stop.signal()));
}

// The request the signal handlers of the process note.
inline StopRequest& processStopRequest() {
  static StopRequest request;
  return request;
}

// Prepares the process for a run on the real host: standard input, output
// and error open (on /dev/null when they were closed, or where there is no
// /dev/null on a pipe that takes no writes), so that no file of the run
// takes their numbers and what cannot be shown is dropped; SIGPIPE and
// SIGXFSZ ignored, so that a closed reader or a file-size limit is a write
// error (EPIPE, EFBIG) instead of the end of the process; and each stop
// signal noted in the request, unless it was ignored when the program
// started (as nohup leaves SIGHUP). False, with nothing else done, when a
// closed standard descriptor cannot be filled: the system has no
// descriptor to spare.
bool prepareProcess();

}  // namespace velmorix
