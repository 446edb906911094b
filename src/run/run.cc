#include "run/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>

#include "areas/area_file.h"
#include "catalogue/loader.h"
#include "catalogue/sort.h"
#include "check/directory_check.h"
#include "host/code_page.h"
#include "host/terminal.h"
#include "listings/area_listing.h"
#include "listings/health_report.h"
#include "listings/master_listing.h"
#include "listings/new_files.h"
#include "run/failure.h"

namespace velmorix {

namespace {

// The same switches, meanings and environment as the manual page, velmorix(1).
constexpr std::string_view kUsage =
    "Usage: velmorix [switch ...]\n"
    "Writes the file listings of a board from FILEINFO.DAT and SORT.DTA in the\n"
    "current directory.\n"
    "\n"
    "Switches (upper or lower case; each known by its first letters):\n"
    "  Aname      write the master listing as name instead of ALLFILES.TXT\n"
    "  BU         also write one listing per area, FILEx.BBS\n"
    "  UN         show the uploader in place of the download count\n"
    "  NA         list all files as one list, not by area\n"
    "  NH         no page headers and no new page for each area\n"
    "  FC         check each area's directory, report to CHCKFILE.TXT\n"
    "  DES        put the area's description in each page header\n"
    "  NO         write no master listing\n"
    "  NEWn       also write NEWFILES.TXT: the files of the last n days (NEW: 7)\n"
    "  HE         write HEALTH.TXT, the faults of FILEINFO.DAT and SORT.DTA\n"
    "  /?         show this text (also -?, -H, --HELP) and do nothing else\n"
    "  --VERSION  show the version and do nothing else\n"
    "\n"
    "Environment:\n"
    "  VELMORIX_DRIVE_X   the host directory that stands for drive X:\n"
    "  SOURCE_DATE_EPOCH  the date of the page headers, in seconds since 1970\n"
    "\n"
    "Exit status: 0 after a normal end, else the error number; 128 + the\n"
    "signal's number when SIGINT, SIGTERM or SIGHUP stopped the run.\n"
    "Warnings, lines \"velmorix: warning: ...\" on standard error, leave it\n"
    "unchanged.\n"
    "See velmorix(1) for the error numbers and what to do about each.\n";

// Each step begins at a safe point, where a stop asked for by a signal ends
// the run through the trap like any failure.
void at(Run& run, int step) {
  failIfStopped(run.host.stop);
  run.location.step = step;
  run.location.detail = 0;
}

void closingScreen(Console& console) {
  clearScreen(console);
  moveCursor(console, 16, 20);
  writeText(console, "", true);
  writeText(console, "                      THANK YOU FOR USING VELMORIX", true);
}

void writeNewFiles(Run& run) {
  const RunOptions& o = run.options;
  NewFilesOptions options{o.showUploader, o.noAreas, o.noHeaders, o.areaDescriptions, *o.newFilesDays,
                          o.noListing ? std::nullopt : std::optional<std::string>(o.listingName)};
  writeNewFiles(run.files, run.console, run.location, run.host.clock, options, run.catalogue, *run.catalogueFile,
                {run.listingTitle, run.listingTitleLength}, run.areas, run.output);
}

void runSequence(Run& run, std::string_view commandTail) {
  at(run, 3);
  run.options = readRunOptions(commandTail, run.host.warnings);
  // No output file may ever replace SORT.DTA, under whatever name it is
  // given; FILEINFO.DAT is kept safe the same way once it is open.
  protectInput(run.files, "SORT.DTA", run.host.warnings);

  at(run, 4);
  loadCatalogue(run);

  at(run, 5);
  clearScreen(run.console);
  moveCursor(run.console, 15, 30);
  writeText(run.console, "SORTING.......", true);
  sortByName(run.catalogue, run.catalogue.catalogueCount, run.console);

  at(run, 6);
  loadAreaTable(run);

  // Numbered after the steps that were there before it, so that their
  // addresses stay as they were.
  at(run, 13);
  if (run.options.healthReport)
    writeHealthReport({run.files, run.console, run.location, run.output, *run.catalogueFile},
                      {run.catalogue, run.catalogueNotes, run.listingTitleLength, run.areas, run.areaNotes});

  at(run, 7);
  if (!run.options.noListing) writeMasterListing(run);

  at(run, 8);
  if (run.options.areaFiles) writeAreaListings(run);

  at(run, 9);
  closeTextFile(run.output);
  if (run.options.newFilesDays) writeNewFiles(run);

  at(run, 10);
  if (run.options.fileCheck) runDirectoryCheck(run);

  at(run, 11);
  run.catalogueFile.reset();

  at(run, 12);
  closingScreen(run.console);
}

// The failure's subject on row 25, below the rows that scroll, so that the
// trap's own lines keep their places; cut to the row's 80 columns. The
// display makes every cell safe to show.
void showSubjectBelow(Console& console, const std::string& subject) {
  if (subject.empty()) return;
  const size_t columns = Screen::kColumns;
  std::string shown = subject.size() > columns ? subject.substr(0, columns - 3) + "..." : subject;
  int row = console.screen.cursorRow();
  int column = std::min(console.screen.cursorColumn(), Screen::kColumns);
  moveCursor(console, Screen::kRows, 1);
  writeText(console, shown, false);
  moveCursor(console, row, column);
}

// Ends the run after a failure: the trap's lines at the cursor, every file
// closed with what was written kept, a key press when a person is there.
int errorTrap(Console& console, Run* run, const Location& location, int number,
              const std::string& subject, Host& host) {
  writeText(console, "Unrecoverable error -- ", false);
  writeNumber(console, number, true);
  writeText(console, "", true);
  writeText(console, standardText(number), false);
  writeText(console, " in ", false);
  writeText(console, "module ", false);
  writeText(console, kModuleName, false);
  writeText(console, " at address ", false);
  writeText(console, locationText(location), true);

  if (run != nullptr) {
    // A file whose buffer the disk cannot take any more keeps what it has;
    // the failure already being reported is the one that counts.
    try {
      run->output.close();
    } catch (const Failure&) {
    }
    run->input.close();
    run->catalogueFile.reset();
  }

  // A run asked to stop does not wait for a key.
  if (host.stop.signal() == 0 && console.display.canAskForKey()) {
    showSubjectBelow(console, subject);
    writeText(console, "", true);
    writeText(console, "Hit any key to return to system", false);
    console.display.show(console.screen);
    usleep(500 * 1000);
    console.display.waitForKey();
    writeText(console, "", true);
  }
  console.display.finish(console.screen);

  // A stop that came during the trap (at its wait for a key) ends the run
  // with its own status; the line keeps the error found before it.
  int status = number;
  if (int signal = host.stop.signal(); signal != 0 && !isStopNumber(number)) {
    status = stopNumber(signal);
    host.errors << "velmorix: error " << status << ": " << standardText(status) << " after error " << number
                << ": " << standardText(number);
  } else {
    host.errors << "velmorix: error " << number << ": " << standardText(number);
  }
  if (!subject.empty()) host.errors << ": " << host.warnings.shown(subject);
  host.errors << std::endl;
  return status;
}

}  // namespace

std::string locationText(const Location& location) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", location.step & 0xFFFF, location.detail & 0xFFFF);
  return text;
}

int runProgram(std::string_view commandTail, Host& host) {
  if (wantsHelp(commandTail)) {
    host.out << kUsage;
    return 0;
  }
  if (wantsVersion(commandTail)) {
    host.out << "velmorix " << VELMORIX_VERSION << "\n";
    return 0;
  }

  Console console(host.display);
  Location location;
  std::unique_ptr<Run> run;
  int number = 0;
  std::string subject;
  // The error trap: from here to the end of the run every failure ends up
  // in this one place.
  try {
    location.step = 2;
    run = std::make_unique<Run>(host, console, location);
    runSequence(*run, commandTail);
    console.display.finish(console.screen);
    return 0;
  } catch (const Failure& failure) {
    number = failure.number();
    subject = failure.subject();
  } catch (const std::bad_alloc&) {
    number = kOutOfMemory;
  } catch (const std::length_error&) {
    number = kOutOfStringSpace;
  }
  return errorTrap(console, run.get(), location, number, subject, host);
}

int runOnRealHost(std::string_view commandTail) {
  prepareProcess();
  StopRequest& stop = processStopRequest();
  std::unique_ptr<Disk> disk = makeRealDisk();
  std::unique_ptr<Clock> clock = makeRealClock();
  bool utf8 = localeIsUtf8();
  std::unique_ptr<Display> display = makeStandardDisplay(utf8, stop);
  Host host{*disk, drivesFromEnvironment(), *display, *clock, std::cout, std::cerr, stop, utf8};
  return runProgram(commandTail, host);
}

}  // namespace velmorix
