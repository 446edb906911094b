/*
 * Writes the new-files listing through the shared page writer, giving it the first new day both as
 * the filter and as the clock's fixed date.
 */
#include "listings/new_files.h"

#include "listings/listing_steps.h"

namespace velmorix {

// Day numbers carry the subtraction across month ends: 06-02-1990 less 7 days is 05-26-1990.
long firstNewDay(const Date& runDate, int days) { return dayNumber(runDate) - days; }

void writeNewFiles(const Services& services, const NewFilesOptions& options, const Catalogue& catalogue,
                   const CatalogueRecords& records, const TextLine& title, const AreaTable& areas, OutputTextFile& channel) {
  failIfMasterListing(services.files, kNewFilesName, options.masterListing);
  PageOptions pages{std::string(kNewFilesName), options.showUploader, options.noAreas, options.noHeaders,
                    options.areaDescriptions};
  const PageHeading heading{"NEW ", " FILES since ", " new since ", options.firstDay};
  // The headers show the first new day.
  FixedClock firstDay(dateOfDayNumber(options.firstDay));
  channel = createTextFile(services.files, kNewFilesName);
  writeListingPages(services, firstDay, pages, heading, catalogue, records, title, areas, channel);
  // Back to 0, so that a disk found full at the close isn't reported against the last area or
  // entry listed.
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
