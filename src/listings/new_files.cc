#include "listings/new_files.h"

#include "run/failure.h"

namespace velmorix {

long firstNewDay(const Date& today, int days) { return dayNumber(today) - days; }

void writeNewFiles(Files& files, Console& console, Location& location, Clock& clock, const NewFilesOptions& options,
                   const Catalogue& catalogue, HostFile& records, ListingTitle title, const AreaTable& areas,
                   OutputTextFile& channel) {
  location.detail = 0;
  if (options.masterListing && files.isSameFile(*options.masterListing, kNewFilesName))
    fail(kFileAlreadyOpen, std::string(kNewFilesName));
  PageOptions pages{std::string(kNewFilesName), options.showUploader, options.noAreas, options.noHeaders,
                    options.areaDescriptions};
  const PageHeading heading{"NEW ", " FILES since ", " new since ", firstNewDay(clock.today(), options.days)};
  channel = createTextFile(files, kNewFilesName);
  writeListingPages(console, location, clock, pages, heading, catalogue, records, title, areas, channel);
  location.detail = 0;
  closeTextFile(channel);
}

}  // namespace velmorix
