#include "listings/web_listing.h"

#include <gtest/gtest.h>

#include <regex>

#include "areas/area_file.h"
#include "catalogue/loader.h"
#include "catalogue/sort.h"
#include "listings/listing_steps.h"
#include "support/fixture.h"
#include "support/harness.h"
#include "support/phase_run.h"

namespace velmorix {
namespace {

// The texts of every cell of one class in a page, in page order.
std::vector<std::string> cells(const std::string& page, const std::string& cellClass) {
  std::vector<std::string> found;
  // Matches only a cell without markup inside it, since the text group stops at the first tag; a
  // cell holding a link or a span is passed over.
  std::regex cell("<td class=\"" + cellClass + "\">([^<]*)</td>");
  for (std::sregex_iterator it(page.begin(), page.end(), cell), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// One column of the file rows, counted from 0, in page order: the name
// (the row's header), size, date, downloads or uploader, and with
// `withArea` the area, then the description.
std::vector<std::string> column(const std::string& page, int number, bool withArea = false) {
  std::vector<std::string> found;
  std::regex row(std::string("<tr class=\"file\"><th scope=\"row\">(.*)</th><td>(.*)</td><td>(.*)</td><td>(.*)</td>") +
                 (withArea ? "<td>(.*)</td>" : "") + "<td>(.*)</td></tr>");
  for (std::sregex_iterator it(page.begin(), page.end(), row), end; it != end; ++it) found.push_back((*it)[number + 1]);
  return found;
}

size_t countOf(const std::string& page, const std::string& text) {
  size_t count = 0;
  // The search resumes one character past each match, so overlapping matches would count as well.
  for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) ++count;
  return count;
}

std::vector<std::string> sectionIds(const std::string& page) {
  std::vector<std::string> found;
  std::regex section("<tbody id=\"([^\"]*)\">");
  for (std::sregex_iterator it(page.begin(), page.end(), section), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// The names of a master listing written with NH, in listing order: the
// first 13 columns of every entry's first line.
std::vector<std::string> listedNames(const std::string& listing) {
  std::vector<std::string> names;
  std::vector<std::string> lines = crlfLines(listing);
  // An entry takes two lines and NH leaves no heading lines between them, so the names stand on
  // the lines of even index.
  for (size_t i = 0; i < lines.size(); i += 2) {
    std::string name = lines[i].substr(0, 13);
    // For a name of blanks only the search gives npos, and npos + 1 wraps to 0, which yields an
    // empty name.
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

// Files of three areas and of letters no listing by area shows, out of
// name order.
std::vector<FileInfoValues> mixedBoard() {
  std::vector<FileInfoValues> files;
  const char* names[] = {"ZED.ZIP", "ALPHA.TXT", "MID.ARC", "BETA.EXE", "OMEGA.ZIP", "LOWER.ZIP", "GAMMA.ZIP"};
  const char letters[] = {'B', 'A', 'C', 'B', 'Q', 'a', 'A'};
  for (int i = 0; i < 7; ++i) {
    // Index i ties the arrays together: ALPHA.TXT, at 1, is in area A with 10 downloads. Tests
    // that change a size or a date rely on these positions.
    FileInfoValues file = fileIn(letters[i], names[i]);
    file.uploader = std::string("UPLOADER ") + names[i];
    file.downloads = static_cast<int16_t>(10 * i);
    files.push_back(file);
  }
  return files;
}

// Area C stands before B, so table order can be told from letter order. D has no files, and Q has
// no row at all, so OMEGA.ZIP shows only in a list of all files.
const std::string kMixedSortDta = "Mixed Board\r\nA C:\\A First\r\nC C:\\C Third\r\nB C:\\B Second\r\nD C:\\D Empty\r\n";

// The extension is what follows the last dot of the file name proper: the dot in OUT.D belongs to
// the directory and stays, and a bare dot at the end is replaced too. An empty name stays empty
// and gets no extension.
TEST(WebListing, NamesBesideTheListing) {
  const struct {
    const char* listing;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"ALLFILES.TXT", ".HTM", "ALLFILES.HTM"},
      {"OUT\\LIST.TXT", ".HTM", "OUT\\LIST.HTM"},
      {"LIST", ".HTM", "LIST.HTM"},
      {"OUT.D\\LIST", ".JSON", "OUT.D\\LIST.JSON"},
      {"D:LIST.TXT", ".JSON", "D:LIST.JSON"},
      {"LIST.", ".HTM", "LIST.HTM"},
      {"", ".HTM", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, besideListing(c.listing, c.extension)) << c.listing;
}

// An ampersand that already starts a reference is escaped like any other. Control bytes come out
// as the glyphs code page 437 gives them, so 1B is a left arrow. The length 18 is given because a
// plain literal would end at its first NUL and leave the trailing ones untested.
TEST(WebListing, BoardTextBecomesTextAndNeverMarkup) {
  const struct {
    std::string board;
    std::string html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"<img src=x onerror=\"a('b')\">", "&lt;img src=x onerror=&quot;a(&#39;b&#39;)&quot;&gt;"},
      {"Fish & Chips &amp;", "Fish &amp; Chips &amp;amp;"},
      {"\xC4\xB3\xDA caf\x82", "─│┌ café"},
      {"\x01\x1B[2J\x7F", "☺←[2J⌂"},
      {std::string("  two  blanks \0\0  ", 18), "  two  blanks"},
      {"       ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.html, htmlText(c.board)) << c.board;
}

// Halves round up, 2.5 to 3, while 2.4999 stays 2. 999 and 1000 lie on either side of the first
// comma, and 123456789012 is more than 32 bits can hold.
TEST(WebListing, SizesRoundAsTheListingAndGroupInThousands) {
  const struct {
    double size;
    const char* shown;
  } cases[] = {
      {0, "0"},           {999, "999"},         {1000, "1,000"},    {2.5, "3"},
      {2.4999, "2"},      {45678, "45,678"},    {2419811, "2,419,811"},
      {123456789012.0, "123,456,789,012"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, groupedSize(c.size)) << c.size;
}

// The page holds the master listing's files in its order under each switch
// set, with the download count or the uploader as the listing shows it.
TEST(WebListing, SameFilesInTheSameOrderAsTheMasterListing) {
  for (std::string tail : {"", "NA", "UN", "NA UN", "DES"}) {
    SCOPED_TRACE(tail);
    MemoryRun run;
    run.putBoard(fileInfoOf(mixedBoard()), kMixedSortDta);
    ASSERT_EQ(0, run.run(tail + " NH HT")) << run.errors.str();
    std::string page = run.disk.content("ALLFILES.HTM");
    EXPECT_EQ(listedNames(run.disk.content("ALLFILES.TXT")), column(page, 0));
    bool uploader = tail.find("UN") != std::string::npos;
    std::vector<std::string> fourth = column(page, 3);
    ASSERT_FALSE(fourth.empty());
    EXPECT_EQ(uploader ? "UPLOADER ALPHA.TXT" : "10", fourth[0]);
    bool all = tail.find("NA") != std::string::npos;
    // One table, whose rows of each area follow a row naming it.
    EXPECT_EQ(1u, countOf(page, uploader ? "<table class=\"files uploaders\">" : "<table class=\"files downloads\">"));
    EXPECT_EQ(all ? 0u : 4u, countOf(page, "<tr class=\"area\"><th scope=\"rowgroup\" colspan=\"5\">"));
    std::vector<std::string> sections = {"area-A", "area-C", "area-B", "area-D"};
    if (all) sections = {"all"};
    EXPECT_EQ(sections, sectionIds(page));
  }
}

TEST(WebListing, TableOfContentsCountsEachArea) {
  MemoryRun run;
  std::vector<FileInfoValues> files = mixedBoard();
  files[1].size = 1500;  // ALPHA.TXT in A
  files[6].size = 2500.5;  // GAMMA.ZIP in A, shown as 2,501
  run.putBoard(fileInfoOf(files), kMixedSortDta);
  ASSERT_EQ(0, run.run("HT"));
  std::string page = run.disk.content("ALLFILES.HTM");
  EXPECT_EQ((std::vector<std::string>{"2", "1", "2", "0"}), cells(page, "count"));
  EXPECT_EQ("4,001", cells(page, "size").at(0));
  EXPECT_NE(std::string::npos,
            page.find("<tbody id=\"area-D\">\n<tr class=\"area\"><th scope=\"rowgroup\" colspan=\"5\">"
                      "<span class=\"letter\">D</span> EMPTY</th></tr>\n"
                      "<tr><td class=\"empty\" colspan=\"5\">No files.</td></tr>\n</tbody>\n"));
  EXPECT_NE(std::string::npos, page.find("<a href=\"#area-D\">D</a>"));
}

TEST(WebListing, WrittenWithNoAndTheSameForTheSameInputs) {
  MemoryRun first;
  first.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  ASSERT_EQ(0, first.run("NO HTML"));
  EXPECT_FALSE(first.disk.exists("ALLFILES.TXT"));
  MemoryRun second;
  second.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  ASSERT_EQ(0, second.run("HT"));
  // The first run wrote no listing and the second did, so equal pages show that the page takes
  // nothing from the listing file.
  EXPECT_EQ(first.disk.content("ALLFILES.HTM"), second.disk.content("ALLFILES.HTM"));
  EXPECT_NE(std::string::npos,
            first.disk.content("ALLFILES.HTM").find("<time datetime=\"1990-06-02\">1990-06-02</time>"));
  EXPECT_NE(std::string::npos, first.display.log().find("GENERATING ALLFILES.HTM"));
}

// The letter A at the start of a tail is followed directly by the listing's name, from which the
// page's name is made; a bare A leaves it empty and gives error 52. In the last three tails NO
// drops the listing, so the error comes from the page's own name.
TEST(WebListing, NamesThatFail) {
  const struct {
    const char* tail;
    int status;
    const char* error;
  } cases[] = {
      // The page would be the listing itself: nothing at all is written.
      {"AWEB.HTM HT", 55, "velmorix: error 55: File already open: WEB.HTM\n"},
      {"Aweb.htm HT", 55, "velmorix: error 55: File already open: WEB.HTM\n"},
      {"A NO HT", 52, "velmorix: error 52: Bad file name or number: while writing the web listing\n"},
      {"AX<Y.TXT NO HT", 64, "velmorix: error 64: Bad file name: X<Y.HTM\n"},
      {"ANOWHERE\\LIST.TXT NO HT", 76, "velmorix: error 76: Path not found: NOWHERE\\LIST.HTM\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    EXPECT_EQ(c.status, run.run(c.tail));
    EXPECT_EQ(c.error, run.errors.str());
  }
  // With NO the listing is not written, so the page may take its name.
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  EXPECT_EQ(0, run.run("AWEB.HTM NO HT"));
  EXPECT_TRUE(run.disk.exists("WEB.HTM"));
}

// The page is made beside the last run's and replaces it only when whole:
// a disk that fills before, at the first bytes or the last, leaves the last
// page as it was and nothing beside it.
TEST(WebListing, FullDiskKeepsTheLastPage) {
  std::string fileInfo = fileInfoOf(mixedBoard());
  MemoryRun whole;
  whole.putBoard(fileInfo, kMixedSortDta);
  ASSERT_EQ(0, whole.run("NO HT"));
  std::string full = whole.disk.content("ALLFILES.HTM");
  const std::string yesterday = "<p>yesterday's page</p>";
  for (size_t room : {size_t{100}, full.size() - 10}) {
    MemoryRun run;
    run.putBoard(fileInfo, kMixedSortDta);
    run.disk.writeFile("ALLFILES.HTM", yesterday);
    run.disk.setCapacity(fileInfo.size() + kMixedSortDta.size() + yesterday.size() + room);
    EXPECT_EQ(61, run.run("NO HT"));
    EXPECT_EQ(yesterday, run.disk.content("ALLFILES.HTM"));
    EXPECT_EQ((std::vector<std::string>{"ALLFILES.HTM", "FILEINFO.DAT", "SORT.DTA"}), run.disk.names(""));
    EXPECT_EQ("velmorix: error 61: Disk full: ALLFILES.HTM\n", run.errors.str());
  }
}

// A page of new files lists those uploaded on its first day or later as
// one table, newest first and those of one day in name order, each with its
// area; without any it says so and holds no table and no filter.
TEST(WebListing, NewFilesNewestFirstWithTheirArea) {
  std::vector<FileInfoValues> files = mixedBoard();
  // ZED.ZIP, ALPHA.TXT, MID.ARC, BETA.EXE, OMEGA.ZIP, LOWER.ZIP, GAMMA.ZIP
  const char* dates[] = {"06-01-90", "13-01-90", "06-01-90", "06-01-90", "06-03-90", "06-05-90", "06-02-90"};
  for (size_t i = 0; i < files.size(); ++i) files[i].date = dates[i];
  const struct {
    bool noAreas;
    Date firstDay;
    std::vector<std::string> names, areas;
  } cases[] = {
      // BETA.EXE before MID.ARC though the table lists area C before B.
      {false, Date{6, 1, 1990}, {"GAMMA.ZIP", "BETA.EXE", "MID.ARC", "ZED.ZIP"},
       {"<span class=\"letter\">A</span> FIRST", "<span class=\"letter\">B</span> SECOND",
        "<span class=\"letter\">C</span> THIRD", "<span class=\"letter\">B</span> SECOND"}},
      {true, Date{6, 2, 1990}, {"LOWER.ZIP", "OMEGA.ZIP", "GAMMA.ZIP"},
       {"<span class=\"letter\">a</span>", "<span class=\"letter\">Q</span>", "<span class=\"letter\">A</span> FIRST"}},
      {false, Date{6, 3, 1990}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.noAreas << " " << c.firstDay.day);
    PhaseRun phase;
    phase.disk.writeFile("FILEINFO.DAT", fileInfoOf(files));
    phase.disk.writeFile("SORT.DTA", kMixedSortDta);
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
    sortByName(phase.catalogue, phase.catalogue.catalogueCount);
    loadAreaTable(phase.services, phase.input, phase.title, phase.areas, phase.areaNotes);
    WebPage page{"NEW.HTM", "New Files", "Since 1990-06-01", dayNumber(c.firstDay), std::nullopt};
    writeWebListing(phase.services, phase.board(), PageLayout{.noAreas = c.noAreas}, page, Date{6, 2, 1990},
                    phase.output);
    phase.files.publish(phase.warnings);
    std::string html = phase.disk.content("NEW.HTM");
    EXPECT_EQ(c.names, column(html, 0, true));
    EXPECT_EQ(c.areas, column(html, 4, true));
    EXPECT_EQ(std::vector<std::string>(), sectionIds(html));
    EXPECT_NE(std::string::npos, html.find("<title>New Files</title>"));
    EXPECT_NE(std::string::npos, html.find("<p class=\"intro\">Since 1990-06-01</p>"));
    if (c.names.empty()) {
      EXPECT_NE(std::string::npos,
                html.find("<p class=\"empty\">No new files since <time datetime=\"1990-06-03\">1990-06-03</time>.</p>"));
      EXPECT_EQ(0u, countOf(html, "<table") + countOf(html, "<script>") + countOf(html, "id=\"filter\""));
    } else {
      EXPECT_EQ(1u, countOf(html, "<table class=\"files downloads with-area\">\n"
                                  "<caption>New files, newest first</caption>"));
      EXPECT_EQ(0u, countOf(html, "<nav"));
    }
    EXPECT_FALSE(phase.output.isOpen());
  }
}

// An upload date that names a real date shows as an ISO date, to people
// and in a <time> element to machines; any other shows as stored.
TEST(WebListing, DatesAsIsoDatesOrAsStored) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"05-30-90", "<time datetime=\"1990-05-30\">1990-05-30</time>"},
      {"01-01-00", "<time datetime=\"2000-01-01\">2000-01-01</time>"},
      {"12-31-79", "<time datetime=\"2079-12-31\">2079-12-31</time>"},
      {"02-29-92", "<time datetime=\"1992-02-29\">1992-02-29</time>"},
      {"02-29-90", "02-29-90"},
      {"13-01-90", "13-01-90"},
      {"05/30/90", "05/30/90"},
      {"<b>-1-90", "&lt;b&gt;-1-90"},
      {"        ", ""},
  };
  std::vector<FileInfoValues> files;
  for (const auto& c : cases) {
    files.push_back(fileIn('A', "F" + std::to_string(files.size()) + ".ZIP"));
    files.back().date = c.stored;
  }
  MemoryRun run;
  run.putBoard(fileInfoOf(files), kMixedSortDta);
  ASSERT_EQ(0, run.run("NO HT"));
  const std::vector<std::string> shown = column(run.disk.content("ALLFILES.HTM"), 2);
  ASSERT_EQ(std::size(cases), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(cases[i].shown, shown[i]) << cases[i].stored;
}

}  // namespace
}  // namespace velmorix
