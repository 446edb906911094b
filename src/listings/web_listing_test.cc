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
  std::regex cell("<td class=\"" + cellClass + "\">([^<]*)</td>");
  for (std::sregex_iterator it(page.begin(), page.end(), cell), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// One column of the file rows, counted from 0, in page order.
std::vector<std::string> column(const std::string& page, int number) {
  std::vector<std::string> found;
  std::regex row("<tr class=\"file\"><td>(.*)</td><td>(.*)</td><td>(.*)</td><td>(.*)</td><td>(.*)</td></tr>");
  for (std::sregex_iterator it(page.begin(), page.end(), row), end; it != end; ++it) found.push_back((*it)[number + 1]);
  return found;
}

size_t countOf(const std::string& page, const std::string& text) {
  size_t count = 0;
  for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) ++count;
  return count;
}

std::vector<std::string> sectionIds(const std::string& page) {
  std::vector<std::string> found;
  std::regex section("<section id=\"([^\"]*)\">");
  for (std::sregex_iterator it(page.begin(), page.end(), section), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// The names of a master listing written with NH, in listing order: the
// first 13 columns of every entry's first line.
std::vector<std::string> listedNames(const std::string& listing) {
  std::vector<std::string> names;
  std::vector<std::string> lines = crlfLines(listing);
  for (size_t i = 0; i < lines.size(); i += 2) {
    std::string name = lines[i].substr(0, 13);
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
    FileInfoValues file = fileIn(letters[i], names[i]);
    file.uploader = std::string("UPLOADER ") + names[i];
    file.downloads = static_cast<int16_t>(10 * i);
    files.push_back(file);
  }
  return files;
}

const std::string kMixedSortDta = "Mixed Board\r\nA C:\\A First\r\nC C:\\C Third\r\nB C:\\B Second\r\nD C:\\D Empty\r\n";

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
    EXPECT_EQ(all ? 1u : 3u, countOf(page, uploader ? "<table class=\"files uploaders\">" : "<table class=\"files downloads\">"));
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
  EXPECT_NE(std::string::npos, page.find("<section id=\"area-D\">\n<h2><span class=\"letter\">D</span> EMPTY</h2>\n"
                                         "<p class=\"empty\">No files.</p>\n</section>\n"));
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
  EXPECT_EQ(first.disk.content("ALLFILES.HTM"), second.disk.content("ALLFILES.HTM"));
  EXPECT_NE(std::string::npos,
            first.disk.content("ALLFILES.HTM").find("<time datetime=\"1990-06-02\">1990-06-02</time>"));
  EXPECT_NE(std::string::npos, first.display.log().find("GENERATING ALLFILES.HTM"));
}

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

TEST(WebListing, FullDiskKeepsWhatFitted) {
  std::string fileInfo = fileInfoOf(mixedBoard());
  MemoryRun whole;
  whole.putBoard(fileInfo, kMixedSortDta);
  ASSERT_EQ(0, whole.run("NO HT"));
  std::string full = whole.disk.content("ALLFILES.HTM");
  for (size_t room : {size_t{100}, full.size() - 10}) {
    MemoryRun run;
    run.putBoard(fileInfo, kMixedSortDta);
    run.disk.setCapacity(fileInfo.size() + kMixedSortDta.size() + room);
    EXPECT_EQ(61, run.run("NO HT"));
    EXPECT_EQ(full.substr(0, room), run.disk.content("ALLFILES.HTM"));
    EXPECT_EQ("velmorix: error 61: Disk full: ALLFILES.HTM\n", run.errors.str());
  }
}

// A page of recent files lists those uploaded on its first day or later,
// and leaves out the areas without one.
TEST(WebListing, FirstDayListsOnlyLaterUploads) {
  std::vector<FileInfoValues> files = mixedBoard();
  const char* dates[] = {"06-01-90", "05-31-90", "12-31-89", "13-01-90", "06-03-90", "06-05-90", "06-02-90"};
  for (size_t i = 0; i < files.size(); ++i) files[i].date = dates[i];
  for (bool noAreas : {false, true}) {
    SCOPED_TRACE(noAreas);
    PhaseRun phase;
    phase.disk.writeFile("FILEINFO.DAT", fileInfoOf(files));
    phase.disk.writeFile("SORT.DTA", kMixedSortDta);
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
    sortByName(phase.catalogue, phase.catalogue.catalogueCount);
    loadAreaTable(phase.services, phase.input, phase.title, phase.areas, phase.areaNotes);
    WebPage page{"NEW.HTM", "New Files", "Since 06-01-1990", dayNumber(Date{6, 1, 1990}), std::nullopt};
    writeWebListing(phase.services, phase.board(), PageLayout{.noAreas = noAreas}, page, Date{6, 2, 1990},
                    phase.output);
    std::string html = phase.disk.content("NEW.HTM");
    if (noAreas) {
      EXPECT_EQ((std::vector<std::string>{"GAMMA.ZIP", "LOWER.ZIP", "OMEGA.ZIP", "ZED.ZIP"}), column(html, 0));
      EXPECT_EQ(std::vector<std::string>{"all"}, sectionIds(html));
    } else {
      EXPECT_EQ((std::vector<std::string>{"GAMMA.ZIP", "ZED.ZIP"}), column(html, 0));
      EXPECT_EQ((std::vector<std::string>{"area-A", "area-B"}), sectionIds(html));
    }
    EXPECT_NE(std::string::npos, html.find("<title>New Files</title>"));
    EXPECT_NE(std::string::npos, html.find("<p class=\"intro\">Since 06-01-1990</p>"));
    EXPECT_FALSE(phase.output.isOpen());
  }
}

}  // namespace
}  // namespace velmorix
