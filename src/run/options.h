// The switch words of the command line and the settings they give a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/warnings.h"
#include "listings/board.h"

namespace velmorix {

// The settings of one run, filled once from the command line.
struct RunOptions {
  std::string listingName = "ALLFILES.TXT";
  PageLayout layout;              // UN, NA, NH, DES: the listings' pages
  bool areaFiles = false;         // BU: one FILEx.BBS per area
  bool fileCheck = false;         // FC: compare areas with their directories
  bool noListing = false;         // NO: no master listing
  bool webListing = false;        // HT: the listing as a web page, .HTM
  bool jsonListing = false;       // JS: the whole catalogue as data, .JSON
  bool healthReport = false;      // HE: HEALTH.TXT, the faults of the inputs
  // NEWn: also NEWFILES.TXT, the files uploaded in the last n days.
  std::optional<int> newFilesDays;
};

// The days of NEW without a number, and the most a number gives.
inline constexpr int kDefaultNewFilesDays = 7;
inline constexpr int kMostNewFilesDays = 99999;

// The most words the command line is read for.
inline constexpr int kCommandWordLimit = 10;

// The command tail as the run reads it: leading blanks dropped, cut at the
// first CR or NUL, a to z upper-cased.
std::string commandLineText(std::string_view tail);

// Splits command-line text into at most `limit` words at blanks and tabs;
// words past the limit are dropped.
std::vector<std::string> splitCommandLine(std::string_view text, int limit);

// Applies the switch tests to the first ten words of a command tail. A word
// that no test takes, and the words after the tenth, are ignored with a
// warning.
RunOptions readRunOptions(std::string_view tail, Warnings& warnings);

// True when a word of the command tail asks for the usage text.
bool wantsHelp(std::string_view tail);

// True when a word of the command tail asks for the version.
bool wantsVersion(std::string_view tail);

}  // namespace velmorix
