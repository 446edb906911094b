// The catalogue as data: one JSON file of the title, the areas and every
// record of FILEINFO.DAT, for scripts and for moving the board to other
// software.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

// The version of the data's layout, its "format": raised whenever a key
// changes its meaning or goes, so that a script can tell what it reads.
// doc/allfiles.schema.json describes every key.
inline constexpr int kJsonListingFormat = 1;

// Writes the data file `name` of the board through channel 2 and closes
// it; the location's detail stays 0. One object of "format"
// (kJsonListingFormat), "title", "generated" (`runDate`, YYYY-MM-DD), "areas" (every row of the
// table: "letter", "directory", "description") and "files", every entry in
// catalogue order, listed or not: "record" (from 1), "name", "area",
// "listed" (shown by the master listing by area), "size" (whole bytes, as
// the listings round it), "storedSize" (the size exactly as stored, its
// sign and fraction kept), "uploadDate" (as stored), "isoDate" (YYYY-MM-DD,
// or null when the stored date is no real date), "downloads", "uploader",
// "description" (its two lines). Texts are decoded from code page 437,
// trailing blanks dropped. One area or file per line.
void writeJsonListing(const Services& services, const Board& board, std::string_view name, const Date& runDate,
                      const std::optional<std::string>& masterListing, OutputTextFile& channel);

}  // namespace velmorix
