/*
 * Turns the numbers of a location into the text shown for it, with no state of its own, so both
 * functions may be called at any point of a run.
 */
#include "base/location.h"

#include <cstdio>

namespace velmorix {

const char* stepWork(int step) {
  // On the enumeration, so that the compiler warns of a step left out.
  switch (static_cast<Step>(step)) {
    case kStarting: return "reading the command line";
    case kSettingUp: return "setting up the run's tables";
    case kReadingOptions: return "reading the switch words";
    case kLoadingCatalogue: return "reading FILEINFO.DAT";
    case kSorting: return "sorting the catalogue";
    case kLoadingAreas: return "reading SORT.DTA";
    case kHealthReport: return "writing the health report";
    case kMasterListing: return "writing the master listing";
    case kAreaListings: return "writing the area listings";
    case kWebListing: return "writing the web listing";
    case kJsonListing: return "writing the catalogue as data";
    case kNewFiles: return "writing the new files";
    case kDirectoryCheck: return "checking the area directories";
    case kClosingCatalogue: return "closing FILEINFO.DAT";
    case kPublishing: return "putting the web pages and data in place";
    case kClosingScreen: return "showing the closing screen";
  }
  // A number that matches no case, such as 9, gets this general text, so the caller can always
  // print the result.
  return "running";
}

std::string locationText(const Location& location) {
  // The masks keep each half to four digits: step 6 with detail 1 gives "0006:0001", nine
  // characters and a NUL.
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", location.step & 0xFFFF, location.detail & 0xFFFF);
  return text;
}

}  // namespace velmorix
