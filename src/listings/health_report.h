// HEALTH.TXT: the faults of the board's catalogue and area file that no
// listing shows until they bite: files in no area, names twice or no DOS
// name, dates that are no date, counters that wrapped, sizes the listings
// cannot show, and the SORT.DTA lines that fail a listing or the check.
//
// Plain text, CR LF, every line within 79 columns: a title line, a summary
// (the records, the areas and the findings per kind, or "no findings"),
// then one section per kind found, its heading with its count and a line
// per finding naming the record number and file name, or the line of
// SORT.DTA. Board text stands as it is, but for bytes below 32 and 127,
// shown as "?" so that each finding stays one line.
#pragma once

#include <cstdint>
#include <string_view>

#include "areas/area_file.h"
#include "areas/area_table.h"
#include "base/location.h"
#include "catalogue/catalogue.h"
#include "catalogue/loader.h"
#include "host/disk.h"
#include "host/files.h"
#include "output/text_output.h"

namespace velmorix {

inline constexpr std::string_view kHealthReportName = "HEALTH.TXT";

// What the report works with: the DOS files, the screen, where a failure
// is, the channel it writes on and the open catalogue it reads records from.
struct HealthReportServices {
  Files& files;
  Console& console;
  Location& location;
  OutputTextFile& channel;
  HostFile& catalogueFile;
};

// What it reads: the catalogue with what its load saw, the length of the
// listing title, and the area table with what its reading saw.
struct HealthReportInputs {
  const Catalogue& catalogue;
  const CatalogueFileNotes& catalogueNotes;
  uint64_t listingTitleLength;
  const AreaTable& areas;
  const AreaFileNotes& areaNotes;
};

// Creates HEALTH.TXT in the current directory on the channel, writes the
// report and closes it. It reads nothing but the catalogue's records.
void writeHealthReport(const HealthReportServices& services, const HealthReportInputs& board);

}  // namespace velmorix
