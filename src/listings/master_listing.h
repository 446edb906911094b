// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "host/clock.h"
#include "host/disk.h"
#include "listings/listing_pages.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"

namespace velmorix {

// Writes the master listing through channel 2 and closes it: every entry of
// the sorted catalogue, with its record as the load read it, under the
// listing title (its length decides whether it fits) and, by area, in the
// order of the area table. The clock dates the page headers. The location's
// detail is the area row, or with noAreas the entry, being listed; 0 while
// the file is created and closed, so that a disk full at the close is
// reported at 0007:0000.
void writeMasterListing(const Services& services, Clock& clock, const PageOptions& options,
                        const Catalogue& catalogue, const CatalogueRecords& records, const TextLine& title,
                        const AreaTable& areas, OutputTextFile& channel);

}  // namespace velmorix
