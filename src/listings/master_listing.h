// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include <string>

namespace velmorix {

struct Run;

// The page length: a form feed follows once a page has counted this many lines.
inline constexpr int kPageLength = 62;

// The width a page header centres its lines in, and the characters its
// title line is centred as if they followed the title, whatever does.
inline constexpr int kHeaderWidth = 80;
inline constexpr int kTitleFollowerWidth = 19;
// The longest title and area description a page header takes: a longer one
// leaves no number of blanks to centre it, error 5 as the header is written.
inline constexpr int kLongestTitle = kHeaderWidth - kTitleFollowerWidth;
inline constexpr int kLongestDescription = kHeaderWidth;

// Writes the master listing named by the listing name on channel 2, which is
// left open for the next phase to close.
void writeMasterListing(Run& run);

// The date as page headers show it: month, day and year, 06-02-1990.
std::string headerDate(int month, int day, int year);

}  // namespace velmorix
