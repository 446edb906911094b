#include "listings/json_listing.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "areas/area_file.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "listings/listing_steps.h"
#include "output/glyph_table.h"
#include "output/numbers.h"
#include "output/text_output.h"

namespace velmorix {

namespace {

// A glyph as the inside of a JSON string, escaped by the library. Escaping
// in JSON goes character by character, so a text's escaped form is its
// glyphs' forms one after another: the library escapes each of the 256
// glyphs once, and the texts are put together from them, which keeps the
// data as cheap to write as the listing.
std::string escapeJson(std::string_view glyph) {
  std::string quoted = nlohmann::json(std::string(glyph)).dump();
  return quoted.substr(1, quoted.size() - 2);
}

const GlyphTable& jsonGlyphs() {
  static const GlyphTable table(escapeJson);
  return table;
}

// A JSON string of board text: decoded, escaped, trailing blanks dropped.
void putText(OutputTextFile& out, std::string_view text) {
  out.write("\"");
  out.putBoardText(text, jsonGlyphs());
  out.write("\"");
}

// A date as a JSON string, YYYY-MM-DD.
void putDateString(OutputTextFile& out, const Date& date) {
  char text[16];
  text[0] = '"';
  char* end = putIsoDate(text + 1, date);
  *end++ = '"';
  out.write(std::string_view(text, end));
}

// A size in whole bytes, rounded as the listings round it. A size stored as
// zero decodes to a tiny fraction of a byte and so reads as 0 here.
void putSize(OutputTextFile& out, float size) {
  // A size too large for an integer is written as the library writes a
  // number, in exponent form.
  double whole = std::round(static_cast<double>(size));
  if (holdsAsInteger(whole))
    out.putNumber(static_cast<long long>(whole));
  else
    out.write(nlohmann::json(whole).dump());
}

// A size exactly as stored: a whole number as an integer, any other as the
// library writes a number, which reads back as the same double.
void putStoredSize(OutputTextFile& out, double size) {
  if (std::trunc(size) == size && holdsAsInteger(size))
    out.putNumber(static_cast<long long>(size));
  else
    out.write(nlohmann::json(size).dump());
}

void putFile(OutputTextFile& out, const Catalogue& catalogue, const std::array<bool, 256>& listed, int entry,
             const FileInfoRecord& record) {
  const GlyphTable& glyphs = jsonGlyphs();
  unsigned char letter = catalogue.areaLetter(entry);
  // Each text's quotes go with the literal beside it.
  out.write("{\"record\":");
  out.putNumber(catalogue.recordNumber(entry));
  out.write(",\"name\":\"");
  out.putBoardText(std::string_view(catalogue.name(entry), kNameLength), glyphs);
  // The letter is one character, a blank one included.
  out.write("\",\"area\":\"");
  out.write(glyphs[letter]);
  out.write(listed[letter] ? "\",\"listed\":true,\"size\":" : "\",\"listed\":false,\"size\":");
  putSize(out, record.fileSize());
  out.write(",\"storedSize\":");
  putStoredSize(out, record.storedFileSize());
  out.write(",\"uploadDate\":\"");
  out.putBoardText(record.uploadDate(), glyphs);
  out.write("\",\"isoDate\":");
  // A stored date that reads as one, its century the year pivot's.
  if (std::optional<Date> uploaded = readUploadDate(record.uploadDate()))
    putDateString(out, *uploaded);
  else
    out.write("null");
  out.write(",\"downloads\":");
  out.putNumber(record.downloadCount());
  out.write(",\"uploader\":\"");
  out.putBoardText(record.uploaderName(), glyphs);
  out.write("\",\"description\":[\"");
  out.putBoardText(record.descriptionLine1(), glyphs);
  out.write("\",\"");
  out.putBoardText(record.descriptionLine2(), glyphs);
  out.write("\"]}");
}

}  // namespace

void writeJsonListing(const Services& services, const Board& board, std::string_view name, const Date& runDate,
                      const std::optional<std::string>& masterListing, OutputTextFile& channel) {
  const Catalogue& catalogue = board.catalogue;
  const AreaTable& areas = board.areas;
  failIfMasterListing(services.files, name, masterListing);
  showProgressLine(services.console, 20, {"GENERATING ", name});
  channel = replaceTextFile(services.files, name);
  OutputTextFile& out = channel;
  out.write("{\"format\":");
  out.putNumber(kJsonListingFormat);
  out.write(",\"title\":");
  putText(out, board.title.text);
  out.write(",\"generated\":");
  putDateString(out, runDate);
  out.write(",\"areas\":[");
  // The letters the master listing by area shows.
  std::array<bool, 256> listed{};
  for (int row = 1; row <= areas.areaCount; ++row) {
    const AreaEntry& area = areas.row(row);
    if (isValidAreaLetter(area.letter)) listed[static_cast<unsigned char>(area.letter)] = true;
    out.write(row == 1 ? "\n{\"letter\":\"" : ",\n{\"letter\":\"");
    out.write(jsonGlyphs()[static_cast<unsigned char>(area.letter)]);
    out.write("\",\"directory\":");
    putText(out, area.path);
    out.write(",\"description\":");
    putText(out, area.description);
    out.write("}");
  }
  out.write("\n],\"files\":[");
  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) {
    out.write(entry == 1 ? "\n" : ",\n");
    putFile(out, catalogue, listed, entry, board.records.fetch(catalogue.recordNumber(entry)));
  }
  out.write("\n]}\n");
  closeTextFile(channel);
}

}  // namespace velmorix
