#include "host/terminal.h"

#include <windows.h>

#include <io.h>

namespace velmorix {

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool isConsole(int fd) {
  DWORD mode;
  return GetConsoleMode(handleOf(fd), &mode) != 0;
}

// The console's output mode and code page as the program found them, put
// back when the process ends, whichever way the run ends.
class ConsoleOutput {
 public:
  // Puts the console in virtual-terminal mode with UTF-8 output; false,
  // with nothing changed, on a console that has no such mode.
  bool takeOver(HANDLE console) {
    if (console_ != nullptr) return true;
    DWORD mode;
    if (!GetConsoleMode(console, &mode)) return false;
    if (!SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    console_ = console;
    mode_ = mode;
    codePage_ = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    return true;
  }
  ~ConsoleOutput() {
    if (console_ == nullptr) return;
    SetConsoleOutputCP(codePage_);
    SetConsoleMode(console_, mode_);
  }

 private:
  HANDLE console_ = nullptr;
  DWORD mode_ = 0;
  UINT codePage_ = 0;
};

// How often a wait for a key looks whether a stop was asked for.
constexpr DWORD kKeyPollMs = 100;

}  // namespace

long long monotonicMs() { return static_cast<long long>(GetTickCount64()); }

TerminalDisplay::TerminalDisplay(int inFd, int outFd, bool utf8, const StopRequest& stop)
    : inFd_(inFd), writer_(outFd, stop), stop_(stop), keyboard_(isConsole(inFd) && isConsole(outFd)), utf8_(utf8) {}

bool TerminalDisplay::canAskForKey() { return keyboard_; }

void TerminalDisplay::waitForKey() {
  // A moment to read the screen first; keys pressed until the wait begins
  // are discarded with the typeahead.
  Sleep(500);
  HANDLE console = handleOf(inFd_);
  DWORD found;
  if (!GetConsoleMode(console, &found)) return;
  // No echo, no line editing, and Ctrl-C is a key like any other, so the
  // console's input mode is always given back as it was found. Ctrl-Break
  // still asks the run to stop, and ends the wait.
  SetConsoleMode(console, found & ~(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  FlushConsoleInputBuffer(console);
  bool pressed = false;
  while (!pressed && stop_.signal() == 0) {
    DWORD ready = WaitForSingleObject(console, kKeyPollMs);
    if (ready == WAIT_TIMEOUT) continue;
    INPUT_RECORD events[16];
    DWORD read = 0;
    if (ready != WAIT_OBJECT_0 || !ReadConsoleInputW(console, events, 16, &read)) break;
    for (DWORD i = 0; i < read; ++i)
      if (events[i].EventType == KEY_EVENT && events[i].Event.KeyEvent.bKeyDown) pressed = true;
  }
  SetConsoleMode(console, found);
}

// A console is drawn with the same VT100 sequences as a terminal elsewhere,
// in UTF-8, whatever the locale says: the program sets the console's code
// page itself, so the DOS screen's characters always show as they did.
std::unique_ptr<Display> makeStandardDisplay(bool utf8, const StopRequest& stop) {
  static ConsoleOutput console;
  if (console.takeOver(handleOf(1))) return std::make_unique<TerminalDisplay>(0, 1, true, stop);
  return std::make_unique<PlainDisplay>(1, utf8, stop);
}

}  // namespace velmorix
