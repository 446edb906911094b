// The run sequence: one straight pass over the phases, in their fixed order,
// and the error trap through which every failure ends it.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "areas/area_file.h"
#include "areas/area_table.h"
#include "areas/text_reader.h"
#include "catalogue/catalogue.h"
#include "catalogue/loader.h"
#include "check/check_table.h"
#include "host/clock.h"
#include "host/disk.h"
#include "host/display.h"
#include "host/files.h"
#include "host/names.h"
#include "host/signals.h"
#include "host/warnings.h"
#include "output/text_output.h"
#include "run/options.h"

namespace velmorix {

// The outside world a run works in.
struct Host {
  Disk& disk;
  Drives drives;
  Display& display;
  Clock& clock;
  std::ostream& out;     // usage and version texts
  std::ostream& errors;  // warnings and the one line that names a failure
  StopRequest& stop = processStopRequest();  // noted by SIGINT, SIGTERM, SIGHUP
  bool utf8 = false;     // the locale's character set is UTF-8
  Warnings warnings{errors, utf8};
};

// Where the run is: its step and a detail within the step's phase. The trap
// shows both as the location of the failure.
struct Location {
  int step = 1;
  int detail = 0;
};

// Everything one run holds: its switches, its fixed tables and its two file
// channels.
struct Run {
  Run(Host& host, Console& console, Location& location)
      : host(host), files(host.disk, host.drives), console(console), location(location) {}

  Host& host;
  Files files;
  Console& console;
  Location& location;
  RunOptions options;

  Catalogue catalogue;
  CatalogueFileNotes catalogueNotes;
  std::unique_ptr<HostFile> catalogueFile;  // channel 1: FILEINFO.DAT
  std::string listingTitle;  // kept in part when longer than the headers allow
  uint64_t listingTitleLength = 0;
  AreaTable areas;
  AreaFileNotes areaNotes;
  CheckTable check;

  OutputTextFile output;  // channel 2 while a file is written
  TextReader input;       // channel 2 while a file is read
};

// The module name the trap shows.
inline constexpr std::string_view kModuleName = "ZOTRAVE1";

// Runs the program on a command tail; returns the exit status: 0 after a
// normal end, the error number after a failure.
int runProgram(std::string_view commandTail, Host& host);

// Runs the program against the real file system, screen and clock.
int runOnRealHost(std::string_view commandTail);

// The location value of the trap's line: four hex digits, a colon, four more.
std::string locationText(const Location& location);

}  // namespace velmorix
