#include "listings/web_listing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "areas/area_file.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "host/code_page.h"
#include "listings/record_fetcher.h"

namespace velmorix {

namespace {

// The page's style: readable on a phone (each file a block of its own on a
// narrow screen) and on paper (no filter box, links as plain text, table
// heads repeated on every page).
constexpr std::string_view kStyle = R"css(
body{font-family:system-ui,sans-serif;line-height:1.4;color:#111;background:#fff;max-width:72rem;margin:1rem auto;padding:0 1rem}
h1{font-size:1.6rem;margin:.5rem 0}
h2{font-size:1.25rem;margin:2rem 0 .5rem;border-bottom:2px solid #444}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;vertical-align:top;padding:.25rem .5rem;border-bottom:1px solid #ccc}
th{background:#eee}
.size,.count,.downloads{text-align:right;white-space:nowrap}
.name,.date{white-space:nowrap}
.name,.date,.letter,.description{font-family:"DejaVu Sans Mono",Consolas,monospace}
.description div{white-space:pre-wrap}
.filter{margin:1rem 0}
.filter input{font-size:1rem;padding:.25rem;width:100%;max-width:24rem}
a{color:#03c}
footer{margin-top:2rem;color:#555;font-size:.9rem}
@media (max-width:40rem){
table.files thead{display:none}
table.files tr{display:block;border-bottom:1px solid #ccc;padding:.25rem 0}
table.files td{display:inline-block;border:0;padding:.1rem .5rem}
table.files td.description{display:block}
}
tr.file[hidden],section[hidden]{display:none}
@media print{
.filter{display:none}
body{max-width:none;margin:0;font-size:10pt}
a{color:inherit;text-decoration:none}
th{background:none}
thead{display:table-header-group}
tr{break-inside:avoid}
h2{break-after:avoid}
}
)css";

// The filter box: shown only when scripts run, it hides the rows that do
// not hold every word typed, and the areas left without a row.
constexpr std::string_view kScript = R"js(
(function () {
  var box = document.getElementById("filter");
  var rows = document.querySelectorAll("tr.file");
  var sections = document.querySelectorAll("main section");
  box.parentNode.parentNode.hidden = false;
  box.addEventListener("input", function () {
    var words = box.value.toLowerCase().split(/\s+/).filter(function (word) { return word !== ""; });
    rows.forEach(function (row) {
      var text = row.textContent.toLowerCase();
      row.hidden = !words.every(function (word) { return text.indexOf(word) !== -1; });
    });
    sections.forEach(function (section) {
      section.hidden = words.length > 0 && section.querySelector("tr.file:not([hidden])") === null;
    });
  });
})();
)js";

// The page may run its own script and use its own style, and nothing else:
// no request leaves it, and markup that got in could neither run nor load.
// The hashes are those of kScript and kStyle; a browser refuses either one
// when it no longer matches, and the browser test then sees the refusal.
constexpr std::string_view kSecurityPolicy =
    "default-src 'none'; base-uri 'none'; form-action 'none'; "
    "script-src 'sha256-+axyA1WdvKiHMlDr42XrvDm2Gabby9posd8VBBmKHCY='; style-src 'sha256-sDLBXjDB9TcRby/7PlIS4S9045BFgnFvc/bo1CR3YDA='";

// One part of the page: an area, or all files as one list.
struct Section {
  const AreaEntry* area = nullptr;  // none: all files
  std::string id;                   // the anchor the table of contents links to
  int files = 0;
  double size = 0;
};

// What the page is being written with.
struct Page {
  const ListingServices& services;
  const WebPage& page;
  const WebLayout& layout;
  const Catalogue& catalogue;
  const AreaTable& areas;
  std::string line;  // the text of the row being written, reused
};

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

void appendBoardText(std::string& out, std::string_view text) {
  // NUL shows as a blank, so trailing NULs go with the trailing blanks.
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  for (char c : text) appendEscaped(out, cp437Glyph(static_cast<unsigned char>(c)));
}

std::string_view entryName(const Catalogue& catalogue, int entry) {
  return std::string_view(catalogue.name(entry), kNameLength);
}

// True when the page lists a file of this record.
bool isListed(const WebPage& page, const FileInfoRecord& record) {
  if (!page.firstDay) return true;
  std::optional<Date> uploaded = readUploadDate(record.uploadDate());
  return uploaded && dayNumber(*uploaded) >= *page.firstDay;
}

// The entries of a section, in the order the fetcher reads them.
std::vector<int> entriesOf(const Page& page, const Section& section) {
  if (section.area != nullptr) return entriesOfArea(page.catalogue, section.area->letter);
  std::vector<int> all;
  for (int entry = 1; entry <= page.catalogue.catalogueCount; ++entry) all.push_back(entry);
  return all;
}

// The sections in page order with their counts and sizes: a first pass over
// the records, since the table of contents comes before the files. A page
// with a first day leaves out the areas it lists nothing of.
std::vector<Section> gatherSections(const Page& page) {
  std::vector<Section> sections;
  if (page.layout.noAreas) {
    sections.push_back(Section{nullptr, "all", 0, 0});
  } else {
    for (int row = 1; row <= page.areas.areaCount; ++row) {
      const AreaEntry& area = page.areas.row(row);
      if (!isValidAreaLetter(area.letter)) continue;
      // A letter in two rows lists its files under each; each keeps an
      // anchor of its own.
      std::string id = std::string("area-") + area.letter;
      for (const Section& earlier : sections)
        if (earlier.id == id) id += "-" + std::to_string(row);
      sections.push_back(Section{&area, id, 0, 0});
    }
  }
  RecordFetcher records(page.services.catalogueFile, page.catalogue, page.layout.noAreas ? nullptr : &page.areas);
  for (Section& section : sections) {
    for (int entry : entriesOf(page, section)) {
      const FileInfoRecord& record = records.fetch(entry);
      if (!isListed(page.page, record)) continue;
      ++section.files;
      section.size += std::round(static_cast<double>(record.fileSize()));
    }
  }
  if (page.page.firstDay) std::erase_if(sections, [](const Section& section) { return section.files == 0; });
  return sections;
}

void write(Page& page, std::string_view text) { page.services.output.write(text); }

void writeHead(Page& page) {
  std::string& out = page.line;
  out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kSecurityPolicy;
  out += "\">\n<meta name=\"generator\" content=\"velmorix\">\n<title>";
  appendBoardText(out, page.page.heading);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<header>\n<h1>";
  appendBoardText(out, page.page.heading);
  out += "</h1>\n<p class=\"intro\">";
  appendBoardText(out, page.page.intro);
  out += "</p>\n</header>\n";
  write(page, out);
}

void appendSectionTitle(std::string& out, const Section& section) {
  if (section.area == nullptr) {
    out += "All files";
    return;
  }
  out += "<span class=\"letter\">";
  appendBoardText(out, std::string_view(&section.area->letter, 1));
  out += "</span> ";
  appendBoardText(out, section.area->description);
}

void writeContents(Page& page, const std::vector<Section>& sections) {
  std::string& out = page.line;
  out = "<nav aria-label=\"File areas\">\n<table class=\"areas\">\n<thead><tr><th>Area</th><th>Description</th>"
        "<th class=\"count\">Files</th><th class=\"size\">Size</th></tr></thead>\n<tbody>\n";
  for (const Section& section : sections) {
    std::string link = "<a href=\"#" + section.id + "\">";
    out += "<tr><td class=\"letter\">";
    if (section.area != nullptr) {
      out += link;
      appendBoardText(out, std::string_view(&section.area->letter, 1));
      out += "</a>";
    }
    out += "</td><td>";
    out += link;
    if (section.area != nullptr)
      appendBoardText(out, section.area->description);
    else
      out += "All files";
    out += "</a></td><td class=\"count\">";
    out += std::to_string(section.files);
    out += "</td><td class=\"size\">";
    out += groupedSize(section.size);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</nav>\n";
  // Shown by the script: without scripts there is nothing to filter with.
  out += "<div class=\"filter\" role=\"search\" hidden><label>Filter: <input id=\"filter\" type=\"search\" "
         "autocomplete=\"off\"></label></div>\n<main>\n";
  write(page, out);
}

void writeFileRow(Page& page, std::string_view name, const FileInfoRecord& record) {
  std::string& out = page.line;
  out = "<tr class=\"file\"><td class=\"name\">";
  appendBoardText(out, name);
  out += "</td><td class=\"size\">";
  out += groupedSize(record.fileSize());
  out += "</td><td class=\"date\">";
  appendBoardText(out, record.uploadDate());
  if (page.layout.showUploader) {
    out += "</td><td class=\"uploader\">";
    appendBoardText(out, record.uploaderName());
  } else {
    out += "</td><td class=\"downloads\">";
    out += std::to_string(record.downloadCount());
  }
  out += "</td><td class=\"description\"><div>";
  appendBoardText(out, record.descriptionLine1());
  out += "</div><div>";
  appendBoardText(out, record.descriptionLine2());
  out += "</div></td></tr>\n";
  write(page, out);
}

void writeSection(Page& page, const Section& section, RecordFetcher& records) {
  std::string& out = page.line;
  out = "<section id=\"";
  out += section.id;
  out += "\">\n<h2>";
  appendSectionTitle(out, section);
  out += "</h2>\n";
  if (section.files == 0) {
    out += "<p class=\"empty\">No files.</p>\n</section>\n";
    write(page, out);
    return;
  }
  out += "<table class=\"files\">\n<thead><tr><th>File</th><th class=\"size\">Size</th><th>Date</th>";
  out += page.layout.showUploader ? "<th>Uploaded by</th>" : "<th class=\"downloads\">Downloads</th>";
  out += "<th>Description</th></tr></thead>\n<tbody>\n";
  write(page, out);
  for (int entry : entriesOf(page, section)) {
    const FileInfoRecord& record = records.fetch(entry);
    if (isListed(page.page, record)) writeFileRow(page, entryName(page.catalogue, entry), record);
  }
  write(page, "</tbody>\n</table>\n</section>\n");
}

void writeFoot(Page& page, const Date& runDate) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", runDate.year % 10000, runDate.month % 100, runDate.day % 100);
  std::string& out = page.line;
  out = "</main>\n<footer><p>Listed on <time datetime=\"";
  out += date;
  out += "\">";
  out += date;
  out += "</time> by velmorix.</p></footer>\n<script>";
  out += kScript;
  out += "</script>\n</body>\n</html>\n";
  write(page, out);
}

}  // namespace

std::string htmlText(std::string_view boardText) {
  std::string out;
  appendBoardText(out, boardText);
  return out;
}

std::string groupedSize(double size) {
  // Rounded as the listing's number fields round: halves away from zero.
  double whole = std::round(size);
  char digits[64];
  char* end = std::to_chars(digits, digits + sizeof digits, std::fabs(whole), std::chars_format::fixed, 0).ptr;
  size_t count = end - digits;
  std::string grouped = whole < 0 ? "-" : "";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void writeWebListing(const ListingServices& services, const WebPage& webPage, const WebLayout& layout,
                     const Catalogue& catalogue, const AreaTable& areas, const Date& runDate) {
  Page page{services, webPage, layout, catalogue, areas, {}};
  showProgressLine(services.console, 20, {"GENERATING ", webPage.name});
  std::vector<Section> sections = gatherSections(page);
  services.output = createTextFile(services.files, webPage.name);
  writeHead(page);
  writeContents(page, sections);
  RecordFetcher records(services.catalogueFile, catalogue, layout.noAreas ? nullptr : &areas);
  for (const Section& section : sections) writeSection(page, section, records);
  writeFoot(page, runDate);
  closeTextFile(services.output);
}

}  // namespace velmorix
