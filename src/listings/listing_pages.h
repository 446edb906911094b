// The pages the printable listings share: two lines per file, a header at
// the top of each page and a form feed once a page has counted 62 lines, by
// area in the order of the area table or as one list of all files. The
// master listing holds every file; the new-files listing only the files
// uploaded since a day, under headers that say so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "host/clock.h"
#include "host/disk.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"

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

// The switches that shape the pages, and the file's name as the screen shows it.
struct PageOptions {
  std::string name = "ALLFILES.TXT";  // the file written
  bool showUploader = false;          // uploader instead of download count
  bool noAreas = false;               // one list of all files
  bool noHeaders = false;             // no page headers
  bool areaDescriptions = false;      // the area description in each header
};

// What sets one paged listing apart from another: the words of the title
// line of its page headers, and the files it holds.
struct PageHeading {
  std::string_view allFilesBefore;  // with noAreas: before the title, "ALL "
  std::string_view allFilesAfter;   // and after it, " FILE AREAS on "
  std::string_view areaAfter;       // by area: after " AREA " and the letter, " on "
  // Only the files uploaded on this day or later, under headers that centre
  // the title line over the rules; without it, every file, the title placed
  // as if kTitleFollowerWidth characters followed it.
  std::optional<long> sinceDay;
};

// Writes the pages into a file its caller has created: the entries of the
// sorted catalogue, with their records as the load read them, under
// the listing title, whose length decides whether it fits. The clock dates
// the page headers, read afresh for each one. The location's
// detail is the area row, or with noAreas the entry, being listed; the
// screen shows one progress line for each area.
void writeListingPages(const Services& services, Clock& clock, const PageOptions& options, const PageHeading& heading,
                       const Catalogue& catalogue, const CatalogueRecords& records, const TextLine& title, const AreaTable& areas,
                       OutputTextFile& file);

}  // namespace velmorix
