#include "listings/web_listing.h"

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "areas/area_file.h"
#include "base/code_page.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "listings/listing_steps.h"
#include "output/glyph_table.h"
#include "output/numbers.h"
#include "output/text_output.h"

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
.letter,.files td:nth-child(1),.files td:nth-child(3),.files td:nth-child(5){font-family:"DejaVu Sans Mono",Consolas,monospace}
.count,.size,.files :is(td,th):nth-child(2),.downloads :is(td,th):nth-child(4){text-align:right;white-space:nowrap}
.files td:nth-child(1),.files td:nth-child(3){white-space:nowrap}
.files td:nth-child(5){white-space:pre-wrap}
.filter{margin:1rem 0}
.filter input{font-size:1rem;padding:.25rem;width:100%;max-width:24rem}
a{color:#03c}
footer{margin-top:2rem;color:#555;font-size:.9rem}
nav{overflow-x:auto}
@media (max-width:40rem){
body{padding:0 .5rem}
th,td{padding:.25rem .3rem}
.files thead{display:none}
.files tr{display:block;border-bottom:1px solid #ccc;padding:.25rem 0}
.files td{display:inline-block;border:0;padding:.1rem .5rem}
.files td:nth-child(5){display:block}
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
    "script-src 'sha256-+axyA1WdvKiHMlDr42XrvDm2Gabby9posd8VBBmKHCY='; style-src 'sha256-E+VgTm0TtFyImTo6a3EpRciJU8Sj6q/1hLxdFFN2uy0='";

// One part of the page: an area, or all files as one list.
struct Section {
  const AreaEntry* area = nullptr;  // none: all files
  std::string id;                   // the anchor the table of contents links to
  int files = 0;
  double size = 0;
  bool shown = true;  // false for an area a page with a first day has nothing of
};

// The entries of each area letter, in catalogue order, gathered once for
// all the sections.
struct Buckets {
  explicit Buckets(const Catalogue& catalogue) : byLetter(catalogue), all(static_cast<size_t>(catalogue.catalogueCount)) {
    for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) all[static_cast<size_t>(entry - 1)] = entry;
  }
  EntriesByLetter byLetter;
  std::vector<int> all;  // in catalogue order
};

// What the page is being written with.
struct Page {
  const Services& services;
  const Board& board;
  const PageLayout& layout;
  const WebPage& webPage;
  OutputTextFile& out;
  Buckets buckets;
};

std::string escapeHtml(std::string_view text) {
  std::string out;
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
  return out;
}

const GlyphTable& htmlGlyphs() {
  static const GlyphTable table(escapeHtml);
  return table;
}

void putBoardText(Page& page, std::string_view text) { page.out.putBoardText(text, htmlGlyphs()); }

// True when the page lists a file of this record.
bool isListed(const WebPage& page, const FileInfoRecord& record) {
  return !page.firstDay || uploadedOnOrAfter(record.uploadDate(), *page.firstDay);
}

// A size grouped in thousands, rounded as the listing's number fields
// round: halves away from zero.
void putGroupedSize(OutputTextFile& out, double size) { out.putWholeValue(std::round(size), ','); }

// The entries of a section in catalogue order: those of its letter, or all.
std::span<const int> entriesOf(const Page& page, const Section& section) {
  return section.area == nullptr ? std::span<const int>(page.buckets.all) : page.buckets.byLetter.of(section.area->letter);
}

// The files of each area letter and the sum of their sizes, each size
// rounded to whole bytes as the listings show it.
struct LetterTotals {
  std::array<int, 256> files{};
  std::array<double, 256> size{};
};

// The files and sizes of each area letter that the page lists, counted in
// one pass over the records in record order.
LetterTotals countListedFiles(const Page& page) {
  LetterTotals totals;
  // Each record's letter is its catalogue entry's, and every record has an
  // entry, so the records 1 to catalogueCount are the catalogue.
  for (int32_t number = 1; number <= page.board.catalogue.catalogueCount; ++number) {
    const FileInfoRecord& record = page.board.records.fetch(number);
    if (!isListed(page.webPage, record)) continue;
    ++totals.files[record.areaLetter()];
    totals.size[record.areaLetter()] += wholeFileSize(record.fileSize());
  }
  return totals;
}

// The sections in page order with their counts and sizes, counted in a
// first pass, since the table of contents comes before the files. A page
// with a first day leaves out the areas it lists nothing of.
std::vector<Section> gatherSections(const Page& page) {
  const LetterTotals totals = countListedFiles(page);

  std::vector<Section> sections;
  if (page.layout.noAreas) {
    Section all{nullptr, "all", 0, 0};
    for (int letter = 0; letter < 256; ++letter) {
      all.files += totals.files[letter];
      all.size += totals.size[letter];
    }
    sections.push_back(all);
  } else {
    for (int row = 1; row <= page.board.areas.areaCount; ++row) {
      const AreaEntry& area = page.board.areas.row(row);
      if (!isValidAreaLetter(area.letter)) continue;
      // A letter in two rows lists its files under each; each keeps an
      // anchor of its own.
      std::string id = std::string("area-") + area.letter;
      for (const Section& earlier : sections)
        if (earlier.id == id) id.append("-").append(std::to_string(row));
      unsigned char letter = static_cast<unsigned char>(area.letter);
      sections.push_back(Section{&area, id, totals.files[letter], totals.size[letter]});
    }
  }
  if (page.webPage.firstDay)
    for (Section& section : sections) section.shown = section.files > 0;
  return sections;
}

void writeHead(Page& page) {
  OutputTextFile& out = page.out;
  out.write("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
  out.write("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  out.write("<meta http-equiv=\"Content-Security-Policy\" content=\"");
  out.write(kSecurityPolicy);
  out.write("\">\n<meta name=\"generator\" content=\"velmorix\">\n<title>");
  putBoardText(page, page.webPage.heading);
  out.write("</title>\n<style>");
  out.write(kStyle);
  out.write("</style>\n</head>\n<body>\n<header>\n<h1>");
  putBoardText(page, page.webPage.heading);
  out.write("</h1>\n<p class=\"intro\">");
  putBoardText(page, page.webPage.intro);
  out.write("</p>\n</header>\n");
}

void putLink(Page& page, const Section& section) {
  page.out.write("<a href=\"#");
  page.out.write(section.id);
  page.out.write("\">");
}

void writeContents(Page& page, const std::vector<Section>& sections) {
  OutputTextFile& out = page.out;
  out.write("<nav aria-label=\"File areas\">\n<table class=\"areas\">\n<thead><tr><th>Area</th><th>Description</th>"
          "<th class=\"count\">Files</th><th class=\"size\">Size</th></tr></thead>\n<tbody>\n");
  for (const Section& section : sections) {
    if (!section.shown) continue;
    out.write("<tr><td class=\"letter\">");
    if (section.area != nullptr) {
      putLink(page, section);
      putBoardText(page, std::string_view(&section.area->letter, 1));
      out.write("</a>");
    }
    out.write("</td><td>");
    putLink(page, section);
    if (section.area != nullptr)
      putBoardText(page, section.area->description);
    else
      out.write("All files");
    out.write("</a></td><td class=\"count\">");
    out.putNumber(section.files);
    out.write("</td><td class=\"size\">");
    putGroupedSize(out, section.size);
    out.write("</td></tr>\n");
  }
  out.write("</tbody>\n</table>\n</nav>\n");
  // Shown by the script: without scripts there is nothing to filter with.
  out.write("<div class=\"filter\" role=\"search\" hidden><label>Filter: <input id=\"filter\" type=\"search\" "
          "autocomplete=\"off\"></label></div>\n<main>\n");
}

// One file's row: its cells in the order of the table's head, known by
// their place.
void writeFileRow(Page& page, int entry, const FileInfoRecord& record) {
  OutputTextFile& out = page.out;
  out.write("<tr class=\"file\"><td>");
  const std::string_view link = page.webPage.links != nullptr ? page.webPage.links->of(entry) : std::string_view();
  if (!link.empty()) {
    out.write("<a href=\"");
    out.write(escapeHtml(link));
    out.write("\">");
  }
  putBoardText(page, std::string_view(page.board.catalogue.name(entry), kNameLength));
  if (!link.empty()) out.write("</a>");
  out.write("</td><td>");
  putGroupedSize(out, record.fileSize());
  out.write("</td><td>");
  putBoardText(page, record.uploadDate());
  out.write("</td><td>");
  if (page.layout.showUploader)
    putBoardText(page, record.uploaderName());
  else
    out.putNumber(record.downloadCount());
  out.write("</td><td>");
  putBoardText(page, record.descriptionLine1());
  out.write("<br>");
  putBoardText(page, record.descriptionLine2());
  out.write("</td></tr>\n");
}

void writeSection(Page& page, const Section& section) {
  OutputTextFile& out = page.out;
  out.write("<section id=\"");
  out.write(section.id);
  out.write("\">\n<h2>");
  if (section.area == nullptr) {
    out.write("All files");
  } else {
    out.write("<span class=\"letter\">");
    putBoardText(page, std::string_view(&section.area->letter, 1));
    out.write("</span> ");
    putBoardText(page, section.area->description);
  }
  out.write("</h2>\n");
  if (section.files == 0) {
    out.write("<p class=\"empty\">No files.</p>\n</section>\n");
    return;
  }
  out.write(page.layout.showUploader ? "<table class=\"files uploaders\">\n<thead><tr><th>File</th><th>Size</th>"
                                     "<th>Date</th><th>Uploaded by</th>"
                                   : "<table class=\"files downloads\">\n<thead><tr><th>File</th><th>Size</th>"
                                     "<th>Date</th><th>Downloads</th>");
  out.write("<th>Description</th></tr></thead>\n<tbody>\n");
  for (int entry : entriesOf(page, section)) {
    const FileInfoRecord& record = page.board.records.fetch(page.board.catalogue.recordNumber(entry));
    if (isListed(page.webPage, record)) writeFileRow(page, entry, record);
  }
  out.write("</tbody>\n</table>\n</section>\n");
}

void writeFoot(Page& page, const Date& runDate) {
  char text[16];
  const std::string_view date(text, putIsoDate(text, runDate));
  OutputTextFile& out = page.out;
  out.write("</main>\n<footer><p>Listed on <time datetime=\"");
  out.write(date);
  out.write("\">");
  out.write(date);
  out.write("</time> by velmorix.</p></footer>\n<script>");
  out.write(kScript);
  out.write("</script>\n</body>\n</html>\n");
}

}  // namespace

std::string htmlText(std::string_view boardText) {
  std::string text;
  for (char c : withoutTrailingBlanks(boardText)) text += htmlGlyphs()[static_cast<unsigned char>(c)];
  return text;
}

std::string groupedSize(double size) { return wholeValueText(std::round(size), ','); }

void writeWebListing(const Services& services, const Board& board, const PageLayout& layout, const WebPage& webPage,
                     const Date& runDate, OutputTextFile& channel) {
  failIfMasterListing(services.files, webPage.name, webPage.masterListing);
  showProgressLine(services.console, 20, {"GENERATING ", webPage.name});
  Page page{services, board, layout, webPage, channel, Buckets(board.catalogue)};
  std::vector<Section> sections = gatherSections(page);
  channel = createTextFile(services.files, webPage.name);
  writeHead(page);
  writeContents(page, sections);
  for (const Section& section : sections)
    if (section.shown) writeSection(page, section);
  writeFoot(page, runDate);
  closeTextFile(channel);
}

}  // namespace velmorix
