#include "listings/master_listing.h"

#include "base/failure.h"
#include "listings/listing_pages.h"

namespace velmorix {

void writeMasterListing(const Services& services, Clock& clock, const Board& board, const PageLayout& layout,
                        std::string_view name, OutputTextFile& channel) {
  const PagedListing listing{name, "ALL ", " FILE AREAS on ", " on ", std::nullopt};
  if (name.empty()) fail(kBadFileNameOrNumber, "the listing name given with A is empty");
  channel = createTextFile(services.files, name);
  writeListingPages(services, clock, board, layout, listing, channel);
  // The listing closes its own file, so that what the close writes out is
  // reported at this step whatever phase comes next.
  services.location.at(0);
  closeTextFile(channel);
}

}  // namespace velmorix
