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
#include "listings/new_files.h"
#include "output/glyph_table.h"
#include "output/numbers.h"
#include "output/text_output.h"

namespace velmorix {

namespace {

// The page's style. One table holds every file, so its columns line up
// from area to area; its columns have fixed widths, so hiding rows never
// moves them. On a screen each row is laid out on its own in those widths
// (a grid, not the table's layout), and when the script runs the table's
// bodies are laid out only when in view (content-visibility), so that
// showing thousands of rows again costs no more than those in view; each
// body is given the height of its rows until then, so the page's height is
// known from the start. The filter box stays at the top of the window. On
// a narrow screen each file is a block of its own whose numbers carry their
// column's name, and every long word wraps, so the page never scrolls
// sideways; a tablet held upright is such a screen too, since the table of
// new files leaves its description too little room there. On paper: the
// table's own layout, no filter box, links as plain text, table heads
// repeated on every page.
constexpr std::string_view kStyle = R"css(
body{font-family:system-ui,sans-serif;line-height:1.45;color:#1b1b1b;background:#fff;max-width:76rem;margin:0 auto;padding:.5rem 1rem 1rem;overflow-wrap:anywhere}
.skip{position:absolute;left:1rem;top:-5rem;background:#fff;padding:.5rem 1rem;border:2px solid #03c}
.skip:focus{top:.5rem}
h1{font-size:1.75rem;margin:.5rem 0 .25rem;line-height:1.2}
.intro{margin:0 0 1.5rem;color:#444}
table{border-collapse:collapse;width:100%}
caption{text-align:left;font-weight:700;font-size:1.15rem;padding:0 0 .5rem}
th,td{text-align:left;vertical-align:top;padding:.3rem .5rem;border-bottom:1px solid #d8d8d8}
thead th{background:#f2f2f2;border-bottom:2px solid #888;font-size:.9rem}
tbody th{font-weight:400}
.areas{max-width:44rem;margin-bottom:1rem}
.letter,.files tbody th[scope=row],.files td:last-child{font-family:"DejaVu Sans Mono",Consolas,monospace}
.letter{font-weight:700}
.count,.size,.files td:nth-child(2),.downloads td:nth-child(4),.files td:nth-child(3){font-variant-numeric:tabular-nums}
.count,.size,.files :is(td,th):nth-child(2),.downloads :is(td,th):nth-child(4){text-align:right}
.areas .count,.areas .size,thead th{white-space:nowrap;overflow-wrap:normal}
.files{table-layout:fixed;--name:8.75rem;--size:7rem;--date:7rem;--count:6.5rem;--area:20%}
.uploaders{--count:15%}
.files col.name{width:var(--name)}
.files col.size{width:var(--size)}
.files col.date{width:var(--date)}
.files col.count{width:var(--count)}
.files col.area{width:var(--area)}
.files td:nth-child(5):not(:last-child){font-size:.9rem}
.files td:last-child{white-space:pre-wrap}
.files tr.area th{background:#e9eef6;border-bottom:2px solid #456;font-size:1.1rem;font-weight:700;padding:1.25rem .5rem .3rem}
.files tr.area:first-child th{padding-top:.5rem}
.files td.empty{color:#555;font-style:italic;font-family:inherit}
html{scroll-padding-top:4.5rem}
.filter{position:sticky;top:0;z-index:1;display:flex;flex-wrap:wrap;align-items:center;gap:.25rem .75rem;background:#fff;margin:0 -1rem 1rem;padding:.5rem 1rem;border-bottom:1px solid #d8d8d8}
.filter[hidden]{display:none}
.filter input{font-size:1rem;padding:.25rem;flex:1 1 10rem;max-width:24rem}
@media screen{
.files,.files caption,.files thead,.files tbody{display:block}
.files colgroup{display:none}
.files tr{display:grid;grid-template-columns:var(--name) var(--size) var(--date) var(--count) minmax(0,1fr)}
.files.with-area tr{grid-template-columns:var(--name) var(--size) var(--date) var(--count) var(--area) minmax(0,1fr)}
.files tr>[colspan]{grid-column:1/-1}
.files{--row:3rem}
.scripted .files tbody{content-visibility:auto;contain-intrinsic-size:auto calc(var(--rows,10) * var(--row))}
}
a{color:#03c}
footer{margin-top:2rem;color:#555;font-size:.9rem}
@media (max-width:56rem){
.files{--row:6rem}
body{padding:.25rem .75rem 1rem}
.filter{margin:0 -.75rem .75rem;padding:.5rem .75rem}
h1{font-size:1.4rem}
th,td{padding:.25rem .3rem}
.files,.files caption,.files tbody,.files tr{display:block}
.files thead{display:none}
.files tr.area th{display:block}
.files tr.file{padding:.4rem 0;border-bottom:1px solid #d8d8d8}
.files tr.file>*{display:inline-block;border:0;padding:0 .6rem 0 0;text-align:left;font-size:.9rem}
.files tr.file>th,.files tr.file>td:last-child{display:block}
.files tr.file>th{font-weight:700;font-size:1rem}
.files tr.file>td:last-child{font-size:.875rem;padding-top:.15rem}
.files tr.file>td:not(:last-child)::before{font:.7rem system-ui,sans-serif;text-transform:uppercase;letter-spacing:.03em;color:#555;margin-right:.3em}
.files td:nth-child(2)::before{content:"Size"}
.files td:nth-child(3)::before{content:"Date"}
.downloads td:nth-child(4)::before{content:"Downloads"}
.uploaders td:nth-child(4)::before{content:"Uploader"}
.files td:nth-child(5):not(:last-child)::before{content:"Area"}
.files tr.file>td:nth-child(5):not(:last-child){display:block}
.files td.empty{display:block}
.files tr.file>td:empty{display:none}
}
@media (prefers-color-scheme:dark){
body{color:#e4e4e4;background:#15171a}
a{color:#8cb4ff}
.skip,.filter{background:#15171a}
.filter{border-bottom-color:#34373c}
.intro{color:#b8b8b8}
footer,.files td.empty,.files tr.file>td:not(:last-child)::before{color:#a0a0a0}
th,td,.files tr.file{border-bottom-color:#34373c}
thead th{background:#24272c;border-bottom-color:#80858c}
.files tr.area th{background:#1e2836;border-bottom-color:#7f93ad}
}
tr.file[hidden],tbody[hidden]{display:none}
@media print{
.filter,.skip{display:none}
body{color:#000;background:#fff}
body{max-width:none;margin:0;font-size:10pt}
a{color:inherit;text-decoration:none}
thead th{background:none}
thead{display:table-header-group}
tr{break-inside:avoid}
tr.area{break-after:avoid}
}
)css";

// The filter box: shown only when scripts run, it shows the files whose
// name, description, uploader (when the page shows it) or area holds every
// word typed, says how many, and hides an area without such a file along
// with the row naming it. Each file's text is read and lower-cased once, at
// load; a key then compares the words against those texts and touches only
// the rows whose state changes, never reading the layout. A body of the
// table without a match is hidden whole, its rows left as they were, so
// that clearing a search that matched nothing shows the bodies again and
// changes no row. The script also tells each body its number of rows, for
// the height it is given until it is laid out.
constexpr std::string_view kScript = R"js(
(function () {
  "use strict";
  var box = document.getElementById("filter");
  var count = document.getElementById("filter-count");
  // The text searched of each file's row, the row, and whether it shows.
  var texts = [], rows = [], shown = [];
  // The table's bodies, each with its rows, from first to before end, and
  // its area, whose first body holds the row naming it.
  var bodies = [], areas = [], area = null;
  function areaName(node) {
    var letter = node.querySelector(".letter");
    return node.textContent.slice(letter === null ? 0 : letter.textContent.length);
  }
  document.querySelectorAll("table.files > tbody").forEach(function (body) {
    var head = body.querySelector("tr.area th");
    if (head !== null || area === null) {
      area = {name: head === null ? "" : areaName(head), head: body, found: 0};
      areas.push(area);
    }
    var table = body.parentNode.classList;
    var uploaders = table.contains("uploaders"), withArea = table.contains("with-area");
    var first = rows.length;
    body.querySelectorAll("tr.file").forEach(function (row) {
      var cells = row.cells, text = cells[0].textContent + "\n";
      cells[cells.length - 1].childNodes.forEach(function (node) { text += node.textContent + "\n"; });
      if (uploaders) text += cells[3].textContent + "\n";
      if (withArea) text += areaName(cells[4]) + "\n";
      texts.push((text + area.name).toLowerCase());
      rows.push(row);
      shown.push(true);
    });
    body.style.setProperty("--rows", body.rows.length);
    bodies.push({node: body, first: first, end: rows.length, area: area, found: 0, hidden: false});
  });
  var total = rows.length;
  var matches = new Uint8Array(total);
  var said = "";
  function filter() {
    var words = box.value.toLowerCase().split(/\s+/).filter(function (word) { return word !== ""; });
    var found = 0, b, i, w, body, text, match, hide;
    for (i = 0; i < areas.length; ++i) areas[i].found = 0;
    for (b = 0; b < bodies.length; ++b) {
      body = bodies[b];
      body.found = 0;
      for (i = body.first; i < body.end; ++i) {
        text = texts[i];
        match = 1;
        for (w = 0; w < words.length && match === 1; ++w) if (text.indexOf(words[w]) === -1) match = 0;
        matches[i] = match;
        body.found += match;
      }
      body.area.found += body.found;
      found += body.found;
    }
    for (b = 0; b < bodies.length; ++b) {
      body = bodies[b];
      hide = words.length > 0 && body.found === 0 && (body.node !== body.area.head || body.area.found === 0);
      if (!hide)
        for (i = body.first; i < body.end; ++i)
          if ((matches[i] === 1) !== shown[i]) rows[i].hidden = !(shown[i] = matches[i] === 1);
      if (hide !== body.hidden) body.node.hidden = body.hidden = hide;
    }
    var files = total === 1 ? " file" : " files";
    text = words.length === 0 ? total + files : found === 0 ? "No file matches" : found + " of " + total + files;
    if (text !== said) count.textContent = said = text;
  }
  document.documentElement.classList.add("scripted");
  box.closest(".filter").hidden = false;
  box.addEventListener("input", filter);
  filter();
})();
)js";

// The page may run its own script and use its own style, and nothing else:
// no request leaves it, and markup that got in could neither run nor load.
// The hashes are those of kScript and kStyle; a browser refuses either one
// when it no longer matches, and the browser test then sees the refusal.
constexpr std::string_view kSecurityPolicy =
    "default-src 'none'; base-uri 'none'; form-action 'none'; "
    "script-src 'sha256-9aXafuuBl9/uX9Kl7LixlkxhY5/ei86Iyh4N4Tq+A9o='; style-src 'sha256-fUaCEv+twaM16HGE7yzlVCXV0TDlV2aAwZq4H0B74Jg='";

// One part of the files table: an area's rows, or all files as one list.
struct Section {
  const AreaEntry* area = nullptr;  // none: all files
  std::string id;                   // the anchor the table of contents links to
  int files = 0;
  double size = 0;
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

// A size grouped in thousands, rounded as the listing's number fields
// round: halves away from zero.
void putGroupedSize(OutputTextFile& out, double size) { out.putWholeValue(std::round(size), ','); }

// A date as ISO text in a <time> element that gives it to machines too.
void putTime(OutputTextFile& out, const Date& date) {
  char text[16];
  const std::string_view iso(text, putIsoDate(text, date));
  out.write("<time datetime=\"");
  out.write(iso);
  out.write("\">");
  out.write(iso);
  out.write("</time>");
}

// A stored upload date: the date it names, or, when it names none, the
// text as stored.
void putUploadDate(Page& page, std::string_view stored) {
  if (std::optional<Date> date = readUploadDate(stored))
    putTime(page.out, *date);
  else
    putBoardText(page, stored);
}

// The entries of a section in catalogue order: those of its letter, or all.
std::span<const int> entriesOf(const Buckets& buckets, const Section& section) {
  return section.area == nullptr ? std::span<const int>(buckets.all) : buckets.byLetter.of(section.area->letter);
}

// The files of each area letter and the sum of their sizes, each size
// rounded to whole bytes as the listings show it.
struct LetterTotals {
  std::array<int, 256> files{};
  std::array<double, 256> size{};
};

// The files and sizes of each area letter, counted in one pass over the
// records in record order.
LetterTotals countFiles(const Page& page) {
  LetterTotals totals;
  // Each record's letter is its catalogue entry's, and every record has an
  // entry, so the records 1 to catalogueCount are the catalogue.
  for (int32_t number = 1; number <= page.board.catalogue.catalogueCount; ++number) {
    const FileInfoRecord& record = page.board.records.fetch(number);
    ++totals.files[record.areaLetter()];
    totals.size[record.areaLetter()] += wholeFileSize(record.fileSize());
  }
  return totals;
}

// The sections in page order with their counts and sizes, counted in a
// first pass, since the table of contents comes before the files.
std::vector<Section> gatherSections(const Page& page) {
  const LetterTotals totals = countFiles(page);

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
  return sections;
}

void writeHead(Page& page) {
  OutputTextFile& out = page.out;
  out.write("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
  out.write("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  out.write("<meta name=\"color-scheme\" content=\"light dark\">\n");
  out.write("<meta http-equiv=\"Content-Security-Policy\" content=\"");
  out.write(kSecurityPolicy);
  out.write("\">\n<meta name=\"generator\" content=\"velmorix\">\n");
  if (!page.webPage.feedName.empty()) {
    out.write("<link rel=\"alternate\" type=\"application/atom+xml\" href=\"");
    out.write(escapeHtml(page.webPage.feedName));
    out.write("\" title=\"");
    putBoardText(page, page.webPage.heading);
    out.write("\">\n");
  }
  out.write("<title>");
  putBoardText(page, page.webPage.heading);
  out.write("</title>\n<style>");
  out.write(kStyle);
  out.write("</style>\n</head>\n<body>\n<a class=\"skip\" href=\"#files\">Skip to the files</a>\n<header>\n<h1>");
  putBoardText(page, page.webPage.heading);
  out.write("</h1>\n<p class=\"intro\">");
  putBoardText(page, page.webPage.intro);
  out.write("</p>\n</header>\n");
}

// An area as its letter and description.
void putArea(Page& page, const AreaEntry& area) {
  page.out.write("<span class=\"letter\">");
  putBoardText(page, std::string_view(&area.letter, 1));
  page.out.write("</span> ");
  putBoardText(page, area.description);
}

void putLink(Page& page, const Section& section) {
  page.out.write("<a href=\"#");
  page.out.write(section.id);
  page.out.write("\">");
}

void writeContents(Page& page, const std::vector<Section>& sections) {
  OutputTextFile& out = page.out;
  out.write("<nav aria-label=\"File areas\">\n<table class=\"areas\">\n<caption>File areas</caption>\n"
            "<thead><tr><th scope=\"col\">Area</th><th scope=\"col\">Description</th>"
            "<th scope=\"col\" class=\"count\">Files</th><th scope=\"col\" class=\"size\">Size</th></tr></thead>\n"
            "<tbody>\n");
  for (const Section& section : sections) {
    out.write("<tr><td class=\"letter\">");
    if (section.area != nullptr) {
      putLink(page, section);
      putBoardText(page, std::string_view(&section.area->letter, 1));
      out.write("</a>");
    }
    out.write("</td><th scope=\"row\">");
    putLink(page, section);
    if (section.area != nullptr)
      putBoardText(page, section.area->description);
    else
      out.write("All files");
    out.write("</a></th><td class=\"count\">");
    out.putNumber(section.files);
    out.write("</td><td class=\"size\">");
    putGroupedSize(out, section.size);
    out.write("</td></tr>\n");
  }
  out.write("</tbody>\n</table>\n</nav>\n");
}

// The filter box and its count, shown by the script: without scripts there
// is nothing to filter with, and every file is shown.
void writeFilter(Page& page) {
  page.out.write("<div class=\"filter\" role=\"search\" hidden><label for=\"filter\">Filter files</label>"
                 "<input id=\"filter\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">"
                 "<span id=\"filter-count\" role=\"status\" aria-live=\"polite\"></span></div>\n");
}

// The files table's rows come in bodies of at most this many, which a
// browser lays out only when they come into view.
constexpr int kRowsInBody = 100;

// Before a file's row: ends the table's body and begins the next once it
// holds kRowsInBody rows.
void breakBody(Page& page, int& rowsInBody) {
  if (rowsInBody == kRowsInBody) {
    page.out.write("</tbody>\n<tbody>\n");
    rowsInBody = 0;
  }
  ++rowsInBody;
}

// The files table's caption, column widths and head: the file, its size,
// upload date, download count or uploader, with `withArea` its area, and
// its description.
void writeTableHead(Page& page, std::string_view caption, bool withArea) {
  OutputTextFile& out = page.out;
  out.write(page.layout.showUploader ? "<table class=\"files uploaders" : "<table class=\"files downloads");
  out.write(withArea ? " with-area\">\n<caption>" : "\">\n<caption>");
  out.write(caption);
  out.write("</caption>\n<colgroup><col class=\"name\"><col class=\"size\"><col class=\"date\"><col class=\"count\">");
  if (withArea) out.write("<col class=\"area\">");
  out.write("<col></colgroup>\n<thead><tr><th scope=\"col\">File</th><th scope=\"col\">Size</th>"
            "<th scope=\"col\">Date</th>");
  out.write(page.layout.showUploader ? "<th scope=\"col\">Uploader</th>" : "<th scope=\"col\">Downloads</th>");
  if (withArea) out.write("<th scope=\"col\">Area</th>");
  out.write("<th scope=\"col\">Description</th></tr></thead>\n");
}

// One file's row: its name as the row's header, then its cells in the
// order of the table's head, known by their place. With `withArea` a cell
// shows the area row given, or with none the file's area letter alone.
void writeFileRow(Page& page, int entry, bool withArea, const AreaEntry* area) {
  OutputTextFile& out = page.out;
  const FileInfoRecord& record = page.board.records.fetch(page.board.catalogue.recordNumber(entry));
  out.write("<tr class=\"file\"><th scope=\"row\">");
  const std::string_view link = page.webPage.links != nullptr ? page.webPage.links->of(entry) : std::string_view();
  if (!link.empty()) {
    out.write("<a href=\"");
    out.write(escapeHtml(link));
    out.write("\">");
  }
  putBoardText(page, std::string_view(page.board.catalogue.name(entry), kNameLength));
  if (!link.empty()) out.write("</a>");
  out.write("</th><td>");
  putGroupedSize(out, record.fileSize());
  out.write("</td><td>");
  putUploadDate(page, record.uploadDate());
  out.write("</td><td>");
  if (page.layout.showUploader)
    putBoardText(page, record.uploaderName());
  else
    out.putNumber(record.downloadCount());
  if (withArea) {
    out.write("</td><td>");
    if (area != nullptr) {
      putArea(page, *area);
    } else {
      const char letter = static_cast<char>(record.areaLetter());
      out.write("<span class=\"letter\">");
      putBoardText(page, std::string_view(&letter, 1));
      out.write("</span>");
    }
  }
  out.write("</td><td>");
  putBoardText(page, record.descriptionLine1());
  out.write("<br>");
  putBoardText(page, record.descriptionLine2());
  out.write("</td></tr>\n");
}

// A section's rows: a head row naming the area, unless the table lists
// all files, then its files or a row that says it has none.
void writeSection(Page& page, const Buckets& buckets, const Section& section) {
  OutputTextFile& out = page.out;
  out.write("<tbody id=\"");
  out.write(section.id);
  out.write("\">\n");
  if (section.area != nullptr) {
    out.write("<tr class=\"area\"><th scope=\"rowgroup\" colspan=\"5\">");
    putArea(page, *section.area);
    out.write("</th></tr>\n");
  }
  if (section.files == 0) out.write("<tr><td class=\"empty\" colspan=\"5\">No files.</td></tr>\n");
  int rowsInBody = 0;
  for (int entry : entriesOf(buckets, section)) {
    breakBody(page, rowsInBody);
    writeFileRow(page, entry, false, nullptr);
  }
  out.write("</tbody>\n");
}

// The page of all files: the table of contents, then one table of every
// file, by area or as one list.
void writeAllFiles(Page& page, const Buckets& buckets, const std::vector<Section>& sections) {
  writeFilter(page);
  writeContents(page, sections);
  page.out.write("<main id=\"files\">\n");
  writeTableHead(page, page.layout.noAreas ? "All files, in name order" : "Files by area", false);
  for (const Section& section : sections) writeSection(page, buckets, section);
  page.out.write("</table>\n</main>\n");
}

// The page of new files: one table of them, newest first, each with its
// area; or a line that says there are none.
void writeNewFilesTable(Page& page, const std::vector<NewFile>& files, long firstDay) {
  OutputTextFile& out = page.out;
  if (files.empty()) {
    out.write("<main id=\"files\">\n<p class=\"empty\">No new files since ");
    putTime(out, dateOfDayNumber(firstDay));
    out.write(".</p>\n</main>\n");
    return;
  }
  writeFilter(page);
  out.write("<main id=\"files\">\n");
  writeTableHead(page, "New files, newest first", true);
  out.write("<tbody>\n");
  int rowsInBody = 0;
  for (const NewFile& file : files) {
    breakBody(page, rowsInBody);
    writeFileRow(page, file.entry, true, file.areaRow != 0 ? &page.board.areas.row(file.areaRow) : nullptr);
  }
  out.write("</tbody>\n</table>\n</main>\n");
}

void writeFoot(Page& page, const Date& runDate, bool withFilter) {
  OutputTextFile& out = page.out;
  out.write("<footer><p>Listed on ");
  putTime(out, runDate);
  out.write(" by velmorix.</p></footer>\n");
  if (withFilter) {
    out.write("<script>");
    out.write(kScript);
    out.write("</script>\n");
  }
  out.write("</body>\n</html>\n");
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
  Page page{services, board, layout, webPage, channel};
  // What the page lists is gathered before the file is created: the table
  // of contents, and the order of new files, come before the rows.
  if (webPage.firstDay) {
    const std::vector<NewFile> files = newFilesNewestFirst(board, layout, *webPage.firstDay);
    channel = replaceTextFile(services.files, webPage.name);
    writeHead(page);
    writeNewFilesTable(page, files, *webPage.firstDay);
    writeFoot(page, runDate, !files.empty());
  } else {
    const Buckets buckets(board.catalogue);
    const std::vector<Section> sections = gatherSections(page);
    channel = replaceTextFile(services.files, webPage.name);
    writeHead(page);
    writeAllFiles(page, buckets, sections);
    writeFoot(page, runDate, true);
  }
  closeTextFile(channel);
}

}  // namespace velmorix
