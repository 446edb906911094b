// HEALTH.TXT: the faults of the board's catalogue and area file that no
// listing shows until they bite: files in no area, names twice or no DOS
// name, dates that are no date, counters that wrapped, sizes the listings
// cannot show, descriptions holding bytes that break a reader's lines or
// end its file, the SORT.DTA lines that fail a listing or the check, and
// the areas a few uploads more would take past what the check holds.
//
// Plain text, CR LF, every line within 79 columns: a title line, a summary
// (the records, the areas and the findings per kind, or "no findings"),
// then one section per kind found, its heading with its count and a line
// per finding naming the record number and file name, or the line of
// SORT.DTA. Board text stands as it is, but for bytes below 32 and 127,
// shown as "?" so that each finding stays one line.
#pragma once

#include <string_view>

#include "areas/area_file.h"
#include "catalogue/loader.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

inline constexpr std::string_view kHealthReportName = "HEALTH.TXT";

// Writes HEALTH.TXT in the current directory through channel 2 and closes
// it: the faults of the board's catalogue and records, with what the
// catalogue's load noted; and those of SORT.DTA, from the title as read
// (its length decides whether it fits), the area table and what its
// reading noted. Of the rest of the board it only lists
// the directories of the areas the check reaches, to count their files,
// and fails on none it cannot read. The location's detail is the catalogue
// entry being looked at; 0 while the file is created, written and closed,
// so that a full disk is 000D:0000.
void writeHealthReport(const Services& services, const Board& board, const CatalogueFileNotes& catalogueNotes,
                       const AreaFileNotes& areaNotes, OutputTextFile& channel);

}  // namespace velmorix
