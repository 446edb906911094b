#include "listings/listing_pages.h"

#include <algorithm>
#include <array>

#include "areas/area_file.h"
#include "base/failure.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "listings/listing_steps.h"
#include "output/numbers.h"
#include "output/column_line.h"
#include "output/system_templates.h"

namespace velmorix {

namespace {

const std::string kRuleLine(74, '-');
static_assert(kEntryTemplate1.fixedColumns && kEntryTemplate2.fixedColumns && kEntryTemplate2Uploader.fixedColumns);
constexpr std::string_view kHeadingLine1 = "FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1";
constexpr std::string_view kHeadingLine2 = "                # DOWNLOADED              DESCRIPTION #2";
constexpr std::string_view kHeadingLine2Uploader = "  UPLOADED BY                             DESCRIPTION #2";
constexpr std::string_view kFormFeed = "\f";

// What the pages keep while they are written: the page count and the
// line-2 heading.
struct Pages {
  const Services& services;
  Clock* clock;
  const Board& board;
  const PageLayout& layout;
  const PagedListing& listing;
  OutputTextFile& file;
  std::string_view headingLine2;
  int pageLineCount = 0;
  int areaRow = 0;  // the row of SORT.DTA being listed by area
  // The date the last header showed, and its text: the date is read for
  // every header, but written out again only when it changes.
  std::optional<Date> shownDate{};
  std::string shownDateText{};
  // The last header's lines, for the area they head and the date they show:
  // every page of an area has the same header until the date changes.
  bool headerFormed = false;
  const AreaEntry* headerArea = nullptr;
  std::string headerDate{};
  std::string headerLines{};
  int headerCount = 0;
};

// The blanks that centre a header line of a text and `around` characters
// more: half of what is left of the header's width, rounded down. A line too long
// to centre has no such number of blanks; the failure says what was too
// long, and how long it may be.
size_t centringBlanks(long long textLength, long long around, const std::string& what) {
  long long room = kHeaderWidth - textLength - around;
  if (room < 0)
    fail(kIllegalFunctionCall, what + " is " + std::to_string(textLength) + " characters, over " +
                                   std::to_string(kHeaderWidth - around));
  return static_cast<size_t>(room / 2);
}

// A line of `blanks` blanks and then the text.
std::string indented(size_t blanks, std::string_view text) {
  std::string line;
  line.reserve(blanks + text.size());
  line.append(blanks, ' ');
  line += text;
  return line;
}

const std::string kTitleName = "the title (SORT.DTA line 1)";

// The date of a page header: the day the listing holds files since, or
// the clock's date, read afresh for each header.
const std::string& pageDate(Pages& pages) {
  const std::optional<long>& since = pages.listing.sinceDay;
  Date date = since ? dateOfDayNumber(*since) : pages.clock->today();
  const std::optional<Date>& shown = pages.shownDate;
  if (!shown || shown->month != date.month || shown->day != date.day || shown->year != date.year) {
    pages.shownDate = date;
    pages.shownDateText = monthDayYear(date);
  }
  return pages.shownDateText;
}

// The title line: the indent, then the words. Every form first makes room
// for the title as if the same characters followed it, which fails for a
// title too long for the header.
std::string titleLine(const Pages& pages, std::string_view words) {
  size_t indent = centringBlanks(static_cast<long long>(pages.board.title.length), kTitleFollowerWidth, kTitleName);
  if (!pages.listing.sinceDay) return indented(indent, words);
  size_t width = kRuleLine.size();
  return indented(words.size() < width ? (width - words.size()) / 2 : 0, words);
}

// Writes the page header's lines as they are formed, each in turn, and
// keeps them and the page count they leave, one less than their number.
// The date is the one read for this header, or, when none is given, read
// as the title line is formed.
void formHeader(Pages& pages, const AreaEntry* area, const std::string* date) {
  const PagedListing& heading = pages.listing;
  // Room for the usual header at once; a long title or description grows it.
  std::string lines;
  lines.reserve(7 * (kHeaderWidth + kLineEnd.size()));
  auto line = [&lines, &pages](std::string_view text) {
    writeText(pages.file, text, true);
    lines += text;
    lines += kLineEnd;
  };
  int count = 5;
  line(kRuleLine);
  std::string words;
  words.reserve(kHeaderWidth);
  if (area == nullptr) {
    words += heading.allFilesBefore;
    words += pages.board.title.text;
    words += heading.allFilesAfter;
  } else {
    if (pages.layout.areaDescriptions) {
      std::string what = "the description of " + areaRowName(area->letter, pages.areaRow);
      line(indented(centringBlanks(static_cast<long long>(area->descriptionLength), 0, what), area->description));
      count = 6;
    }
    words += pages.board.title.text;
    words += " AREA ";
    words += area->letter;
    words += heading.areaAfter;
  }
  date = date != nullptr ? date : &pageDate(pages);
  words += *date;
  line(titleLine(pages, words));
  line(kHeadingLine1);
  line(pages.headingLine2);
  line(kRuleLine);
  line("");
  pages.headerFormed = true;
  pages.headerArea = area;
  pages.headerDate = *date;
  pages.headerLines = std::move(lines);
  pages.headerCount = count;
}

// The page header; returns the page count it leaves, one less than the
// lines it writes. The clock is read for each header, but its lines are
// formed again only for another area or date.
int writeHeader(Pages& pages, const AreaEntry* area) {
  if (!pages.headerFormed || pages.headerArea != area) {
    pages.headerFormed = false;
    formHeader(pages, area, nullptr);
  } else if (const std::string& date = pageDate(pages); date != pages.headerDate) {
    pages.headerFormed = false;
    formHeader(pages, area, &date);
  } else {
    pages.file.write(pages.headerLines);
  }
  return pages.headerCount;
}

void writeFormFeed(Pages& pages) {
  writeText(pages.file, kFormFeed, true);
  pages.pageLineCount = 0;
}

// An area starts a page of its own: the form feed ends the page before
// unless a full page has ended it already.
void startAreaPage(Pages& pages) {
  if (pages.pageLineCount != 0 && !pages.layout.noHeaders) writeFormFeed(pages);
}

// The prefetch distance: how many entries before its own turn an entry's
// record and name are prefetched, far enough that they are in the cache
// when its lines are formed.
constexpr size_t kPrefetchDistance = 8;

// The records of the entries a listing takes in turn, each found and
// prefetched kPrefetchDistance entries before it is listed: the outputs
// take the records in name order, no order of the file's, and a record not
// prefetched waits on memory. The entry's name is prefetched with it: the
// names were last touched by the sort, and the listing written since has
// evicted them. `entryAt(k)` is the catalogue entry taken k-th, counted
// from 0, of `count`.
template <typename EntryAt>
class PrefetchedRecords {
 public:
  PrefetchedRecords(const Catalogue& catalogue, const CatalogueRecords& records, size_t count, EntryAt entryAt)
      : catalogue_(catalogue), records_(records), count_(count), entryAt_(entryAt) {
    for (size_t k = 0; k < std::min(count, kPrefetchDistance); ++k) prefetch(k);
  }

  // The record of the k-th entry, taken in turn from 0, once it has been
  // found to hold the name it was read with.
  const FileInfoRecord& take(size_t k) {
    const Prefetched& taken = prefetched_[k % kPrefetchDistance];
    const FileInfoRecord& record = *taken.record;
    if (!CatalogueRecords::holdsName(record, taken.readName))
      records_.nameChanged(catalogue_.recordNumber(entryAt_(k)));
    if (k + kPrefetchDistance < count_) prefetch(k + kPrefetchDistance);
    return record;
  }

 private:
  // A record prefetched, and the name it was read with, prefetched with it.
  struct Prefetched {
    const FileInfoRecord* record;
    const char* readName;
  };

  void prefetch(size_t k) {
    const int entry = entryAt_(k);
    const int32_t number = catalogue_.recordNumber(entry);
    const FileInfoRecord& record = records_.record(number);
    const char* readName = records_.readName(number);
    CatalogueRecords::prefetch(record);
    __builtin_prefetch(readName);
    const char* name = catalogue_.name(entry);
    __builtin_prefetch(name);
    __builtin_prefetch(name + kNameLength - 1);
    prefetched_[k % kPrefetchDistance] = {&record, readName};
  }

  const Catalogue& catalogue_;
  const CatalogueRecords& records_;
  size_t count_;
  EntryAt entryAt_;
  std::array<Prefetched, kPrefetchDistance> prefetched_;
};

// True when the listing holds the record's entry.
bool listed(const Pages& pages, const FileInfoRecord& record) {
  const std::optional<long>& since = pages.listing.sinceDay;
  return !since || uploadedOnOrAfter(record.uploadDate(), *since);
}

// One catalogue entry: the header before it when a page begins, the form
// feed after it when the page is full. Formed inside the loop over the
// entries, so that the prefetches of the entries after it are under way
// while this one's lines are still being formed.
[[gnu::always_inline]] inline void writeListingEntry(Pages& pages, int entry, const FileInfoRecord& record,
                                                     const AreaEntry* area) {
  if (pages.pageLineCount == 0 && !pages.layout.noHeaders) pages.pageLineCount = writeHeader(pages, area);

  std::string_view name(pages.board.catalogue.name(entry), kNameLength);
  // The two lines go straight into their columns, one room for both.
  constexpr size_t kEntryRoom = ColumnLine<kEntryTemplate1>::kMostBytes +
                                std::max(ColumnLine<kEntryTemplate2>::kMostBytes,
                                         ColumnLine<kEntryTemplate2Uploader>::kMostBytes);
  char* room = pages.file.room(kEntryRoom);
  ColumnLine<kEntryTemplate1> first(room, kDescriptionWidth);
  first.text<0>(name);
  first.number<1>(record.fileSize());
  first.text<2>(record.uploadDate());
  first.text<3>(record.descriptionLine1(), kDescriptionWidth);
  size_t used = first.end();
  if (pages.layout.showUploader) {
    ColumnLine<kEntryTemplate2Uploader> second(room + used, kDescriptionWidth);
    second.text<0>(record.uploaderName(), kUploaderNameWidth);
    second.text<1>(record.descriptionLine2(), kDescriptionWidth);
    used += second.end();
  } else {
    ColumnLine<kEntryTemplate2> second(room + used, kDescriptionWidth);
    second.number<0>(record.downloadCount());
    second.text<1>(record.descriptionLine2(), kDescriptionWidth);
    used += second.end();
  }
  pages.file.added(used);

  pages.pageLineCount += 2;
  if (pages.pageLineCount >= kPageLength) writeFormFeed(pages);
}

void listByArea(Pages& pages) {
  const AreaTable& areas = pages.board.areas;
  const EntriesByLetter entries(pages.board.catalogue);
  for (int row = 1; row <= areas.areaCount; ++row) {
    pages.services.location.at(row);
    pages.areaRow = row;
    const AreaEntry& area = areas.row(row);
    if (!isValidAreaLetter(area.letter)) continue;
    showProgressLine(pages.services.console, 20,
                     {"GENERATING FILE AREA ", std::string_view(&area.letter, 1), " IN ", pages.listing.name});
    // Every file: the page breaks as the area begins, so an area without
    // entries leaves none for the next one to write. A selection breaks it
    // at the area's first file, so an area with none leaves no trace.
    bool pageStarted = !pages.listing.sinceDay;
    if (pageStarted) startAreaPage(pages);
    const std::span<const int> rows = entries.of(area.letter);
    PrefetchedRecords records(pages.board.catalogue, pages.board.records, rows.size(),
                              [rows](size_t k) { return rows[k]; });
    for (size_t k = 0; k < rows.size(); ++k) {
      const FileInfoRecord& record = records.take(k);
      if (!listed(pages, record)) continue;
      if (!pageStarted) startAreaPage(pages);
      pageStarted = true;
      writeListingEntry(pages, rows[k], record, &area);
    }
  }
}

void listAllFiles(Pages& pages) {
  showProgressLine(pages.services.console, 20, {"GENERATING ", pages.listing.name, " FOR ALL FILES "});
  const auto count = static_cast<size_t>(pages.board.catalogue.catalogueCount);
  PrefetchedRecords records(pages.board.catalogue, pages.board.records, count,
                            [](size_t k) { return static_cast<int>(k) + 1; });
  for (size_t k = 0; k < count; ++k) {
    const int entry = static_cast<int>(k) + 1;
    pages.services.location.at(entry);
    const FileInfoRecord& record = records.take(k);
    if (listed(pages, record)) writeListingEntry(pages, entry, record, nullptr);
  }
}

}  // namespace

void writePagedListing(const Services& services, Clock* clock, const Board& board, const PageLayout& layout,
                       const PagedListing& listing, OutputTextFile& channel) {
  channel = createTextFile(services.files, listing.name);
  Pages pages{services, clock, board, layout, listing, channel,
              layout.showUploader ? kHeadingLine2Uploader : kHeadingLine2};
  if (layout.noAreas)
    listAllFiles(pages);
  else
    listByArea(pages);
  // The listing closes its own file, so that what the close writes out is
  // reported at this step whatever phase comes next.
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
