// The run sequence: one straight pass over the phases, in their fixed order,
// and the error trap through which every failure ends it.
#pragma once

#include <string_view>

#include "host/clock.h"
#include "host/disk.h"
#include "host/display.h"
#include "host/names.h"
#include "host/signals.h"
#include "host/text_out.h"
#include "host/warnings.h"
#include "host/web_address.h"

namespace velmorix {

// The outside world a run works in.
struct Host {
  Disk& disk;
  Drives drives;
  Display& display;
  Clock& clock;
  TextOut& out;     // usage and version texts
  TextOut& errors;  // warnings and the one line that names a failure
  StopRequest& stop = processStopRequest();  // noted by SIGINT, SIGTERM, SIGHUP
  bool utf8 = false;     // the locale's character set is UTF-8
  Warnings warnings{errors, utf8};
  // Where the board's directories are served on the web, as given; checked
  // by a run that writes the web pages.
  WebAddresses addresses{};
};

// The module name the trap shows.
inline constexpr std::string_view kModuleName = "ZOTRAVE1";

// Runs the program on a command tail; returns the exit status: 0 after a
// normal end, the error number after a failure.
int runProgram(std::string_view commandTail, Host& host);

// Runs the program against the real file system, screen and clock.
int runOnRealHost(std::string_view commandTail);

}  // namespace velmorix
