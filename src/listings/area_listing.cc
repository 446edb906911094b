#include "listings/area_listing.h"

#include <array>
#include <string>
#include <string_view>

#include "areas/area_file.h"
#include "catalogue/record.h"
#include "listings/listing_steps.h"
#include "output/column_line.h"
#include "output/system_templates.h"

namespace velmorix {

namespace {

static_assert(kAreaLineTemplate.fixedColumns);

// One file's line: the name cut to 12 characters, and both description
// lines, each blank-padded to its 40 columns, joined and cut to 79 by the
// template's field.
void writeAreaLine(const Board& board, int entry, OutputTextFile& file) {
  const FileInfoRecord& record = board.records.fetch(board.catalogue.recordNumber(entry));
  std::string_view name(board.catalogue.name(entry), kNameLength);
  std::array<char, 2 * kDescriptionWidth> description;
  description.fill(' ');
  record.descriptionLine1().copy(description.data(), kDescriptionWidth);
  record.descriptionLine2().copy(description.data() + kDescriptionWidth, kDescriptionWidth);
  // The line goes straight into its columns.
  ColumnLine<kAreaLineTemplate> line(file.room(ColumnLine<kAreaLineTemplate>::kMostBytes), 0);
  line.text<0>(name);
  line.number<1>(record.fileSize());
  line.text<2>(record.uploadDate());
  line.text<3>(std::string_view(description.data(), description.size()));
  file.added(line.end());
}

}  // namespace

std::string areaListingName(char letter) { return "FILE" + std::string(1, letter) + ".BBS"; }

void writeAreaListings(const Services& services, const Board& board, OutputTextFile& channel) {
  const EntriesByLetter entries(board.catalogue);
  for (int row = 1; row <= board.areas.areaCount; ++row) {
    services.location.at(row);
    const AreaEntry& area = board.areas.row(row);
    closeTextFile(channel);
    // The file is made before the letter is tested, whatever the letter is.
    channel = createTextFile(services.files, areaListingName(area.letter));
    if (!isValidAreaLetter(area.letter)) continue;
    showProgressLine(services.console, 28, {"GENERATING FILE", std::string_view(&area.letter, 1), ".BBS"});
    for (int entry : entries.of(area.letter)) writeAreaLine(board, entry, channel);
  }
  closeTextFile(channel);
}

}  // namespace velmorix
