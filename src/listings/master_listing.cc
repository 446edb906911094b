#include "listings/master_listing.h"

#include "run/failure.h"
#include "run/run.h"

namespace velmorix {

void writeMasterListing(Run& run) {
  const RunOptions& o = run.options;
  PageOptions options{o.listingName, o.showUploader, o.noAreas, o.noHeaders, o.areaDescriptions};
  const PageHeading heading{"ALL ", " FILE AREAS on ", " on ", std::nullopt};
  if (options.name.empty()) fail(kBadFileNameOrNumber, "the listing name given with A is empty");
  run.output = createTextFile(run.files, options.name);
  writeListingPages(run.console, run.location, run.host.clock, options, heading, run.catalogue,
                    *run.catalogueFile, {run.listingTitle, run.listingTitleLength}, run.areas, run.output);
}

}  // namespace velmorix
