#include "listings/json_listing.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "areas/area_file.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "host/code_page.h"
#include "listings/record_fetcher.h"

namespace velmorix {

namespace {

// Keys stay in the order they are set, as the format lists them.
using Json = nlohmann::ordered_json;

// Board text as a JSON string's value: trailing blanks and NULs dropped
// (NUL shows as a blank), the rest decoded from code page 437.
std::string boardText(std::string_view text) {
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return decodeCp437(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string isoDate(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
  return text;
}

// True when the master listing by area shows the entries of this letter.
bool isListedLetter(const AreaTable& areas, unsigned char letter) {
  for (int row = 1; row <= areas.areaCount; ++row) {
    char rowLetter = areas.row(row).letter;
    if (isValidAreaLetter(rowLetter) && static_cast<unsigned char>(rowLetter) == letter) return true;
  }
  return false;
}

// A size in whole bytes, rounded as the listings round it. A size stored as
// zero decodes to a tiny fraction of a byte and so reads as 0 here.
Json sizeValue(float size) {
  double whole = std::round(static_cast<double>(size));
  if (whole < 9223372036854775808.0) return static_cast<int64_t>(whole);
  return whole;
}

Json fileObject(const Catalogue& catalogue, const AreaTable& areas, int entry, const FileInfoRecord& record) {
  unsigned char letter = catalogue.areaLetter(entry);
  std::optional<Date> uploaded = readUploadDate(record.uploadDate());
  Json file;
  file["record"] = catalogue.recordNumber(entry);
  file["name"] = boardText(std::string_view(catalogue.name(entry), kNameLength));
  file["area"] = std::string(cp437Glyph(letter));
  file["listed"] = isListedLetter(areas, letter);
  file["size"] = sizeValue(record.fileSize());
  file["uploadDate"] = boardText(record.uploadDate());
  file["isoDate"] = uploaded ? Json(isoDate(*uploaded)) : Json(nullptr);
  file["downloads"] = record.downloadCount();
  file["uploader"] = boardText(record.uploaderName());
  file["description"] = Json::array({boardText(record.descriptionLine1()), boardText(record.descriptionLine2())});
  return file;
}

}  // namespace

void writeJsonListing(const ListingServices& services, std::string_view name, const Catalogue& catalogue,
                      const AreaTable& areas, std::string_view title, const Date& runDate) {
  showProgressLine(services.console, 20, {"GENERATING ", name});
  OutputTextFile& out = services.output;
  out = createTextFile(services.files, name);
  // The object is written a part at a time, each value through the library,
  // so that memory stays the same however large the catalogue is.
  out.write("{\"title\":");
  out.write(Json(boardText(title)).dump());
  out.write(",\"generated\":");
  out.write(Json(isoDate(runDate)).dump());
  out.write(",\"areas\":[");
  for (int row = 1; row <= areas.areaCount; ++row) {
    const AreaEntry& area = areas.row(row);
    Json object;
    object["letter"] = boardText(std::string_view(&area.letter, 1));
    object["directory"] = boardText(area.path);
    object["description"] = boardText(area.description);
    out.write(row == 1 ? "\n" : ",\n");
    out.write(object.dump());
  }
  out.write("\n],\"files\":[");
  RecordFetcher records(services.catalogueFile, catalogue, nullptr);
  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) {
    out.write(entry == 1 ? "\n" : ",\n");
    out.write(fileObject(catalogue, areas, entry, records.fetch(entry)).dump());
  }
  out.write("\n]}\n");
  closeTextFile(out);
}

}  // namespace velmorix
