// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include "listings/listing_pages.h"

namespace velmorix {

struct Run;

// Writes the master listing named by the listing name on channel 2, which is
// left open for the next phase to close.
void writeMasterListing(Run& run);

}  // namespace velmorix
