/*
 * Refuses an empty name, then leaves paging, headers and closing to the shared page writer,
 * passing the title wording, the clock and no first day, so no date filters entries.
 */
#include "listings/master_listing.h"

#include "base/failure.h"
#include "listings/listing_pages.h"

namespace velmorix {

void writeMasterListing(const Services& services, Clock& clock, const Board& board, const PageLayout& layout,
                        std::string_view name, OutputTextFile& channel) {
  if (name.empty()) fail(kBadFileNameOrNumber, "the listing name given with A is empty");
  writePagedListing(services, &clock, board, layout, PagedListing{name, "ALL ", " FILE AREAS on ", " on ", std::nullopt},
                    channel);
}

}  // namespace velmorix
