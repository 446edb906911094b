/*
 * Runs the whole program over boards held in memory and compares the text it leaves in HEALTH.TXT.
 * A test builds FILEINFO.DAT and SORT.DTA as byte strings, puts them on the run's disk, passes a
 * command line to run, and then reads back the exit code, the files and the display log. Two
 * builders supply a board with faults planted at known record and line numbers, shared by the full
 * report test and the full disk test. The remaining tests use narrower boards, or check that the
 * report is complete before a listing or the check fails.
 */
#include "listings/health_report.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// The default of 1000 keeps the size kinds quiet: it is above 0 and is listed exactly, so only a
// test that passes its own size gets a size finding.
FileInfoValues file(char letter, const std::string& name, double size = 1000) {
  FileInfoValues values = fileIn(letter, name);
  values.size = size;
  return values;
}

// A catalogue with a fault of every kind a record can have, one or two to a
// record; the last record is cut short by the end of the file.
std::string faultyCatalogue() {
  // Position decides the record number, so inserting an entry shifts the expected numbers below
  // and the indices used after the list. The three TWICE.ZIP records show the search order: record
  // 7 finds record 6 in its own area A, while record 8 finds no earlier holder in B and is
  // reported against the first holder, record 6 in area A.
  std::vector<FileInfoValues> files = {
      file('A', "GOOD.ZIP"),           // 1: nothing wrong
      file('a', "LOWER.ZIP"),          // 2
      file(' ', "BLANK.ZIP"),          // 3
      file('1', "DIGIT.ZIP"),          // 4
      file('Q', "ORPHAN.ZIP"),         // 5
      file('A', "TWICE.ZIP"),          // 6
      file('A', "twice.zip"),          // 7: the same name to DOS, in the same area
      file('B', "TWICE.ZIP"),          // 8: and in another
      file('A', "LONGFILENAME"),       // 9
      file('A', "BAD+NAME.ZIP"),       // 10
      file('A', "BEL\a.ZIP"),          // 11
      file('B', "A.ZIPXYZ1234"),       // 12: counted, a stale tail behind the name
      file('B', "MY.FILE.NAME"),       // 13: plain, cut after the first extension
      file('B', "BADDATE.ZIP"),        // 14
      file('B', "WRAPPED.ZIP"),        // 15
      file('B', "EMPTY.ZIP", 0),       // 16
      file('B', "BIG.ZIP", 2419811),   // 17
      file('B', "EXACT.ZIP", 131072),  // 18: large, but listed exactly
      file('B', "MINUS.ZIP", -4096),   // 19: listed as 4096
      file('B', "CUT.ZIP"),            // 20: 100 bytes of it, no letter and no size
  };
  // Indices count from 0 and records from 1, so index 11 is record 12. Its 12 characters keep the
  // 5 of A.ZIP, and the other 7 are the dropped bytes in the report. Indices 13 and 14 below are
  // likewise records 14 and 15.
  files[11].counted = true;
  files[13].date = "13-45-99";
  files[14].downloads = -1;
  std::vector<std::string> records;
  for (const FileInfoValues& values : files) records.push_back(fileInfoRecord(values));
  // Cutting after encoding shortens only the last record, which has to stay last for this to look
  // like a file that ends early. What lies past byte 100 reads as zero, so this one record gives
  // three findings: area letter code 0, size 0 and the partial record itself.
  records.back().resize(100);
  return fileInfoFile(records);
}

// An area file with a fault on every line.
std::string faultyAreaFile() {
  const std::string lines[] = {
      std::string(62, 'T'),                  // 1: a title one too long
      "A AREAS\\A  Utilities",               // 2
      "b areas/b/  Lower-case letter",       // 3
      "C AREAS\\B  Same directory as B",     // 4
      "A AREAS\\A2 Second A",                // 5
      "D",                                   // 6
      "E AREAS\\E " + std::string(81, 'x'),  // 7
      "F " + std::string(110, 'P'),          // 8
      "",                                    // 9
      "#comment",                            // 10
      "G AREAS\\G Games\nH AREAS\\H More",     // 11: a bare LF joins what an editor shows as two lines
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The whole report is compared, so order, counts and spacing all matter. Kinds without a finding
// get neither a summary line nor a section: areas near capacity and reader controls are missing
// here, and the other 19 kinds add up to 29 findings.
TEST(HealthReport, EveryKindOfFindingLineByLine) {
  MemoryRun run;
  run.putBoard(faultyCatalogue(), faultyAreaFile());
  EXPECT_EQ(0, run.run("HE NO"));
  std::vector<std::string> expected = {
      "Board health of FILEINFO.DAT and SORT.DTA",
      "",
      "Records: 20",
      "Areas: 10",
      "Findings: 29",
      "  Records in no area listing: 5",
      "  Names held twice in one area: 1",
      "  Names held in more than one area: 1",
      "  Names no DOS directory can hold: 3",
      "  Names the loader had to clean: 2",
      "  Upload dates that are no date: 1",
      "  Download counts below 0: 1",
      "  Sizes of 0: 2",
      "  Sizes stored below 0: 1",
      "  Sizes listed only approximately: 1",
      "  Partial last record: 1",
      "  SORT.DTA letters used twice: 1",
      "  SORT.DTA letters lower case, blank or no letter: 3",
      "  SORT.DTA areas without a directory: 1",
      "  SORT.DTA areas on one directory: 1",
      "  SORT.DTA title longer than 61: 1",
      "  SORT.DTA descriptions longer than 80: 1",
      "  SORT.DTA directories longer than 109: 1",
      "  SORT.DTA lines joined by a bare line feed: 1",
      "",
      "Records in no area listing (5)",
      "  record    2  LOWER.ZIP      area letter a in lower case",
      "  record    3  BLANK.ZIP      area letter blank",
      "  record    4  DIGIT.ZIP      area letter 1 is no letter",
      "  record    5  ORPHAN.ZIP     area Q, which no line of SORT.DTA names",
      "  record   20  CUT.ZIP        area letter code 0 is no letter",
      "",
      "Names held twice in one area (1)",
      "  record    7  twice.zip      area A, as record 6",
      "",
      "Names held in more than one area (1)",
      "  record    8  TWICE.ZIP      area B, as record 6 in area A",
      "",
      "Names no DOS directory can hold (3)",
      "  record    9  LONGFILENAME   not 8.3: 12 characters and no dot",
      "  record   10  BAD+NAME.ZIP   holds +, which DOS names forbid",
      "  record   11  BEL?.ZIP       holds code 7, which DOS names forbid",
      "",
      "Names the loader had to clean (2)",
      "  record   12  A.ZIP          counted form, 7 bytes after the name dropped",
      "  record   13  MY.FIL         plain form, 6 bytes after the name dropped",
      "",
      "Upload dates that are no date (1)",
      "  record   14  BADDATE.ZIP    upload date \"13-45-99\" is no date",
      "",
      "Download counts below 0 (1)",
      "  record   15  WRAPPED.ZIP    download count -1: the counter wrapped",
      "",
      "Sizes of 0 (2)",
      "  record   16  EMPTY.ZIP      size 0",
      "  record   20  CUT.ZIP        size 0",
      "",
      "Sizes stored below 0 (1)",
      "  record   19  MINUS.ZIP      stored as -4096, listed as 4096",
      "",
      "Sizes listed only approximately (1)",
      "  record   17  BIG.ZIP        listed as 2419776, stored as 2419811",
      "",
      "Partial last record (1)",
      "  record   20  CUT.ZIP        cut short: the file holds 100 of its 162 bytes",
      "",
      "SORT.DTA letters used twice (1)",
      "  line  5  letter A, as on line 2",
      "",
      "SORT.DTA letters lower case, blank or no letter (3)",
      "  line  3  letter b in lower case, read as B",
      "  line  9  no letter: the line is blank; FC checks no area from here",
      "  line 10  letter # is no letter A to Z",
      "",
      "SORT.DTA areas without a directory (1)",
      "  line  6  area D has no directory (FC lists the current one)",
      "",
      "SORT.DTA areas on one directory (1)",
      "  line  4  area C, on the directory of line 3 (area B)",
      "",
      "SORT.DTA title longer than 61 (1)",
      "  line  1  title of 62 characters: headers take 61 (error 5 unless NH)",
      "",
      "SORT.DTA descriptions longer than 80 (1)",
      "  line  7  area E: description of 81 characters; DES takes 80 (error 5)",
      "",
      "SORT.DTA directories longer than 109 (1)",
      "  line  8  area F: directory of 110 characters; FC takes 109 (error 5)",
      "",
      "SORT.DTA lines joined by a bare line feed (1)",
      "  line 11  a line feed without a CR joins the lines after it to this one",
  };
  std::vector<std::string> lines = crlfLines(run.disk.content("HEALTH.TXT"));
  EXPECT_EQ(expected, lines);
  // The 79-column limit is checked apart from the text, so that someone who updates the expected
  // lines cannot widen the report unnoticed.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  // The 24 blanks come from the cursor being moved to column 25 before the message. The two
  // messages stand next to each other, which pins the report to the step right after SORT.DTA is
  // read.
  EXPECT_NE(std::string::npos, run.display.log().find(std::string(24, ' ') + "READING SORT.DTA FILE\n" +
                                                      std::string(24, ' ') + "WRITING HEALTH.TXT\n"))
      << run.display.log();
}

TEST(HealthReport, CleanBoardHasNoFindings) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  EXPECT_EQ(0, run.run("HEALTH"));
  // With no findings the report ends after the two counts: "no findings" takes the place of the
  // "Findings:" line, and no section follows.
  EXPECT_EQ(
      barredLines({"|Board health of FILEINFO.DAT and SORT.DTA|", "||", "|Records: 2|", "|Areas: 1|", "|no findings|"}),
      run.disk.content("HEALTH.TXT"));
  // This run leaves out NO, and the report must not keep the listings from being written.
  EXPECT_NE("", run.disk.content("ALLFILES.TXT"));
}

// A SORT.DTA saved with LF line ends is one long title and no area, and
// the report says why.
TEST(HealthReport, LineFeedLineEndsAreNamed) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), "Sample Board File Library\nA C:\\BBS\\UTIL Utilities\n");
  EXPECT_EQ(0, run.run("HE NO"));
  // No area is read, so both records of area A count as unlisted, which with the joined title
  // makes 3 findings. The swallowed text comes to about 50 characters, under the limit of 61, so
  // no long-title finding joins them.
  EXPECT_EQ((std::vector<std::string>{
                "Board health of FILEINFO.DAT and SORT.DTA", "", "Records: 2", "Areas: 0", "Findings: 3",
                "  Records in no area listing: 2", "  SORT.DTA lines joined by a bare line feed: 1", "",
                "Records in no area listing (2)",
                "  record    1  PAINT.EXE      area A, which no line of SORT.DTA names",
                "  record    2  ARCHIVE.ZIP    area A, which no line of SORT.DTA names", "",
                "SORT.DTA lines joined by a bare line feed (1)",
                "  line  1  a line feed without a CR joins the lines after it to this one"}),
            crlfLines(run.disk.content("HEALTH.TXT")));
}

// The report stands before any listing is written, so a listing that then
// fails leaves it there, saying why.
TEST(HealthReport, WrittenBeforeAListingFails) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), std::string(62, 'T') + "\r\nA C:\\BBS\\UTIL Utilities\r\n");
  // Without NH the headers need the title, and 62 characters are one more than they take, hence
  // error 5.
  EXPECT_EQ(kIllegalFunctionCall, run.run("HE"));
  // The text can be read back after the failed run because writeHealthReport closes the file
  // before it returns.
  std::string report = run.disk.content("HEALTH.TXT");
  EXPECT_NE(std::string::npos, report.find("  line  1  title of 62 characters")) << report;
  EXPECT_NE(std::string::npos, run.errors.str().find("velmorix: error 5:"));
}

// The bytes a reader takes as commands are named for each record whose
// descriptions hold them, and the listings keep them as they stand.
TEST(HealthReport, DescriptionsHoldingReaderControls) {
  // A finding names the bytes in the order of kReaderControls, not in the order they occur, and
  // when both descriptions hold some it does not say which holds what. CLEAN.ZIP gives its length
  // of 6 outright, since a plain literal would end at the NUL and lose the CR behind it.
  struct Case {
    const char* name;
    std::string line1, line2;
  } cases[] = {
      {"CR.ZIP", "two\rlines", ""},
      {"LF.ZIP", "", "next\nline"},
      {"BOTH.ZIP", "page\f", "end\x1a"},
      {"ALL.ZIP", "\r\n\f\x1a", ""},
      // Past a NUL the text ends; other control bytes are no finding.
      {"CLEAN.ZIP", std::string("text\0\r", 6), "tab\tand escape\x1b"},
  };
  std::vector<FileInfoValues> files;
  for (const Case& c : cases) {
    files.push_back(file('A', c.name));
    files.back().description1 = c.line1;
    files.back().description2 = c.line2;
  }
  MemoryRun run;
  run.putBoard(fileInfoOf(files), kExampleSortDta);
  EXPECT_EQ(0, run.run("HE"));
  EXPECT_EQ((std::vector<std::string>{
                "Board health of FILEINFO.DAT and SORT.DTA", "", "Records: 5", "Areas: 1", "Findings: 4",
                "  Descriptions holding CR, LF, form feed or Ctrl-Z: 4", "",
                "Descriptions holding CR, LF, form feed or Ctrl-Z (4)",
                "  record    1  CR.ZIP         description 1 holds CR",
                "  record    2  LF.ZIP         description 2 holds LF",
                "  record    3  BOTH.ZIP       descriptions hold form feed and Ctrl-Z",
                "  record    4  ALL.ZIP        description 1 holds CR, LF, form feed and Ctrl-Z"}),
            crlfLines(run.disk.content("HEALTH.TXT")));
  // Only the report words these bytes; the listing must still carry them unchanged.
  std::string listing = run.disk.content("ALLFILES.TXT");
  for (const char* held : {"two\rlines", "next\nline", "page\f", "end\x1a", "\r\n\f\x1a"})
    EXPECT_NE(std::string::npos, listing.find(held)) << held;
}

// An area the check reaches whose catalogue names and directory files
// together come within a tenth of the check's 3000 is named, counted as the
// check counts: each DOS name of a file once. A directory that cannot be
// read fails no run here; the area is counted by its catalogue alone.
TEST(HealthReport, AreasNearTheCheckCapacity) {
  // The names are numbered so that no two records share one, and even CAT2700.ZIP fits 8.3.
  auto catalogue = [](int count) {
    std::vector<NamedFile> files;
    for (int i = 1; i <= count; ++i) files.push_back({"CAT" + std::to_string(i) + ".ZIP", 'A'});
    return namedFileInfo(files);
  };
  // The threshold is 3000 less a tenth, 2700: 10 + 2690 reaches it and 10 + 2689 does not. Where
  // the directory gives no files, the 2700 catalogue names must reach it alone. In the last case
  // the sum is again 2700, but the letter 1 on the line before stops the check, so area A is not
  // counted.
  struct Case {
    const char* what;
    int catalogueNames;
    int directoryFiles;  // in AREA, besides names the check does not count
    std::string areaLines;
    std::vector<std::string> found;
  } cases[] = {
      {"at a tenth below", 10, 2690, "A AREA\r\n",
       {"  SORT.DTA areas near the 3000 names FC takes: 1", "SORT.DTA areas near the 3000 names FC takes (1)",
        "  line  2  area A: 10 catalogue and 2690 directory names, 2700 of 3000"}},
      {"one below", 10, 2689, "A AREA\r\n", {}},
      {"a directory that cannot be read", 2700, 0, "A LOCKED\r\n",
       {"  SORT.DTA areas near the 3000 names FC takes: 1", "SORT.DTA areas near the 3000 names FC takes (1)",
        "  line  2  area A: 2700 catalogue names of 3000; directory not read (error 70)"}},
      {"a drive no variable maps", 2700, 0, "A Q:\\AREA\r\n",
       {"  SORT.DTA areas near the 3000 names FC takes: 1", "SORT.DTA areas near the 3000 names FC takes (1)",
        "  line  2  area A: 2700 catalogue names of 3000; directory not read (error 76)"}},
      {"a directory on the way that cannot be searched", 2700, 0, "A HIDDEN\\AREA\r\n",
       {"  SORT.DTA areas near the 3000 names FC takes: 1", "SORT.DTA areas near the 3000 names FC takes (1)",
        "  line  2  area A: 2700 catalogue names of 3000; directory not read (error 70)"}},
      {"no directory", 2700, 0, "A NOWHERE\r\n",
       {"  SORT.DTA areas near the 3000 names FC takes: 1", "SORT.DTA areas near the 3000 names FC takes (1)",
        "  line  2  area A: 2700 catalogue names of 3000, no directory found"}},
      {"after a line that ends the check", 10, 2690, "1 ONE\r\nA AREA\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run for each case keeps the files of one from adding to the count of the next.
    MemoryRun run;
    run.putBoard(catalogue(c.catalogueNames), "Board\r\n" + c.areaLines);
    run.disk.makeDirectory("LOCKED");
    run.disk.setUnreadable("LOCKED");
    run.disk.makeDirectory("HIDDEN/AREA");
    run.disk.setUnsearchable("HIDDEN");
    for (int i = 1; i <= c.directoryFiles; ++i) run.disk.writeFile("AREA/FILE" + std::to_string(i) + ".ZIP", "");
    // Not counted: a second spelling of a name, a subdirectory, a name DOS
    // cannot reach.
    run.disk.writeFile("AREA/file1.zip", "");
    // If any of these three extras were counted, the "one below" case would come to 2700 and
    // report a finding.
    run.disk.makeDirectory("AREA/SUB");
    run.disk.writeFile("AREA/Long name.zip", "");
    EXPECT_EQ(0, run.run("HE NO"));
    std::vector<std::string> found;
    for (const std::string& line : crlfLines(run.disk.content("HEALTH.TXT"))) {
      EXPECT_LE(line.size(), 79u) << line;
      // Only lines with the capacity in them are compared, which leaves out other findings such as
      // the bad letter in the last case.
      if (line.find("3000") != std::string::npos) found.push_back(line);
    }
    EXPECT_EQ(c.found, found);
  }
}

// The report stands before the check, which then fails with error 9 where
// the report said it would.
TEST(HealthReport, NamesTheAreaTheCheckThenFailsOn) {
  MemoryRun run;
  run.putBoard(namedFileInfo({{"KEPT.ZIP", 'A'}}), "Board\r\nA AREA\r\n");
  for (int i = 1; i <= 3000; ++i) run.disk.writeFile("AREA/FILE" + std::to_string(i) + ".ZIP", "");
  // One catalogue name and 3000 files make 3001, one more than the check takes.
  EXPECT_EQ(kSubscriptOutOfRange, run.run("HE NO FC"));
  EXPECT_NE(std::string::npos, run.disk.content("HEALTH.TXT")
                                   .find("  line  2  area A: 1 catalogue and 3000 directory names, 3001 of 3000\r\n"))
      << run.disk.content("HEALTH.TXT");
}

TEST(HealthReport, FullDiskFailsWithSixtyOne) {
  MemoryRun run;
  run.putBoard(faultyCatalogue(), faultyAreaFile());
  // This leaves 100 bytes for the report. The faulty board is needed to overrun them: a report
  // without findings takes only about 80 bytes and would fit.
  run.disk.setCapacity(run.disk.content("FILEINFO.DAT").size() + run.disk.content("SORT.DTA").size() + 100);
  EXPECT_EQ(kDiskFull, run.run("HE NO"));
  // The detail after the colon is 0 because findRecordFaults sets the location back once its loop
  // is done; otherwise the address would still carry the last catalogue entry.
  EXPECT_NE(std::string::npos, run.display.log().find("Disk full in module ZOTRAVE1 at address 000D:0000"))
      << run.display.log();
}

}  // namespace
}  // namespace velmorix
