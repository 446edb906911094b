#include "listings/new_files.h"

#include "base/failure.h"

namespace velmorix {

long firstNewDay(const Date& today, int days) { return dayNumber(today) - days; }

void writeNewFiles(const Services& services, Clock& clock, const NewFilesOptions& options, const Catalogue& catalogue,
                   HostFile& records, const TextLine& title, const AreaTable& areas, OutputTextFile& channel) {
  if (options.masterListing && services.files.isSameFile(*options.masterListing, kNewFilesName))
    fail(kFileAlreadyOpen, std::string(kNewFilesName));
  PageOptions pages{std::string(kNewFilesName), options.showUploader, options.noAreas, options.noHeaders,
                    options.areaDescriptions};
  const PageHeading heading{"NEW ", " FILES since ", " new since ", firstNewDay(clock.today(), options.days)};
  channel = createTextFile(services.files, kNewFilesName);
  writeListingPages(services, clock, pages, heading, catalogue, records, title, areas, channel);
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
