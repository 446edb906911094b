// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include <string>

namespace velmorix {

struct Run;

// The page length: a form feed follows once a page has counted this many lines.
inline constexpr int kPageLength = 62;

// Writes the master listing named by the listing name on channel 2, which is
// left open for the next phase to close.
void writeMasterListing(Run& run);

// The date as page headers show it: month, day and year, 06-02-1990.
std::string headerDate(int month, int day, int year);

}  // namespace velmorix
