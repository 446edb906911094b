/*
 * Picks files by stored upload date in two forms. The text listing is left to the shared page
 * writer; the list is built here in one pass over the catalogue, then sorted. Both expect firstDay
 * as a day number, as firstNewDay returns it.
 */
#include "listings/new_files.h"

#include <algorithm>
#include <array>

#include "areas/area_file.h"
#include "catalogue/upload_date.h"
#include "listings/listing_pages.h"
#include "listings/listing_steps.h"

namespace velmorix {

long firstNewDay(const Date& runDate, int days) { return dayNumber(runDate) - days; }

void writeNewFiles(const Services& services, const Board& board, const PageLayout& layout, long firstDay,
                   const std::optional<std::string>& masterListing, OutputTextFile& channel) {
  failIfMasterListing(services.files, kNewFilesName, masterListing);
  // The clock is null because these headers show firstDay, not the current date.
  writePagedListing(services, nullptr, board, layout,
                    PagedListing{kNewFilesName, "NEW ", " FILES since ", " new since ", firstDay}, channel);
}

std::vector<NewFile> newFilesNewestFirst(const Board& board, const PageLayout& layout, long firstDay) {
  std::array<int, 256> rowOfLetter{};
  // Going from the last row up lets the lowest row naming a letter overwrite the others: with A in
  // rows 2 and 5, A ends as 2. Letters without a row stay 0.
  for (int row = board.areas.areaCount; row >= 1; --row) {
    const char letter = board.areas.row(row).letter;
    if (isValidAreaLetter(letter)) rowOfLetter[static_cast<unsigned char>(letter)] = row;
  }
  struct Dated {
    NewFile file;
    long day;
  };
  std::vector<Dated> files;
  for (int entry = 1; entry <= board.catalogue.catalogueCount; ++entry) {
    const int row = rowOfLetter[board.catalogue.areaLetter(entry)];
    if (row == 0 && !layout.noAreas) continue;
    const FileInfoRecord& record = board.records.fetch(board.catalogue.recordNumber(entry));
    std::optional<Date> uploaded = readUploadDate(record.uploadDate());
    if (!uploaded || dayNumber(*uploaded) < firstDay) continue;
    files.push_back(Dated{NewFile{entry, row}, dayNumber(*uploaded)});
  }
  // The sort must be stable: files of one day keep the catalogue order the loop added them in.
  std::stable_sort(files.begin(), files.end(), [](const Dated& a, const Dated& b) { return a.day > b.day; });
  std::vector<NewFile> newest;
  newest.reserve(files.size());
  for (const Dated& dated : files) newest.push_back(dated.file);
  return newest;
}

}  // namespace velmorix
