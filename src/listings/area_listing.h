// The area listing files: FILE + letter + .BBS, one line per file of an area.
#pragma once

#include <string>

#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

// The listing file of an area row: FILE, the row's letter as it stands,
// whatever it is, and .BBS.
std::string areaListingName(char letter);

// Writes one listing file per row of the board's area table through
// channel 2, each file's entries in catalogue order, and closes the last.
// A row whose letter is not A to Z still gets its file, which stays empty.
// The location's detail is the area row being written.
void writeAreaListings(const Services& services, const Board& board, OutputTextFile& channel);

}  // namespace velmorix
