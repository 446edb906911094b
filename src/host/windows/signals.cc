#include "host/signals.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "base/failure.h"
#include "host/windows/stream_writes.h"

namespace velmorix {

namespace {

// The console's events that ask a run to stop, noted as the POSIX signals
// that mean the same, so that the run ends as it would there: Ctrl-C and
// Ctrl-Break as SIGINT (130), the console closed as SIGHUP (129), the user
// logging off or the system shutting down as SIGTERM (143).
BOOL WINAPI noteStop(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      processStopRequest().note(kStoppedBySigInt - 128);
      break;
    case CTRL_CLOSE_EVENT:
      processStopRequest().note(kStoppedBySigHup - 128);
      break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      processStopRequest().note(kStoppedBySigTerm - 128);
      break;
    default:
      return FALSE;
  }
  // The handler's thread stays, for the run to reach its next safe point
  // and end through its trap: the system would end the process as soon as
  // the handler returned from a closed console. Meanwhile it gives up each
  // write to a reader that holds it up for a second, as the run would do
  // on any other system; the process ends with the run.
  cancelHeldStreamWrites();
}

const DWORD kStandardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

}  // namespace

bool prepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    // A stream the parent left without a handle reads from and writes to
    // NUL, so that what cannot be shown is dropped.
    if (_get_osfhandle(fd) < 0) {
      int standIn = _open("NUL", fd == 0 ? _O_RDONLY | _O_BINARY : _O_WRONLY | _O_BINARY);
      if (standIn < 0) return false;
      if (standIn != fd) {
        _dup2(standIn, fd);
        _close(standIn);
      }
      SetStdHandle(kStandardHandles[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    // Every byte as it is: no line end is turned into CR LF on the way.
    _setmode(fd, _O_BINARY);
  }
  // A process started with Ctrl-C ignored (as a program started in the
  // background is) keeps ignoring it: the system does not call the handler
  // for it then.
  SetConsoleCtrlHandler(noteStop, TRUE);
  return true;
}

}  // namespace velmorix
