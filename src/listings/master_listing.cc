#include "listings/master_listing.h"

#include <cstdio>
#include <string_view>

#include "areas/area_file.h"
#include "base/failure.h"
#include "catalogue/record.h"
#include "listings/listing_steps.h"
#include "listings/record_fetcher.h"
#include "output/template.h"

namespace velmorix {

namespace {

const std::string kRuleLine(74, '-');
constexpr std::string_view kHeadingLine1 = "FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1";
constexpr std::string_view kHeadingLine2 = "                # DOWNLOADED              DESCRIPTION #2";
constexpr std::string_view kHeadingLine2Uploader = "  UPLOADED BY                             DESCRIPTION #2";
constexpr std::string_view kFormFeed = "\f";

// What the phase keeps while it writes: the page count and the line-2 form.
struct Listing {
  const Services& services;
  Clock& clock;
  const MasterListingOptions& options;
  const Catalogue& catalogue;
  const TextLine& title;
  const AreaTable& areas;
  OutputTextFile& file;
  RecordFetcher& records;
  int pageLineCount = 0;
  UsingTemplate entryTemplate2;
  std::string_view headingLine2;
  int areaRow = 0;  // the row of SORT.DTA being listed by area
};

// The blanks that centre a header line of a text and `around` characters
// more: half of what is left of the header's width, rounded down. A line too long
// to centre has no such number of blanks; the failure says what was too
// long, and how long it may be.
std::string centringBlanks(long long textLength, long long around, const std::string& what) {
  long long room = kHeaderWidth - textLength - around;
  if (room < 0)
    fail(kIllegalFunctionCall, what + " is " + std::to_string(textLength) + " characters, over " +
                                   std::to_string(kHeaderWidth - around));
  return std::string(static_cast<size_t>(room / 2), ' ');
}

const std::string kTitleName = "the title (SORT.DTA line 1)";

std::string today(Clock& clock) {
  Date date = clock.today();
  return headerDate(date.month, date.day, date.year);
}

// The page header; returns the page count it leaves, one less than the
// lines it writes.
int writeHeader(Listing& listing, const AreaEntry* area) {
  const std::string& title = listing.title.text;
  OutputTextFile& file = listing.file;
  // Every form centres the title as if the same characters followed it.
  long long titleLength = static_cast<long long>(listing.title.length);
  int count = 5;
  writeText(file, kRuleLine, true);
  if (area == nullptr) {
    std::string line =
        centringBlanks(titleLength, kTitleFollowerWidth, kTitleName) + "ALL " + title + " FILE AREAS on " + today(listing.clock);
    writeText(file, line, true);
  } else {
    if (listing.options.areaDescriptions) {
      std::string what = "the description of " + areaRowName(area->letter, listing.areaRow);
      writeText(file, centringBlanks(static_cast<long long>(area->descriptionLength), 0, what) + area->description,
                true);
      count = 6;
    }
    std::string line =
        centringBlanks(titleLength, kTitleFollowerWidth, kTitleName) + title + " AREA " + area->letter + " on " + today(listing.clock);
    writeText(file, line, true);
  }
  writeText(file, kHeadingLine1, true);
  writeText(file, listing.headingLine2, true);
  writeText(file, kRuleLine, true);
  writeText(file, "", true);
  return count;
}

void writeFormFeed(Listing& listing) {
  writeText(listing.file, kFormFeed, true);
  listing.pageLineCount = 0;
}

// One catalogue entry: its record read again by number, the header before
// it when a page begins, the form feed after it when the page is full.
void writeListingEntry(Listing& listing, int entry, const AreaEntry* area) {
  const Catalogue& catalogue = listing.catalogue;
  const FileInfoRecord& record = listing.records.fetch(entry);
  if (listing.pageLineCount == 0 && !listing.options.noHeaders) listing.pageLineCount = writeHeader(listing, area);

  std::string_view name(catalogue.name(entry), kNameLength);
  writeFormatted(listing.file, kEntryTemplate1,
                 {name, record.fileSize(), record.uploadDate(), record.descriptionLine1()});
  if (listing.options.showUploader)
    writeFormatted(listing.file, listing.entryTemplate2, {record.uploaderName(), record.descriptionLine2()});
  else
    writeFormatted(listing.file, listing.entryTemplate2,
                   {static_cast<int>(record.downloadCount()), record.descriptionLine2()});

  listing.pageLineCount += 2;
  if (listing.pageLineCount >= kPageLength) writeFormFeed(listing);
}

void listByArea(Listing& listing) {
  const AreaTable& areas = listing.areas;
  for (int row = 1; row <= areas.areaCount; ++row) {
    listing.services.location.at(row);
    listing.areaRow = row;
    const AreaEntry& area = areas.row(row);
    if (!isValidAreaLetter(area.letter)) continue;
    showProgressLine(listing.services.console, 20,
                     {"GENERATING FILE AREA ", std::string_view(&area.letter, 1), " IN ", listing.options.name});
    // Each area starts a page of its own: the form feed ends the page before
    // unless a full page has ended it already, so an area without entries
    // leaves none for the next one to write.
    if (listing.pageLineCount != 0 && !listing.options.noHeaders) writeFormFeed(listing);
    for (int entry : entriesOfArea(listing.catalogue, area.letter)) writeListingEntry(listing, entry, &area);
  }
}

void listAllFiles(Listing& listing) {
  showProgressLine(listing.services.console, 20, {"GENERATING ", listing.options.name, " FOR ALL FILES "});
  for (int entry = 1; entry <= listing.catalogue.catalogueCount; ++entry) {
    listing.services.location.at(entry);
    writeListingEntry(listing, entry, nullptr);
  }
}

}  // namespace

std::string headerDate(int month, int day, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month % 100, day % 100, year % 10000);
  return text;
}

void writeMasterListing(const Services& services, Clock& clock, const MasterListingOptions& options,
                        const Catalogue& catalogue, HostFile& records, const TextLine& title,
                        const AreaTable& areas, OutputTextFile& channel) {
  bool uploader = options.showUploader;
  if (options.name.empty()) fail(kBadFileNameOrNumber, "the listing name given with A is empty");
  channel = createTextFile(services.files, options.name);
  RecordFetcher fetcher(records, catalogue, options.noAreas ? nullptr : &areas);
  Listing listing{services, clock, options, catalogue, title, areas, channel, fetcher, 0,
                  uploader ? kEntryTemplate2Uploader : kEntryTemplate2,
                  uploader ? kHeadingLine2Uploader : kHeadingLine2};
  if (options.noAreas)
    listAllFiles(listing);
  else
    listByArea(listing);
  // The listing closes its own file, so that what the close writes out is
  // reported at this step whatever phase comes next.
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
