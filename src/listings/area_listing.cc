#include "listings/area_listing.h"

#include <string>

#include "areas/area_file.h"
#include "catalogue/catalogue.h"
#include "catalogue/record.h"
#include "listings/listing_steps.h"
#include "listings/record_fetcher.h"
#include "output/template.h"
#include "run/run.h"

namespace velmorix {

namespace {

// One file's line: the name cut to 12 characters, and both description
// lines joined, cut to 79 by the template's field.
void writeAreaLine(Run& run, RecordFetcher& records, int entry) {
  const FileInfoRecord& record = records.fetch(entry);
  std::string_view name(run.catalogue.name(entry), kNameLength);
  std::string description = record.descriptionLine1() + record.descriptionLine2();
  writeFormatted(run.output, kAreaLineTemplate, {name, record.fileSize(), record.uploadDate(), description});
}

}  // namespace

void writeAreaListings(Run& run) {
  RecordFetcher records(*run.catalogueFile, run.catalogue, &run.areas);
  for (int row = 1; row <= run.areas.areaCount; ++row) {
    run.location.detail = row;
    const AreaEntry& area = run.areas.row(row);
    closeTextFile(run.output);
    // The file is made before the letter is tested, whatever the letter is.
    run.output = createTextFile(run.files, "FILE" + std::string(1, area.letter) + ".BBS");
    if (!isValidAreaLetter(area.letter)) continue;
    showProgressLine(run.console, 28, {"GENERATING FILE", std::string_view(&area.letter, 1), ".BBS"});
    for (int entry : entriesOfArea(run.catalogue, area.letter)) writeAreaLine(run, records, entry);
  }
  closeTextFile(run.output);
}

}  // namespace velmorix
