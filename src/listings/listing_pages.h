// The pages the printable listings share: two lines per file, a header at
// the top of each page and a form feed once a page has counted 62 lines, by
// area in the order of the area table or as one list of all files. The
// master listing holds every file; the new-files listing only the files
// uploaded since a day, under headers that say so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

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

// What sets one paged listing apart from another: its file, the words of
// the title line of its page headers, and the files it holds.
struct PagedListing {
  std::string_view name;            // the file written, as the screen shows it
  std::string_view allFilesBefore;  // with noAreas: before the title, "ALL "
  std::string_view allFilesAfter;   // and after it, " FILE AREAS on "
  std::string_view areaAfter;       // by area: after " AREA " and the letter, " on "
  // Only the files uploaded on this day or later, under headers that show
  // this day and centre the title line over the rules; without it, every
  // file, under headers that show the clock's date, the title placed as if
  // kTitleFollowerWidth characters followed it.
  std::optional<long> sinceDay;
};

// Creates the listing's file through channel 2, writes its pages and closes
// it: the board's entries in pages under the listing title, whose length
// decides whether it fits. A listing of every file reads the clock afresh
// for each page header, so a run past midnight dates its later pages anew;
// a listing since a day takes no clock (nullptr). The location's detail is
// the area row, or with noAreas the entry, being listed, and 0 while the
// file is closed, so that a disk full at the close is reported at
// detail 0; the screen shows one progress line for each area.
void writePagedListing(const Services& services, Clock* clock, const Board& board, const PageLayout& layout,
                       const PagedListing& listing, OutputTextFile& channel);

}  // namespace velmorix
