// Where a run is, as the trap shows it after a failure: the step of the run
// sequence and a detail within that step's phase, "0006:0001".
//
// The steps, in the order the run sequence takes them, are the one table
// below. A phase adds its detail one way only: through `Location::at`, with
// the number it is working on (an area row, a catalogue entry) or with a
// part of the phase from the tables of parts below, or both as row and part.
// A step starts with the detail 0. A file's last bytes are written when it
// is closed, and each phase closes its own files within its step: the
// master listing at its end with the detail 0 again, so that a full disk
// at that close is 0007:0000 whatever phase comes next, and the new files
// the same at 0010:0000; an area listing file when the next row begins,
// the last one at the last row.
#pragma once

#include <string>

namespace velmorix {

// The steps of a run, in the order the run sequence takes them. The numbers
// are the ones the trap has always shown, so scripts that read an address
// keep working: a step added later takes the next free number wherever it
// stands, and 9 names no step.
enum Step : int {
  kStarting = 1,          // the command line is looked at
  kSettingUp = 2,         // the run's tables are made
  kReadingOptions = 3,    // the switch words are read
  kLoadingCatalogue = 4,  // FILEINFO.DAT: detail is a CataloguePart
  kSorting = 5,           // the catalogue sorted by name
  kLoadingAreas = 6,      // SORT.DTA: detail is an AreaFilePart
  kHealthReport = 13,     // after SORT.DTA; detail is the catalogue entry
  kMasterListing = 7,     // detail is the area row, or with NA the entry
  kAreaListings = 8,      // detail is the area row
  kWebListing = 14,       // the listing as a web page, with HT
  kJsonListing = 15,      // the catalogue as data, with JS
  kNewFiles = 16,         // NEWFILES.TXT: detail is the area row, or with NA the
                          // entry; then with HT NEWFILES.HTM, detail 0
  kDirectoryCheck = 10,   // detail is the area row and a CheckPart
  kClosingCatalogue = 11,
  kPublishing = 17,       // the new web pages and data put in place
  kClosingScreen = 12,
};

// The parts of loading FILEINFO.DAT.
enum CataloguePart : int { kOpeningCatalogue = 1, kReadingRecords = 2 };

// The parts of loading SORT.DTA.
enum AreaFilePart : int { kOpeningAreaFile = 1, kReadingTitle = 2, kReadingAreaLines = 3 };

// The parts of one area's directory check.
enum CheckPart : int {
  kCatalogueNames = 1,   // the area's names from the catalogue
  kListing = 2,          // the directory listed into TEMP2.$$$
  kReadingHead = 3,      // the head lines of TEMP2.$$$
  kReadingEntries = 4,   // its entry lines
  kReporting = 5,        // the area's lines appended to CHCKFILE.TXT
};

struct Location {
  int step = kStarting;
  int detail = 0;

  // The run sequence enters a step; its detail starts at 0.
  void enter(Step next) {
    step = next;
    detail = 0;
  }
  // A phase's detail: the number it works on, or a part of it.
  void at(int numberOrPart) { detail = numberOrPart; }
  // A phase that works row by row in parts: the row in the high byte, the
  // part in the low byte, so 0203 is part 3 of row 2.
  void at(int row, int part) { detail = row << 8 | part; }
};

// What the run works on in a step, as a failure that names nothing itself
// is said to have come "while reading SORT.DTA".
const char* stepWork(int step);

// The location as the trap shows it: four hex digits, a colon, four more.
std::string locationText(const Location& location);

}  // namespace velmorix
