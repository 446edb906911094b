#include "listings/new_files.h"

#include "listings/listing_pages.h"
#include "listings/listing_steps.h"

namespace velmorix {

long firstNewDay(const Date& runDate, int days) { return dayNumber(runDate) - days; }

void writeNewFiles(const Services& services, const Board& board, const PageLayout& layout, long firstDay,
                   const std::optional<std::string>& masterListing, OutputTextFile& channel) {
  failIfMasterListing(services.files, kNewFilesName, masterListing);
  writePagedListing(services, nullptr, board, layout,
                    PagedListing{kNewFilesName, "NEW ", " FILES since ", " new since ", firstDay}, channel);
}

}  // namespace velmorix
