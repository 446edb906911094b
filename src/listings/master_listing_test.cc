#include "listings/master_listing.h"

#include <gtest/gtest.h>

#include "catalogue/loader.h"
#include "listings/area_listing.h"
#include "support/fixture.h"
#include "support/harness.h"
#include "support/phase_run.h"

namespace velmorix {
namespace {

const std::string kRule(74, '-');
const std::string kSortDta = kExampleSortDta;

// `count` files of one area, named by the letter and a number.
std::vector<FileInfoValues> filesIn(char letter, int count) {
  std::vector<FileInfoValues> files;
  for (int i = 1; i <= count; ++i) files.push_back(fileIn(letter, std::string(1, letter) + std::to_string(1000 + i) + ".ZIP"));
  return files;
}

// The master listing a run leaves, after checking that the run ended well.
std::string listingOf(const std::vector<FileInfoValues>& files, const std::string& sortDta,
                      const std::string& tail) {
  MemoryRun run;
  run.putBoard(fileInfoOf(files), sortDta);
  EXPECT_EQ(0, run.run(tail)) << run.errors.str();
  return run.disk.content("ALLFILES.TXT");
}

// The positions of the form-feed lines, counted from 0.
std::vector<size_t> formFeeds(const std::vector<std::string>& lines) {
  std::vector<size_t> found;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "\f") found.push_back(i);
  return found;
}

TEST(MasterListing, ExampleBoardToTheByte) {
  const struct {
    std::string tail;
    std::string listing;
  } cases[] = {
      {"", barredLines({
               "|" + kRule + "|",
               "|                  Sample Board File Library AREA A on 06-02-1990|",
               "|FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1|",
               "|                # DOWNLOADED              DESCRIPTION #2|",
               "|" + kRule + "|",
               "||",
               "|ARCHIVE.ZIP     45678 05-30-90   Sample archive of text utilities        |",
               "|                  7              Second line of the description          |",
               "|PAINT.EXE      123456 04-11-90   A small drawing program                 |",
               "|                112                                                      |",
           })},
      {"UN", barredLines({
                 "|" + kRule + "|",
                 "|                  Sample Board File Library AREA A on 06-02-1990|",
                 "|FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1|",
                 "|  UPLOADED BY                             DESCRIPTION #2|",
                 "|" + kRule + "|",
                 "||",
                 "|ARCHIVE.ZIP     45678 05-30-90   Sample archive of text utilities        |",
                 "|  GUEST USER                     Second line of the description          |",
                 "|PAINT.EXE      123456 04-11-90   A small drawing program                 |",
                 "|  SYSOP                                                                  |",
             })},
      {"NH", barredLines({
                 "|ARCHIVE.ZIP     45678 05-30-90   Sample archive of text utilities        |",
                 "|                  7              Second line of the description          |",
                 "|PAINT.EXE      123456 04-11-90   A small drawing program                 |",
                 "|                112                                                      |",
             })},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.listing, listingOf(exampleBoardFiles(), kSortDta, c.tail)) << c.tail;
  }
}

// A page holds 29 entries under a header of six lines, 28 under the seven of
// the described header, 31 without headers; then a form-feed line follows.
TEST(MasterListing, PagesEndWithAFormFeedAfterTheirLastEntry) {
  const struct {
    std::string tail;
    int entriesPerPage;
    size_t linesBeforeFormFeed;
  } cases[] = {
      {"", 29, 64}, {"DES", 28, 63}, {"NA", 29, 64}, {"NA DES", 29, 64}, {"NH", 31, 62}, {"NA NH", 31, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    size_t headerLines = c.linesBeforeFormFeed - 2 * c.entriesPerPage;
    // A full page ends the file with its form feed and nothing after it.
    std::vector<std::string> lines = crlfLines(listingOf(filesIn('A', c.entriesPerPage), kSortDta, c.tail));
    EXPECT_EQ(std::vector<size_t>{c.linesBeforeFormFeed}, formFeeds(lines));
    EXPECT_EQ(c.linesBeforeFormFeed + 1, lines.size());
    if (headerLines > 0) {
      EXPECT_EQ(kRule, lines[0]);
      EXPECT_EQ("", lines[headerLines - 1]);
    }
    // One entry more starts the next page, under a header of its own.
    lines = crlfLines(listingOf(filesIn('A', c.entriesPerPage + 1), kSortDta, c.tail));
    EXPECT_EQ(std::vector<size_t>{c.linesBeforeFormFeed}, formFeeds(lines));
    ASSERT_EQ(c.linesBeforeFormFeed + 1 + headerLines + 2, lines.size());
    if (headerLines > 0) {
      EXPECT_EQ(kRule, lines[c.linesBeforeFormFeed + 1]);
    }
  }
}

// Rows: an invalid letter first, then A, an empty B, C; a file in Q, which
// no row names, never shows.
TEST(MasterListing, EachAreaStartsAPageWithOneFormFeedBeforeIt) {
  const std::string sortDta = "Title\r\n1 C:\\ONE\r\nA C:\\A\r\nB C:\\B\r\nC C:\\C\r\n";
  const struct {
    std::string tail;
    int filesInA;
    int filesInC;
    std::vector<size_t> formFeeds;
    size_t lines;
  } cases[] = {
      {"", 2, 1, {10}, 19},
      {"", 29, 1, {64}, 73},  // A's page is full: no second form feed for C
      {"DES", 2, 1, {11}, 21},
      {"NH", 30, 2, {62}, 65},  // the count runs on across the areas
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail + " " + std::to_string(c.filesInA));
    std::vector<FileInfoValues> files = filesIn('A', c.filesInA);
    for (const FileInfoValues& file : filesIn('C', c.filesInC)) files.push_back(file);
    files.push_back(fileIn('Q', "QUIET.ZIP"));
    std::string listing = listingOf(files, sortDta, c.tail);
    std::vector<std::string> lines = crlfLines(listing);
    EXPECT_EQ(c.formFeeds, formFeeds(lines));
    EXPECT_EQ(c.lines, lines.size());
    EXPECT_EQ(std::string::npos, listing.find("QUIET.ZIP"));
    if (c.tail != "NH") {
      EXPECT_EQ(kRule, lines[0]);
      EXPECT_EQ(kRule, lines[c.formFeeds[0] + 1]);
    }
  }
}

// The same board without NA lists only the files of A and C.
TEST(MasterListing, AllFilesModeListsEveryLetterInNameOrder) {
  const std::vector<FileInfoValues> files = {
      fileIn('A', "ZETA.ZIP"), fileIn('Q', "BETA.ZIP"), fileIn('1', "ALPHA.ZIP"), fileIn('C', "GAMMA.ZIP")};
  const std::string sortDta = "Sample Board File Library\r\nA C:\\A\r\nC C:\\C\r\n";
  const struct {
    std::string tail;
    std::vector<std::string> names;
  } cases[] = {
      {"NA", {"ALPHA.ZIP", "BETA.ZIP", "GAMMA.ZIP", "ZETA.ZIP"}},
      {"", {"ZETA.ZIP", "GAMMA.ZIP"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const std::string& line : crlfLines(listingOf(files, sortDta, c.tail)))
      if (line.size() == 73 && line[0] != ' ') names.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(c.names, names) << c.tail;
  }
  std::vector<std::string> lines = crlfLines(listingOf(files, sortDta, "NA"));
  EXPECT_EQ("                  ALL Sample Board File Library FILE AREAS on 06-02-1990", lines[1]);
  EXPECT_EQ(6u + 8u, lines.size());
}

const std::string kAreaAFile = barredLines({
    "|AFILE.ZIP         100 01-01-90   First                                   |",
    "|                  0                                                      |",
});

// Header lines are centred in 80 columns: the title as if 19 characters
// followed it, the description as it is. Where no blanks are left to centre
// it, the line fails with 5 and what was written before it stays.
TEST(MasterListing, HeaderLinesAreCentredOrFail) {
  auto sortDta = [](const std::string& title, const std::string& descriptionOfC) {
    return title + "\r\nA C:\\A UTILITIES\r\nC C:\\C " + descriptionOfC + "\r\n";
  };
  const std::string t59(59, 'T'), t60(60, 'T'), t61(61, 'T'), t62(62, 'T');
  const std::string d80(80, 'D'), d81(81, 'D');
  const std::string ruleLine = kRule + "\r\n";
  const std::string areaAPage = ruleLine + std::string(35, ' ') + "UTILITIES\r\n" + std::string(28, ' ') +
                                "Title AREA A on 06-02-1990\r\n" +
                                "FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1\r\n" +
                                "                # DOWNLOADED              DESCRIPTION #2\r\n" + ruleLine + "\r\n" +
                                kAreaAFile;
  const struct {
    std::string what;
    std::string sortDta;
    std::string tail;
    int status;
    std::string start;  // the whole listing when the run fails
  } cases[] = {
      {"title 59", sortDta(t59, ""), "", 0, ruleLine + " " + t59 + " AREA A on 06-02-1990\r\n"},
      {"title 60", sortDta(t60, ""), "", 0, ruleLine + t60 + " AREA A on 06-02-1990\r\n"},
      {"title 61", sortDta(t61, ""), "", 0, ruleLine + t61 + " AREA A on 06-02-1990\r\n"},
      {"title 61, all files", sortDta(t61, ""), "NA", 0, ruleLine + "ALL " + t61 + " FILE AREAS on 06-02-1990\r\n"},
      {"title 62", sortDta(t62, ""), "", 5, ruleLine},
      {"title 62, all files", sortDta(t62, ""), "NA", 5, ruleLine},
      {"title 62, described", sortDta(t62, ""), "DES", 5, ruleLine + std::string(35, ' ') + "UTILITIES\r\n"},
      {"title 62, no headers", sortDta(t62, ""), "NH", 0, kAreaAFile},
      {"description 80", sortDta("Title", d80), "DES", 0, areaAPage + "\f\r\n" + ruleLine + d80 + "\r\n"},
      {"description empty", sortDta("Title", ""), "DES", 0, areaAPage + "\f\r\n" + ruleLine + std::string(40, ' ') + "\r\n"},
      {"description 81", sortDta("Title", d81), "DES", 5, areaAPage + "\f\r\n" + ruleLine},
      {"description 81, all files", sortDta("Title", d81), "NA DES", 0, ruleLine + std::string(28, ' ') + "ALL Title"},
  };
  std::vector<FileInfoValues> files = {fileIn('A', "AFILE.ZIP"), fileIn('C', "CFILE.ZIP")};
  files[0].description1 = "First";
  files[0].size = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run;
    run.putBoard(fileInfoOf(files), c.sortDta);
    EXPECT_EQ(c.status, run.run(c.tail));
    std::string listing = run.disk.content("ALLFILES.TXT");
    if (c.status == 0) {
      EXPECT_EQ(c.start, listing.substr(0, c.start.size()));
    } else {
      EXPECT_EQ(c.start, listing);
      std::string what = c.what.find("title") == 0 ? "the title (SORT.DTA line 1) is 62 characters, over 61"
                                                   : "the description of area C (SORT.DTA line 3) is 81 characters, over 80";
      EXPECT_EQ("velmorix: error 5: Illegal function call: " + what + "\n", run.errors.str());
    }
  }
}

// NO keeps the master listing of an earlier run as it was, also with BU.
TEST(MasterListing, NoListingLeavesTheOldListing) {
  for (const char* tail : {"NO", "NO BU"}) {
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kSortDta);
    run.disk.writeFile("ALLFILES.TXT", "earlier listing");
    EXPECT_EQ(0, run.run(tail));
    EXPECT_EQ("earlier listing", run.disk.content("ALLFILES.TXT")) << tail;
    EXPECT_EQ(std::string(tail) == "NO BU", run.disk.exists("FILEA.BBS")) << tail;
  }
}

// Each listing phase clears the screen for every area it lists and shows its
// line on row 15, leaving the cursor at the start of row 16.
TEST(ListingPhases, ProgressLineStandsAloneOnRow15) {
  const struct {
    std::string name;
    std::string listingName;
    PageLayout layout;
    bool areaListings;
    std::string row15;
  } cases[] = {
      {"master", "ALLFILES.TXT", {}, false, std::string(19, ' ') + "GENERATING FILE AREA A IN ALLFILES.TXT"},
      {"master as NEW.LST", "NEW.LST", {}, false, std::string(19, ' ') + "GENERATING FILE AREA A IN NEW.LST"},
      {"master without areas", "ALLFILES.TXT", {.noAreas = true}, false,
       std::string(19, ' ') + "GENERATING ALLFILES.TXT FOR ALL FILES "},
      {"area listings", "ALLFILES.TXT", {}, true, std::string(27, ' ') + "GENERATING FILEA.BBS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhaseRun phase;
    phase.disk.writeFile("FILEINFO.DAT", numberedFileInfo(2));
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
    phase.areas.row(1).letter = 'A';
    phase.areas.areaCount = 1;
    if (c.areaListings)
      writeAreaListings(phase.services, phase.board(), phase.output);
    else
      writeMasterListing(phase.services, phase.clock, phase.board(), c.layout, c.listingName, phase.output);
    for (int row = 1; row <= 25; ++row) {
      std::string expected = row == 15 ? c.row15 : "";
      expected.resize(80, ' ');
      EXPECT_EQ(expected, phase.row(row)) << "row " << row;
    }
    EXPECT_EQ(16, phase.console.screen.cursorRow());
    EXPECT_EQ(1, phase.console.screen.cursorColumn());
  }
}

// A clock that tells the next day each time it is read.
class DayByDayClock : public Clock {
 public:
  Date today() override { return Date{6, ++day_, 1990}; }

 private:
  int day_ = 0;
};

// The clock is read once for each header, and each header shows the day it
// told, also between pages of one area whose headers are otherwise the same.
TEST(ListingPhases, EachHeaderShowsTheDateReadForIt) {
  PhaseRun phase;
  std::vector<FileInfoValues> files = filesIn('A', 60);
  files.push_back(fileIn('B', "B1.ZIP"));
  phase.disk.writeFile("FILEINFO.DAT", fileInfoOf(files));
  loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
  phase.title.text = "Title";
  phase.title.length = 5;
  phase.areas.row(1).letter = 'A';
  phase.areas.row(2).letter = 'B';
  phase.areas.areaCount = 2;
  DayByDayClock clock;
  writeMasterListing(phase.services, clock, phase.board(), {}, "ALLFILES.TXT", phase.output);
  closeTextFile(phase.output);
  std::vector<std::string> titles;
  for (const std::string& line : crlfLines(phase.disk.content("ALLFILES.TXT")))
    if (line.find(" AREA ") != std::string::npos) titles.push_back(line);
  const std::string indent(28, ' ');
  EXPECT_EQ((std::vector<std::string>{indent + "Title AREA A on 06-01-1990", indent + "Title AREA A on 06-02-1990",
                                      indent + "Title AREA A on 06-03-1990", indent + "Title AREA B on 06-04-1990"}),
            titles);
  EXPECT_EQ(5, clock.today().day);
}

// Screens of one run, in order: one per valid row of each phase, none for
// the row without a letter, also for an area with no files.
TEST(ListingPhases, OneScreenPerListedArea) {
  MemoryRun run;
  run.putBoard(fileInfoOf(filesIn('A', 1)), "Title\r\n1 C:\\ONE\r\nA C:\\A\r\n\r\nB C:\\B\r\n");
  EXPECT_EQ(0, run.run("BU ALIST.TXT"));
  const std::string log = run.display.log();
  const std::string listed =
      "                        READING SORT.DTA FILE\n"
      "                   GENERATING FILE AREA A IN LIST.TXT\n"
      "                   GENERATING FILE AREA B IN LIST.TXT\n"
      "                           GENERATING FILEA.BBS\n"
      "                           GENERATING FILEB.BBS\n"
      "                      THANK YOU FOR USING VELMORIX\n";
  EXPECT_EQ(log.size() - listed.size(), log.find(listed)) << log;
}

// A full disk ends the run with 61; the file keeps the bytes that fitted,
// also when it fails after a part of it was already written out. What the
// close of a listing writes out is reported at the step of that listing,
// whatever phase would come next.
TEST(ListingPhases, FullDiskKeepsWhatFitted) {
  const struct {
    std::string tail;
    int files;
    std::string name;
    size_t room;
    std::string address;
  } cases[] = {
      {"", 2, "ALLFILES.TXT", 100, "0007:0000"},    // at the close
      {"BU", 2, "ALLFILES.TXT", 100, "0007:0000"},  // the same with area listings to follow
      {"", 600, "ALLFILES.TXT", 40000, "0007:0001"},  // a full buffer written out in area row 1
      {"", 600, "ALLFILES.TXT", 70000, "0007:0000"},
      {"NA", 2, "ALLFILES.TXT", 100, "0007:0000"},
      {"NO BU", 2, "FILEA.BBS", 50, "0008:0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.room));
    std::string fileInfo = fileInfoOf(filesIn('A', c.files));
    MemoryRun whole;
    whole.putBoard(fileInfo, kSortDta);
    EXPECT_EQ(0, whole.run(c.tail));
    std::string full = whole.disk.content(c.name);
    ASSERT_GT(full.size(), c.room);

    MemoryRun run;
    run.putBoard(fileInfo, kSortDta);
    run.disk.setCapacity(fileInfo.size() + kSortDta.size() + c.room);
    EXPECT_EQ(61, run.run(c.tail));
    EXPECT_EQ(full.substr(0, c.room), run.disk.content(c.name));
    EXPECT_EQ("velmorix: error 61: Disk full: " + c.name + "\n", run.errors.str());
    EXPECT_EQ(std::string::npos, run.display.log().find("THANK YOU"));
    EXPECT_NE(std::string::npos, run.display.log().find("Disk full in module ZOTRAVE1 at address " + c.address + "\n"))
        << run.display.log();
  }
}

}  // namespace
}  // namespace velmorix
