// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include <string>

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "host/clock.h"
#include "host/disk.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"

namespace velmorix {

// The switches that shape the master listing.
struct MasterListingOptions {
  std::string name = "ALLFILES.TXT";  // the file written
  bool showUploader = false;          // uploader instead of download count
  bool noAreas = false;               // one list of all files
  bool noHeaders = false;             // no page headers
  bool areaDescriptions = false;      // the area description in each header
};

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

// Writes the master listing through channel 2 and closes it: every entry of
// the sorted catalogue, its record read again from channel 1, under the
// listing title (its length decides whether it fits) and, by area, in the order of the area table. The clock
// dates the page headers. The location's detail is the area row, or with
// noAreas the entry, being listed; 0 while the file is created and closed,
// so that a disk full at the close is reported at 0007:0000.
void writeMasterListing(const Services& services, Clock& clock, const MasterListingOptions& options,
                        const Catalogue& catalogue, HostFile& records, const TextLine& title,
                        const AreaTable& areas, OutputTextFile& channel);

// The date as page headers show it: month, day and year, 06-02-1990.
std::string headerDate(int month, int day, int year);

}  // namespace velmorix
