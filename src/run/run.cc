#include "run/run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "areas/area_file.h"
#include "areas/area_table.h"
#include "base/code_page.h"
#include "base/failure.h"
#include "base/location.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/loader.h"
#include "catalogue/sort.h"
#include "catalogue/sort_progress.h"
#include "check/check_table.h"
#include "check/directory_check.h"
#include "check/directory_listing.h"
#include "host/files.h"
#include "host/locale.h"
#include "host/memory.h"
#include "host/terminal.h"
#include "listings/area_listing.h"
#include "listings/board.h"
#include "listings/download_links.h"
#include "listings/health_report.h"
#include "listings/json_listing.h"
#include "listings/listing_steps.h"
#include "listings/master_listing.h"
#include "listings/new_files.h"
#include "listings/new_files_feed.h"
#include "listings/web_listing.h"
#include "output/numbers.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"
#include "run/options.h"

namespace velmorix {

namespace {

// Everything one run holds: its switches, its fixed tables and its two file
// channels, which the trap closes after a failure.
struct Run {
  Run(Host& host, Console& console, Location& location)
      : host(host), files(host.disk, host.drives), services{files, console, host.warnings, host.stop, location} {}

  Host& host;
  Files files;
  Services services;
  RunOptions options;

  Catalogue catalogue;
  CatalogueFileNotes catalogueNotes;
  std::unique_ptr<HostFile> catalogueFile;  // channel 1: FILEINFO.DAT
  CatalogueRecords records;                 // its records, as the load read them
  TextLine listingTitle;  // kept in part when longer than the headers allow
  AreaTable areas;
  AreaFileNotes areaNotes;
  CheckTable check;
  WebAddresses addresses;  // checked, when the run writes the web pages
  DownloadLinks links;     // the pages' links, found before the first page

  std::unique_ptr<DirectoryLock> boardLock;  // one run at a time on a board
  OutputTextFile output;  // channel 2 while a file is written
  TextReader input;       // channel 2 while a file is read
};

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
    "  HT         also write the listing as a web page, ALLFILES.HTM\n"
    "  JS         also write the whole catalogue as JSON data, ALLFILES.JSON\n"
    "  NEWn       also write NEWFILES.TXT: the files of the last n days (NEW: 7)\n"
    "  HE         write HEALTH.TXT, the faults of FILEINFO.DAT and SORT.DTA\n"
    "  /?         show this text (also -?, -H, --HELP) and do nothing else\n"
    "  --VERSION  show the version and do nothing else\n"
    "\n"
    "Environment:\n"
    "  VELMORIX_DRIVE_X   the host directory that stands for drive X:\n"
    "  VELMORIX_URL       the web address of the board's directory\n"
    "  VELMORIX_URL_X     the web address of drive X:'s directory\n"
    "  SOURCE_DATE_EPOCH  the date of the page headers, in seconds since 1970\n"
    "\n"
    "Exit status: 0 after a normal end, else the error number; 128 + the\n"
    "signal's number when SIGINT, SIGTERM or SIGHUP stopped the run.\n"
    "Warnings, lines \"velmorix: warning: ...\" on standard error, leave it\n"
    "unchanged.\n"
    "See velmorix(1) for the error numbers and what to do about each.\n";

// The master listing this run writes, if it writes one, which no other
// output may replace.
std::optional<std::string> writtenListing(const RunOptions& o) {
  return o.noListing ? std::nullopt : std::optional<std::string>(o.listingName);
}

// The board as the loads left it, for the listings.
Board board(const Run& run) { return {run.catalogue, run.records, run.listingTitle, run.areas}; }

void closingScreen(Console& console) {
  clearScreen(console);
  moveCursor(console, 16, 20);
  writeText(console, "", true);
  writeText(console, "                      THANK YOU FOR USING VELMORIX", true);
}

// The files the run's switches make it write, in the order it writes
// them, but for the area listings, whose names SORT.DTA gives. The
// outputs beside the master listing take its name with their own
// extension; the others have names of their own in the current directory.
std::vector<std::string> outputNames(const RunOptions& options) {
  std::vector<std::string> names;
  if (options.healthReport) names.emplace_back(kHealthReportName);
  if (!options.noListing) names.push_back(options.listingName);
  if (options.webListing) names.push_back(besideListing(options.listingName, ".HTM"));
  if (options.jsonListing) names.push_back(besideListing(options.listingName, ".JSON"));
  if (options.newFilesDays) names.emplace_back(kNewFilesName);
  if (options.newFilesDays && options.webListing) names.emplace_back(kNewFilesPageName);
  if (options.newFilesDays && options.webListing) names.emplace_back(kNewFilesFeedName);
  if (options.fileCheck) names.emplace_back(kCheckReportName);
  if (options.fileCheck) names.emplace_back(kListingName);
  return names;
}

// A standard output or error that is one of the run's files, as with
// velmorix > ALLFILES.TXT, would take the log or the warnings into an
// output, or into an input: the run fails with 55 before it writes, naming
// the file. The disk tells a file by what it is, whatever its name.
void failIfStreamIsOneOf(Files& files, const std::vector<std::string>& names) {
  const FileStatus output = files.disk().streamStatus(Stream::kOutput);
  const FileStatus error = files.disk().streamStatus(Stream::kError);
  if (output.kind != FileStatus::kFile && error.kind != FileStatus::kFile) return;
  for (const std::string& name : names) {
    std::string path;
    // A name that cannot be resolved stands for no file yet; it fails
    // where the run makes it.
    try {
      path = files.resolve(name);
    } catch (const Failure&) {
      continue;
    }
    FileStatus status = files.disk().status(path);
    // The trap's screen and line would still go into the file: the stream
    // is pointed away from it first, so that the file stays as it stands.
    if (sameFile(status, output)) {
      files.disk().detachStream(Stream::kOutput);
      fail(kFileAlreadyOpen, name + " is the standard output");
    }
    if (sameFile(status, error)) {
      files.disk().detachStream(Stream::kError);
      fail(kFileAlreadyOpen, name + " is the standard error");
    }
  }
}

// An output that would be another one of the run, which one of them would
// replace, fails before anything is written; DOS names compare whatever
// drive, path or case reaches them. Only the check's report may replace
// the master listing, as it always has, and the run says so. Then no file
// of the run, input or output, may be its standard output or error.
void checkOutputNames(Files& files, const RunOptions& options, Warnings& warnings) {
  std::vector<std::string> names = outputNames(options);
  for (size_t i = 1; i < names.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      if (!files.isSameName(names[i], names[j])) continue;
      if (names[i] != kCheckReportName || options.noListing || names[j] != options.listingName)
        fail(kFileAlreadyOpen, names[i]);
      warnings.warn("the master listing is replaced by the check's report of the same name", names[j]);
    }
  names.insert(names.begin(), {"FILEINFO.DAT", "SORT.DTA"});
  failIfStreamIsOneOf(files, names);
}

// The area listings' names, once SORT.DTA has given the letters: one of
// the master listing's name replaces it, as it always has, and the run says
// so; one that is the standard output or error fails before it is written.
void checkAreaListingNames(Files& files, const RunOptions& options, const AreaTable& areas, Warnings& warnings) {
  if (!options.areaFiles) return;
  std::vector<std::string> names;
  for (int row = 1; row <= areas.areaCount; ++row) names.push_back(areaListingName(areas.row(row).letter));
  for (const std::string& name : names)
    if (!options.noListing && files.isSameName(name, options.listingName)) {
      warnings.warn("the master listing is replaced by the area listing of the same name", options.listingName);
      break;
    }
  failIfStreamIsOneOf(files, names);
}

// One web page of the catalogue, laid out by the run's switches.
void writeWebPage(Run& run, const WebPage& page) {
  WebPage linked = page;
  linked.links = &run.links;
  writeWebListing(run.services, board(run), run.options.layout, linked, run.host.clock.today(), run.output);
}

// ALLFILES.HTM, or the master listing's name with .HTM: the whole listing.
void writeListingPage(Run& run) {
  const RunOptions& options = run.options;
  writeWebPage(run, WebPage{besideListing(options.listingName, ".HTM"), run.listingTitle.text,
                            options.layout.noAreas ? "Every file of the board, in name order."
                                            : "Every file of the board, by file area.",
                            std::nullopt, writtenListing(options)});
}

// NEWFILES.HTM: the web page of the files uploaded since the first new day,
// which names the feed of the same files, NEWFILES.XML.
void writeNewFilesPage(Run& run, long firstDay) {
  const RunOptions& options = run.options;
  const std::string intro = "The files uploaded on " + isoDateText(dateOfDayNumber(firstDay)) +
                            " or later, newest first; those of one day in name order.";
  WebPage page{std::string(kNewFilesPageName), run.listingTitle.text + ": new files", intro, firstDay,
               writtenListing(options)};
  page.feedName = kNewFilesFeedName;
  writeWebPage(run, page);
}

// Each step begins at a safe point, where a stop asked for by a signal ends
// the run through the trap like any failure.
void enter(Run& run, Step step) {
  failIfStopped(run.host.stop);
  run.services.location.enter(step);
}

// One run at a time on a board: a second run at once would share the
// scratch file and the outputs. The lock is on the board's directory
// itself, held until the run's files are closed.
void lockBoard(Run& run) {
  LockResult result = run.files.disk().lock(".");
  if (result.state == LockResult::kHeldElsewhere) fail(kPermissionDenied, "another run holds the board");
  if (result.state == LockResult::kUnavailable)
    run.host.warnings.warn("the board's directory cannot be locked; a second run at once is not kept out");
  run.boardLock = std::move(result.lock);
}

void runSequence(Run& run, std::string_view commandTail) {
  Console& console = run.services.console;

  enter(run, kReadingOptions);
  lockBoard(run);
  run.options = readRunOptions(commandTail, run.host.warnings);
  checkOutputNames(run.files, run.options, run.host.warnings);
  // A date the clock cannot give, from a SOURCE_DATE_EPOCH of no day the
  // headers can show, fails here, before any file is written.
  run.host.clock.today();
  // So does a web address that cannot serve the pages' links.
  if (run.options.webListing) run.addresses = checkedWebAddresses(run.host.addresses);
  // No output file may ever replace SORT.DTA, under whatever name it is
  // given; FILEINFO.DAT is kept safe the same way once it is open.
  protectInput(run.files, "SORT.DTA", run.host.warnings);

  enter(run, kLoadingCatalogue);
  loadCatalogue(run.services, run.catalogueFile, run.catalogue, run.records, run.catalogueNotes);

  enter(run, kSorting);
  clearScreen(console);
  moveCursor(console, 15, 30);
  writeText(console, "SORTING.......", true);
  sortByName(run.catalogue, run.catalogue.catalogueCount);
  writeSortProgress(console, run.catalogue.catalogueCount);

  enter(run, kLoadingAreas);
  loadAreaTable(run.services, run.input, run.listingTitle, run.areas, run.areaNotes);
  checkAreaListingNames(run.files, run.options, run.areas, run.host.warnings);

  enter(run, kHealthReport);
  if (run.options.healthReport)
    writeHealthReport(run.services, board(run), run.catalogueNotes, run.areaNotes, run.output);

  enter(run, kMasterListing);
  if (!run.options.noListing)
    writeMasterListing(run.services, run.host.clock, board(run), run.options.layout, run.options.listingName,
                       run.output);

  enter(run, kAreaListings);
  if (run.options.areaFiles) writeAreaListings(run.services, board(run), run.output);

  enter(run, kWebListing);
  if (run.options.webListing) {
    run.links = DownloadLinks(run.files, run.host.warnings, board(run), run.addresses);
    writeListingPage(run);
  }

  enter(run, kJsonListing);
  if (run.options.jsonListing)
    writeJsonListing(run.services, board(run), besideListing(run.options.listingName, ".JSON"),
                     run.host.clock.today(), writtenListing(run.options), run.output);

  enter(run, kNewFiles);
  if (run.options.newFilesDays) {
    long firstDay = firstNewDay(run.host.clock.today(), *run.options.newFilesDays);
    writeNewFiles(run.services, board(run), run.options.layout, firstDay, writtenListing(run.options), run.output);
    if (run.options.webListing) {
      writeNewFilesPage(run, firstDay);
      writeNewFilesFeed(run.services, board(run), run.options.layout,
                        NewFilesFeed{firstDay, run.host.clock.today(), run.addresses.board,
                                     writtenListing(run.options), &run.links},
                        run.output);
    }
  }

  enter(run, kDirectoryCheck);
  if (run.options.fileCheck)
    runDirectoryCheck(run.services, run.catalogue, run.areas, run.check, run.output, run.input);

  enter(run, kClosingCatalogue);
  run.catalogueFile.reset();
  // Records another program took away while the run read them were listed
  // empty: the listings are not whole, and the run does not end as if
  // they were.
  run.records.failIfCutShort();

  // Only a run that ended well replaces the pages and data of the last one,
  // all of them at once: after a failure or a stop they stay as they were.
  enter(run, kPublishing);
  run.files.publish(run.host.warnings);

  enter(run, kClosingScreen);
  closingScreen(console);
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
    // A file written in place keeps what it has; the new versions of the
    // pages and data go, and the last run's stay.
    run->output.closeAfterFailure();
    run->files.dropHeld();
    run->input.close();
    run->catalogueFile.reset();
    // Closed, the files are safe from the next run: a run waiting for a key
    // does not hold up a nightly one.
    run->boardLock.reset();
  }

  // A run asked to stop does not wait for a key.
  if (host.stop.signal() == 0 && console.display.canAskForKey()) {
    showSubjectBelow(console, subject);
    writeText(console, "", true);
    writeText(console, "Hit any key to return to system", false);
    console.display.show(console.screen.image());
    console.display.waitForKey();
    writeText(console, "", true);
  }
  console.display.finish(console.screen.image());

  // A stop that came during the trap (at its wait for a key) ends the run
  // with its own status; the line keeps the error found before it.
  int status = number;
  std::string line = "velmorix: error ";
  if (int signal = host.stop.signal(); signal != 0 && !isStopNumber(number)) {
    status = stopNumber(signal);
    line += std::to_string(status) + ": " + standardText(status) + " after error " + std::to_string(number) + ": " +
            standardText(number);
  } else {
    line += std::to_string(number) + ": " + standardText(number);
  }
  if (!subject.empty()) line += ": " + host.warnings.shown(subject);
  line += '\n';
  // One write of the whole line, as for a warning.
  host.errors.write(line);
  return status;
}

// Far more than a run ever gives back at once.
constexpr int kKeptMemory = 64 << 20;

}  // namespace

int runProgram(std::string_view commandTail, Host& host) {
  if (wantsHelp(commandTail)) {
    host.out.write(kUsage);
    return 0;
  }
  if (wantsVersion(commandTail)) {
    host.out.write("velmorix " VELMORIX_VERSION "\n");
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
    location.enter(kSettingUp);
    run = std::make_unique<Run>(host, console, location);
    runSequence(*run, commandTail);
    console.display.finish(console.screen.image());
    return 0;
  } catch (const Failure& failure) {
    number = failure.number();
    subject = failure.subject();
  } catch (const std::bad_alloc&) {
    number = kOutOfMemory;
  } catch (const std::length_error&) {
    number = kOutOfStringSpace;
  }
  // Every line names what failed: a failure that names nothing itself, such
  // as memory running out, is named by the step it came in. A stop by a
  // signal is no fault of what the step works on and names only its signal.
  if (subject.empty() && !isStopNumber(number)) subject = std::string("while ") + stepWork(location.step);
  return errorTrap(console, run.get(), location, number, subject, host);
}

int runOnRealHost(std::string_view commandTail) {
  // A file of the run would take the number of a closed standard
  // descriptor, and warnings would be written into it.
  if (!prepareProcess()) {
    DescriptorOut(STDERR_FILENO, processStopRequest())
        .write("velmorix: error 67: Too many files: none free for a closed standard input, output or error\n");
    return kTooManyFiles;
  }
  // Memory a phase gives back stays with the process for the phases after
  // it: a run's memory is small and its life short, and pages handed back
  // to the system come back fresh, a fault each (the directory check gave
  // back and took again the buffers of every area).
  keepFreedMemory(kKeptMemory);
  StopRequest& stop = processStopRequest();
  std::unique_ptr<Disk> disk = makeRealDisk();
  std::unique_ptr<Clock> clock = makeRealClock();
  bool utf8 = localeIsUtf8();
  std::unique_ptr<Display> display = makeStandardDisplay(utf8, stop);
  DescriptorOut out = standardOutput(stop);
  DescriptorOut errors = standardError(stop);
  Host host{*disk, drivesFromEnvironment(), *display, *clock, out, errors, stop, utf8};
  host.addresses = webAddressesFromEnvironment();
  return runProgram(commandTail, host);
}

}  // namespace velmorix
