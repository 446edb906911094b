#include "listings/new_files.h"

#include "listings/listing_pages.h"
#include "listings/listing_steps.h"

namespace velmorix {

long firstNewDay(const Date& runDate, int days) { return dayNumber(runDate) - days; }

void writeNewFiles(const Services& services, const Board& board, const PageLayout& layout, long firstDay,
                   const std::optional<std::string>& masterListing, OutputTextFile& channel) {
  failIfMasterListing(services.files, kNewFilesName, masterListing);
  const PagedListing listing{kNewFilesName, "NEW ", " FILES since ", " new since ", firstDay};
  // The headers show the first new day.
  FixedClock firstDayClock(dateOfDayNumber(firstDay));
  channel = createTextFile(services.files, kNewFilesName);
  writeListingPages(services, firstDayClock, board, layout, listing, channel);
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
