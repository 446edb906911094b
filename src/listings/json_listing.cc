#include "listings/json_listing.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "areas/area_file.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "listings/board_text.h"
#include "listings/listing_steps.h"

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
void putText(LineBuffer& out, std::string_view text) {
  out.put("\"");
  out.putBoardText(text, jsonGlyphs());
  out.put("\"");
}

void putIsoDate(LineBuffer& out, const Date& date) {
  char text[] = "\"YYYY-MM-DD\"";
  auto digits = [&text](int at, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) text[at + i] = static_cast<char>('0' + value % 10);
  };
  digits(1, date.year % 10000, 4);
  digits(6, date.month % 100, 2);
  digits(9, date.day % 100, 2);
  out.put(text);
}

// A size in whole bytes, rounded as the listings round it. A size stored as
// zero decodes to a tiny fraction of a byte and so reads as 0 here.
void putSize(LineBuffer& out, float size) {
  double whole = std::round(static_cast<double>(size));
  if (whole < 9223372036854775808.0)
    out.putNumber(static_cast<long long>(whole));
  else
    out.put(nlohmann::json(whole).dump());
}

void putFile(LineBuffer& out, const Catalogue& catalogue, const std::array<bool, 256>& listed, int entry,
             const FileInfoRecord& record) {
  const GlyphTable& glyphs = jsonGlyphs();
  unsigned char letter = catalogue.areaLetter(entry);
  // Each text's quotes go with the literal beside it.
  out.put("{\"record\":");
  out.putNumber(catalogue.recordNumber(entry));
  out.put(",\"name\":\"");
  out.putBoardText(std::string_view(catalogue.name(entry), kNameLength), glyphs);
  // The letter is one character, a blank one included.
  out.put("\",\"area\":\"");
  out.put(glyphs[letter]);
  out.put(listed[letter] ? "\",\"listed\":true,\"size\":" : "\",\"listed\":false,\"size\":");
  putSize(out, record.fileSize());
  out.put(",\"uploadDate\":\"");
  out.putBoardText(record.uploadDate(), glyphs);
  out.put("\",\"isoDate\":");
  // A date that reads as one is written from its own digits: the century
  // the year pivot gives, then the year, month and day as they stand.
  std::string_view stored = record.uploadDate();
  if (std::optional<Date> uploaded = readUploadDate(stored)) {
    char iso[] = "\"YYYY-MM-DD\"";
    iso[1] = uploaded->year < 2000 ? '1' : '2';
    iso[2] = uploaded->year < 2000 ? '9' : '0';
    stored.copy(iso + 3, 2, 6);
    stored.copy(iso + 6, 2, 0);
    stored.copy(iso + 9, 2, 3);
    out.put(std::string_view(iso, sizeof iso - 1));
  } else {
    out.put("null");
  }
  out.put(",\"downloads\":");
  out.putNumber(record.downloadCount());
  out.put(",\"uploader\":\"");
  out.putBoardText(record.uploaderName(), glyphs);
  out.put("\",\"description\":[\"");
  out.putBoardText(record.descriptionLine1(), glyphs);
  out.put("\",\"");
  out.putBoardText(record.descriptionLine2(), glyphs);
  out.put("\"]}");
}

}  // namespace

void writeJsonListing(const Services& services, std::string_view name, const Catalogue& catalogue,
                      const CatalogueRecords& records, const AreaTable& areas, std::string_view title, const Date& runDate,
                      const std::optional<std::string>& masterListing, OutputTextFile& channel) {
  failIfMasterListing(services.files, name, masterListing);
  showProgressLine(services.console, 20, {"GENERATING ", name});
  channel = createTextFile(services.files, name);
  LineBuffer out(channel);
  out.put("{\"title\":");
  putText(out, title);
  out.put(",\"generated\":");
  putIsoDate(out, runDate);
  out.put(",\"areas\":[");
  // The letters the master listing by area shows.
  std::array<bool, 256> listed{};
  for (int row = 1; row <= areas.areaCount; ++row) {
    const AreaEntry& area = areas.row(row);
    if (isValidAreaLetter(area.letter)) listed[static_cast<unsigned char>(area.letter)] = true;
    out.put(row == 1 ? "\n{\"letter\":\"" : ",\n{\"letter\":\"");
    out.put(jsonGlyphs()[static_cast<unsigned char>(area.letter)]);
    out.put("\",\"directory\":");
    putText(out, area.path);
    out.put(",\"description\":");
    putText(out, area.description);
    out.put("}");
  }
  out.put("\n],\"files\":[");
  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) {
    out.put(entry == 1 ? "\n" : ",\n");
    putFile(out, catalogue, listed, entry, records.record(catalogue.recordNumber(entry)));
  }
  out.put("\n]}\n");
  out.flush();
  closeTextFile(channel);
}

}  // namespace velmorix
