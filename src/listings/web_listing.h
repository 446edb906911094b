// The web listing: the board's files as one self-contained HTML page, with
// a table of contents of the areas and one table of the files, by area;
// and the page of new files, one table of them, newest first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "listings/board.h"
#include "listings/download_links.h"
#include "output/services.h"
#include "output/text_output.h"

namespace velmorix {

// What one page is: its file, the words at its top and, for a page of
// recent files, the first upload day it lists.
struct WebPage {
  std::string name;     // the DOS name of the page, ALLFILES.HTM
  std::string heading;  // board text (code page 437): the page's title and heading
  std::string intro;    // board text: the line under the heading
  // When set, the page lists the new files: those whose upload date reads
  // as a real date on this day number (see dayNumber) or later, newest
  // first, each with its area (see newFilesNewestFirst), or says there are
  // none; when empty, it lists every file.
  std::optional<long> firstDay;
  // The master listing this run wrote, which the page must not replace
  // through a link: a page whose name stands for that file fails with 55
  // before it is opened.
  std::optional<std::string> masterListing;
  // Where the files are downloaded: each file's name links to its file;
  // none links without them.
  const DownloadLinks* links = nullptr;
  // The name of a feed of the same files beside the page, which its head
  // names for feed readers; empty when there is none.
  std::string feedName{};
};

// Writes the page through channel 2 and closes it. The files of a page of
// all files and their order are those of the master listing under the same
// layout (of which the page takes noAreas and showUploader): by area in
// table order (rows whose letter is not A to Z left out), or all files in
// catalogue order. The table of contents' counts and sizes are counted
// from the records in a pass of their own before the files. Dates that
// read as real dates show as ISO dates in <time> elements, others as
// stored. Board text is decoded from code page 437 and escaped; `runDate`
// is the date in the footer. The location's detail stays 0.
void writeWebListing(const Services& services, const Board& board, const PageLayout& layout, const WebPage& page,
                     const Date& runDate, OutputTextFile& channel);

// Board text as HTML text: trailing blanks and NULs dropped, each byte
// decoded from code page 437, and &, <, >, " and ' written as references,
// so that no text from the board can become markup.
std::string htmlText(std::string_view boardText);

// A size as the page shows it: rounded to a whole number as the listing
// rounds it, the digits grouped in thousands (2,419,811).
std::string groupedSize(double size);

}  // namespace velmorix
