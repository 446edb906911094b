// The master listing: every file of the board, by area or as one list, two
// lines per file, in pages of 62 lines under a header.
#pragma once

#include <string_view>

#include "host/clock.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

// Writes the master listing `name` through channel 2 and closes it: every
// entry of the board, by area in the order of the area table unless the
// layout lists all files as one list. The clock dates the page headers,
// read afresh for each. The location's detail is the area row, or with
// noAreas the entry, being listed; 0 while the file is created and closed,
// so that a disk full at the close is reported at 0007:0000. An empty name
// fails with 52 before anything is created.
void writeMasterListing(const Services& services, Clock& clock, const Board& board, const PageLayout& layout,
                        std::string_view name, OutputTextFile& channel);

}  // namespace velmorix
