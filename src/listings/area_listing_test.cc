#include "listings/area_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// FILEA.BBS of the example board: one line per file, in name order.
const std::string kExampleAreaFile = barredLines({
    "|ARCHIVE.ZIP    45678   05-30-90  Sample archive of text utilities        Second line of the description         |",
    "|PAINT.EXE     123456   04-11-90  A small drawing program                                                        |",
});

std::vector<std::string> sortedNames(MemoryDisk& disk) {
  std::vector<std::string> names = disk.names(".").value_or(std::vector<std::string>());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AreaListing, ExampleBoardToTheByte) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
  EXPECT_EQ(0, run.run("NO BU"));
  EXPECT_EQ(kExampleAreaFile, run.disk.content("FILEA.BBS"));
}

// The line is 112 columns: the name cut to 12, and both 40-character
// descriptions joined and cut to 79. Only a size too wide for its six
// columns lengthens it.
TEST(AreaListing, FieldsAreCutToTheirColumns) {
  FileInfoValues full = fileIn('A', "ABCDEFGHIJKLM");
  full.date = "12-31-99";
  full.description1 = "1234567890123456789012345678901234567890";
  full.description2 = "abcdefghijabcdefghijabcdefghijabcdefghij";
  full.size = 983040;
  FileInfoValues big = fileIn('A', "BIG.ZIP");
  big.size = 1048576;
  const struct {
    FileInfoValues file;
    std::string line;
  } cases[] = {
      {full, "ABCDEFGHIJKL  983040   12-31-99  1234567890123456789012345678901234567890"
             "abcdefghijabcdefghijabcdefghijabcdefghi"},
      {big, "BIG.ZIP       %1048576   01-01-90  " + std::string(79, ' ')},
  };
  for (const auto& c : cases) {
    MemoryRun run;
    run.putBoard(fileInfoOf({c.file}), kExampleSortDta);
    EXPECT_EQ(0, run.run("NO BU"));
    EXPECT_EQ(c.line + "\r\n", run.disk.content("FILEA.BBS")) << c.file.name;
  }
}

// Every row gets its file, made before its letter is looked at: a digit,
// the blank of an empty line, an area without files. Only rows with a
// letter A to Z are listed and shown; a letter that stands twice is written
// twice.
TEST(AreaListing, EveryRowGetsItsFile) {
  MemoryRun run;
  std::vector<FileInfoValues> files = exampleBoardFiles();
  files.push_back(fileIn('C', "CFILE.ZIP"));
  run.putBoard(fileInfoOf(files), "Title\r\nA C:\\A\r\n1 C:\\ONE\r\n\r\nB C:\\B\r\nA C:\\A\r\n");
  run.disk.writeFile("FILE1.BBS", "from an earlier run");
  EXPECT_EQ(0, run.run("BU"));
  EXPECT_EQ(kExampleAreaFile, run.disk.content("FILEA.BBS"));
  EXPECT_EQ((std::vector<std::string>{"ALLFILES.TXT", "FILE .BBS", "FILE1.BBS", "FILEA.BBS", "FILEB.BBS",
                                      "FILEINFO.DAT", "SORT.DTA"}),
            sortedNames(run.disk));
  for (const char* empty : {"FILE .BBS", "FILE1.BBS", "FILEB.BBS"}) EXPECT_EQ("", run.disk.content(empty)) << empty;
  EXPECT_NE(std::string::npos, run.display.log().find("                           GENERATING FILEA.BBS\n"
                                                      "                           GENERATING FILEB.BBS\n"
                                                      "                           GENERATING FILEA.BBS\n"
                                                      "                      THANK YOU FOR USING VELMORIX\n"));
}

// A letter that no file name can hold fails when its file is created: the
// master listing and the files of earlier rows are complete, later rows get
// no file.
TEST(AreaListing, LetterNoNameCanHoldFailsWith64) {
  for (const char* letter : {"+", ".", "\""}) {
    SCOPED_TRACE(letter);
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()),
                 std::string("Title\r\nA C:\\A\r\n") + letter + " C:\\X\r\nC C:\\C\r\n");
    EXPECT_EQ(64, run.run("BU"));
    EXPECT_EQ(std::string("velmorix: error 64: Bad file name: FILE") + letter + ".BBS\n", run.errors.str());
    EXPECT_EQ(kExampleAreaFile, run.disk.content("FILEA.BBS"));
    EXPECT_NE(std::string::npos, run.disk.content("ALLFILES.TXT").find("PAINT.EXE"));
    EXPECT_EQ((std::vector<std::string>{"ALLFILES.TXT", "FILEA.BBS", "FILEINFO.DAT", "SORT.DTA"}),
              sortedNames(run.disk));
    EXPECT_NE(std::string::npos,
              run.display.log().find("                           GENERATING FILEA.BBS\nUnrecoverable error --  64\n"));
  }
}

// The area files take none of the master listing's switches, and one named
// like the master listing replaces it, as the listing is closed first.
TEST(AreaListing, SameFileWhateverTheListingDoes) {
  const struct {
    std::string tail;
    std::vector<std::string> names;
  } cases[] = {
      {"BU UN NA NH DES", {"ALLFILES.TXT", "FILEA.BBS", "FILEINFO.DAT", "SORT.DTA"}},
      {"AFILEA.BBS BU", {"FILEA.BBS", "FILEINFO.DAT", "SORT.DTA"}},
  };
  for (const auto& c : cases) {
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    EXPECT_EQ(0, run.run(c.tail));
    EXPECT_EQ(kExampleAreaFile, run.disk.content("FILEA.BBS")) << c.tail;
    EXPECT_EQ(c.names, sortedNames(run.disk)) << c.tail;
  }
}

// Without area rows there is no area file, and the master listing is empty.
TEST(AreaListing, NoAreaRowsNoAreaFiles) {
  MemoryRun run;
  run.putBoard(fileInfoOf(exampleBoardFiles()), "Title only");
  EXPECT_EQ(0, run.run("BU"));
  EXPECT_EQ((std::vector<std::string>{"ALLFILES.TXT", "FILEINFO.DAT", "SORT.DTA"}), sortedNames(run.disk));
  EXPECT_EQ("", run.disk.content("ALLFILES.TXT"));
}

}  // namespace
}  // namespace velmorix
