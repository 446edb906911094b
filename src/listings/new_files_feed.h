// NEWFILES.XML: the new files of NEWFILES.HTM as an Atom 1.0 feed, newest
// first, for feed readers to follow the board's uploads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date.h"
#include "listings/board.h"
#include "listings/download_links.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

inline constexpr std::string_view kNewFilesFeedName = "NEWFILES.XML";

// What the feed is written with beside the board.
struct NewFilesFeed {
  long firstDay;  // the first upload day that is new (see firstNewDay)
  Date runDate;   // the feed's updated
  // VELMORIX_URL checked (see checkedWebAddresses), the address of the
  // board's directory, which ends with a slash; empty when not set.
  std::string site;
  // The master listing this run wrote, which the feed must not replace.
  std::optional<std::string> masterListing;
  // Where the files are downloaded, as the pages link them; none without.
  const DownloadLinks* links = nullptr;
};

// Writes a new version of NEWFILES.XML in the current directory through
// channel 2 and closes it, to be published with the pages when the run
// ends well (see replaceTextFile). One entry per file that NEWFILES.HTM lists (uploaded on the
// first day or later; of an area SORT.DTA names, unless noAreas), newest
// upload day first, files of one day in name order: the file's name as
// title, its description lines as summary, its upload day as updated, its
// uploader as author, the link to its file where the pages link it (else
// its description as content too), and an id that stays the same on every
// run for the same file (area and name) and upload day, the second record
// of one such file its own. With a site the
// ids are tag URIs of its host and the feed links to itself and to
// NEWFILES.HTM; else they are name-based UUIDs. Board text is decoded from code page 437,
// control bytes as their glyphs, so that every text is one XML 1.0 allows.
// The location's detail stays 0; a feed that stands for the master listing
// fails with 55 before it is created.
void writeNewFilesFeed(const Services& services, const Board& board, const PageLayout& layout,
                       const NewFilesFeed& feed, OutputTextFile& channel);

}  // namespace velmorix
