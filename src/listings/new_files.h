// The new-files listing, NEWFILES.TXT: the master listing's pages holding
// only the files uploaded in the last days, under headers that say since
// when; and the new files as one list, newest first, for the outputs that
// show them so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

inline constexpr std::string_view kNewFilesName = "NEWFILES.TXT";
// The same files as a web page, beside it.
inline constexpr std::string_view kNewFilesPageName = "NEWFILES.HTM";

// The first day whose uploads are new: `days` days before the run's date.
long firstNewDay(const Date& runDate, int days);

// Writes NEWFILES.TXT in the current directory through channel 2 and
// closes it: the board's entries whose stored upload date is the first new
// day or later, in the pages of the master listing under headers that show
// that day. The location's detail is the area row, or with noAreas the
// entry, being listed; 0 while the file is created and closed. A
// NEWFILES.TXT that is the master listing this run wrote fails with 55
// before it is created.
void writeNewFiles(const Services& services, const Board& board, const PageLayout& layout, long firstDay,
                   const std::optional<std::string>& masterListing, OutputTextFile& channel);

// A file the pages of new files list: its catalogue entry and the area
// row it is listed under (the first row naming its letter; 0 when none
// does, which only a layout with noAreas lists).
struct NewFile {
  int entry = 0;
  int areaRow = 0;
};

// The new files as one list, newest first: the entries whose stored upload
// date is a real date on the first new day or later, those of one day in
// name order (catalogue order). With noAreas every such entry is listed,
// otherwise those of the letters A to Z that an area row names, each once.
std::vector<NewFile> newFilesNewestFirst(const Board& board, const PageLayout& layout, long firstDay);

}  // namespace velmorix
