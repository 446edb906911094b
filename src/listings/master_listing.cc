#include "listings/master_listing.h"

#include "base/failure.h"

namespace velmorix {

void writeMasterListing(const Services& services, Clock& clock, const PageOptions& options,
                        const Catalogue& catalogue, const CatalogueRecords& records, const TextLine& title,
                        const AreaTable& areas, OutputTextFile& channel) {
  const PageHeading heading{"ALL ", " FILE AREAS on ", " on ", std::nullopt};
  if (options.name.empty()) fail(kBadFileNameOrNumber, "the listing name given with A is empty");
  channel = createTextFile(services.files, options.name);
  writeListingPages(services, clock, options, heading, catalogue, records, title, areas, channel);
  // The listing closes its own file, so that what the close writes out is
  // reported at this step whatever phase comes next.
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
