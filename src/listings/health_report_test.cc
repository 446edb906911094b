/*
 * Runs the program on a small board and compares the report it leaves in HEALTH.TXT, line for line
 * or by its telling parts. A case puts a FILEINFO.DAT and a SORT.DTA in place, runs a command
 * tail, then reads the disk, the display log or the error text. The first and last cases share one
 * faulty board, whose record and line positions are the numbers the report must quote, so an entry
 * put in the middle shifts the numbers after it.
 */
#include "listings/health_report.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// The default size of 1000 raises no finding, so a record that gives none shows only the faults in
// its other fields.
FileInfoValues file(char letter, const std::string& name, double size = 1000) {
  FileInfoValues values = fileIn(letter, name);
  values.size = size;
  return values;
}

// A catalogue with a fault of every kind a record can have, one or two to a
// record; the last record is cut short by the end of the file.
std::string faultyCatalogue() {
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
      file('B', "CUT.ZIP"),            // 19: 100 bytes of it, no letter and no size
  };
  // Indexes count from 0 and the report's records from 1, so index 11 is record 12. Read as
  // counted, its name ends after the 5 characters of A.ZIP, and the other 7 of the 12 are reported
  // as dropped.
  files[11].counted = true;
  files[13].date = "13-45-99";
  files[14].downloads = -1;
  std::vector<std::string> records;
  for (const FileInfoValues& values : files) records.push_back(fileInfoRecord(values));
  // Shortened only once it is formed, and only the last one. The letter and size that were cut off
  // read as zero, so this one record is found under three headings: no area, size 0 and partial.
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

TEST(HealthReport, EveryKindOfFindingLineByLine) {
  MemoryRun run;
  run.putBoard(faultyCatalogue(), faultyAreaFile());
  // Findings do not change the exit code. NO leaves out the listing, whose header would otherwise
  // fail on the 62-character title.
  EXPECT_EQ(0, run.run("HE NO"));
  // The counts come first, then a section for each kind in the same order. The total is 18
  // findings about records and 10 about SORT.DTA, so 28; it counts findings, not faulty records,
  // as record 19 adds three.
  std::vector<std::string> expected = {
      "Board health of FILEINFO.DAT and SORT.DTA",
      "",
      "Records: 19",
      "Areas: 10",
      "Findings: 28",
      "  Records in no area listing: 5",
      "  Names held twice in one area: 1",
      "  Names held in more than one area: 1",
      "  Names no DOS directory can hold: 3",
      "  Names the loader had to clean: 2",
      "  Upload dates that are no date: 1",
      "  Download counts below 0: 1",
      "  Sizes of 0: 2",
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
      "  record   19  CUT.ZIP        area letter code 0 is no letter",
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
      "  record   19  CUT.ZIP        size 0",
      "",
      "Sizes listed only approximately (1)",
      "  record   17  BIG.ZIP        listed as 2419776, stored as 2419811",
      "",
      "Partial last record (1)",
      "  record   19  CUT.ZIP        cut short: the file holds 100 of its 162 bytes",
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
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  // Both lines are looked for as one string, so nothing may be shown between them.
  EXPECT_NE(std::string::npos, run.display.log().find(std::string(24, ' ') + "READING SORT.DTA FILE\n" +
                                                      std::string(24, ' ') + "WRITING HEALTH.TXT\n"))
      << run.display.log();
}

// HEALTH in full asks for the same report as HE. When nothing is found, the one line "no findings"
// stands in place of the total, the counts by kind and the sections.
TEST(HealthReport, CleanBoardHasNoFindings) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  EXPECT_EQ(0, run.run("HEALTH"));
  EXPECT_EQ(
      barredLines({"|Board health of FILEINFO.DAT and SORT.DTA|", "||", "|Records: 2|", "|Areas: 1|", "|no findings|"}),
      run.disk.content("HEALTH.TXT"));
  // Without NO the listing is written as well; here it only has to hold something.
  EXPECT_NE("", run.disk.content("ALLFILES.TXT"));
}

// A SORT.DTA saved with LF line ends is one long title and no area, and
// the report says why.
TEST(HealthReport, LineFeedLineEndsAreNamed) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), "Sample Board File Library\nA C:\\BBS\\UTIL Utilities\n");
  EXPECT_EQ(0, run.run("HE NO"));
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
  // The title is one character over the 61 the page header has room for, so forming the first
  // header raises error 5. The area line is sound, which leaves the title as the cause.
  run.putBoard(fileInfoOf(exampleBoardFiles()), std::string(62, 'T') + "\r\nA C:\\BBS\\UTIL Utilities\r\n");
  EXPECT_EQ(kIllegalFunctionCall, run.run("HE"));
  std::string report = run.disk.content("HEALTH.TXT");
  EXPECT_NE(std::string::npos, report.find("  line  1  title of 62 characters")) << report;
  EXPECT_NE(std::string::npos, run.errors.str().find("velmorix: error 5:"));
}

TEST(HealthReport, FullDiskFailsWithSixtyOne) {
  MemoryRun run;
  run.putBoard(faultyCatalogue(), faultyAreaFile());
  // Set after putBoard, since the sizes come from the files on the disk. It leaves 100 bytes free,
  // far fewer than this board's report needs, so the write of HEALTH.TXT is what fails.
  run.disk.setCapacity(run.disk.content("FILEINFO.DAT").size() + run.disk.content("SORT.DTA").size() + 100);
  EXPECT_EQ(kDiskFull, run.run("HE NO"));
  EXPECT_NE(std::string::npos, run.display.log().find("Disk full in module ZOTRAVE1 at address 000D:0000"))
      << run.display.log();
}

}  // namespace
}  // namespace velmorix
