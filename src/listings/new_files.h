// The new-files listing, NEWFILES.TXT: the master listing's pages holding
// only the files uploaded in the last days, under headers that say since
// when.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "host/clock.h"
#include "host/disk.h"
#include "listings/listing_pages.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"

namespace velmorix {

inline constexpr std::string_view kNewFilesName = "NEWFILES.TXT";
// The same files as a web page, beside it.
inline constexpr std::string_view kNewFilesPageName = "NEWFILES.HTM";

// The switches of the new-files listing.
struct NewFilesOptions {
  bool showUploader = false;
  bool noAreas = false;
  bool noHeaders = false;
  bool areaDescriptions = false;
  long firstDay = 0;  // the day number of the first day whose uploads are new
  // The master listing this run wrote, which the new files must not replace.
  std::optional<std::string> masterListing;
};

// The first day whose uploads are new: `days` days before the run's date.
long firstNewDay(const Date& runDate, int days);

// Writes NEWFILES.TXT in the current directory through channel 2 and
// closes it: the entries of the sorted catalogue whose stored upload date
// is the first new day or later, with their records as the load read them,
// in the pages of the master listing under the listing title. The location's detail is the area row, or with
// noAreas the entry, being listed; 0 while the file is created and closed.
// A NEWFILES.TXT that is the master listing fails with 55 before it is
// created.
void writeNewFiles(const Services& services, const NewFilesOptions& options, const Catalogue& catalogue,
                   const CatalogueRecords& records, const TextLine& title, const AreaTable& areas, OutputTextFile& channel);

}  // namespace velmorix
