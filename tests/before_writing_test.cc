// What a whole run refuses before it writes anything: a date it cannot
// show, outputs that would be one another, a standard output or error that
// is one of its files. Each such run leaves the board as it found it.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

namespace fs = std::filesystem;

const std::string kSortDta = "Test Board\r\nA AREAA First area\r\n";

// A board of two files, its inputs dated long ago, so that a write to them
// would show.
std::string makeBoard() {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'A'}, {"MAZE.ARC", 'A'}}));
  writeFile(dir + "/SORT.DTA", kSortDta);
  writeFile(dir + "/AREAA/CHESS.ZIP", "x");
  for (const char* input : {"/FILEINFO.DAT", "/SORT.DTA"})
    fs::last_write_time(dir + input, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  return dir;
}

// Every file of a directory with its content and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const std::string& dir) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    files[entry.path().string()] = {entry.is_regular_file() ? readFile(entry.path().string()) : "",
                                    fs::last_write_time(entry.path())};
  return files;
}

// A SOURCE_DATE_EPOCH that is no whole number of seconds, or whose day a
// header's four-digit year cannot show, fails with 5 at the switch words'
// step: no date of its own and none of today in its place, no file made.
TEST(BeforeWriting, SourceDateEpochThatGivesNoDateFails) {
  const std::string notWhole = " is not a whole number of seconds";
  const std::string outside = " names a day outside 1970-01-01 to 9999-12-31";
  const struct {
    std::string value;
    std::string why;
  } cases[] = {
      {"abc", notWhole},         {"644328000x", notWhole},           {"", notWhole},
      {"-99999999999", outside}, {"9223372036854775807", outside}, {"253402300800", outside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string dir = makeBoard();
    auto before = snapshot(dir);
    ProcessResult result = runVelmorix(dir, {"BU", "FC", "HE", "HT", "JS", "NEW"}, {{"SOURCE_DATE_EPOCH", c.value}});
    EXPECT_EQ(5, result.status);
    EXPECT_EQ("velmorix: error 5: Illegal function call: SOURCE_DATE_EPOCH=" + c.value + c.why + "\n", result.err);
    EXPECT_NE(std::string::npos, result.out.find("at address 0003:0000")) << result.out;
    EXPECT_EQ(before, snapshot(dir));
  }
}

// The first and the last day the headers can show are dates like any other.
TEST(BeforeWriting, SourceDateEpochAtTheEndsOfTheYearsIsTheDate) {
  const struct {
    std::string value;
    std::string date;
  } cases[] = {{"0", "01-01-1970"}, {"253402300799", "12-31-9999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string dir = makeBoard();
    ProcessResult result = runVelmorix(dir, {}, {{"SOURCE_DATE_EPOCH", c.value}});
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_NE(std::string::npos, readFile(dir + "/ALLFILES.TXT").find(c.date));
  }
}

// The master listing may not be another output of the run: named as the
// check's scratch file, the health report, the new files or a page beside
// them, under any drive, path or case, the run fails with 55 before
// anything is written. Named as the check's report or as an area listing,
// the later file replaces it as it always has, and a warning says so.
TEST(BeforeWriting, ListingNamedAsAnotherOutput) {
  const std::string tempFails = "velmorix: error 55: File already open: TEMP2.$$$\n";
  const struct {
    std::string tail;
    int status;
    std::string err;
    std::vector<std::string> written;  // every output the run leaves
  } cases[] = {
      {"ATEMP2.$$$ FC", 55, tempFails, {}},
      {"AC:\\TEMP2.$$$ FC", 55, tempFails, {}},
      {"ASUB\\..\\temp2.$$$ FC", 55, tempFails, {}},
      {"ATEMP2.$$$", 0, "", {"TEMP2.$$$"}},
      {"AHEALTH.TXT HE", 55, "velmorix: error 55: File already open: HEALTH.TXT\n", {}},
      {"A.\\HEALTH.TXT HE BU", 55, "velmorix: error 55: File already open: .\\HEALTH.TXT\n", {}},
      {"AC:HEALTH.TXT HE", 55, "velmorix: error 55: File already open: C:HEALTH.TXT\n", {}},
      {"ASUB\\HEALTH.TXT HE", 0, "", {"HEALTH.TXT", "SUB/HEALTH.TXT"}},
      {"AHEALTH.TXT NO HE", 0, "", {"HEALTH.TXT"}},
      {"ANEWFILES.HTM NEW", 0, "", {"NEWFILES.TXT", "NEWFILES.HTM"}},
      {"ANEWFILES.X NO HT NEW", 55, "velmorix: error 55: File already open: NEWFILES.HTM\n", {}},
      {"ACHCKFILE.TXT FC", 0,
       "velmorix: warning: the master listing is replaced by the check's report of the same name: "
       "CHCKFILE.TXT\n",
       {"CHCKFILE.TXT"}},
      {"AFILEA.BBS BU", 0,
       "velmorix: warning: the master listing is replaced by the area listing of the same name: FILEA.BBS\n",
       {"FILEA.BBS"}},
      {"AC:FILEA.BBS BU", 0,
       "velmorix: warning: the master listing is replaced by the area listing of the same name: C:FILEA.BBS\n",
       {"FILEA.BBS"}},
      {"AFILEB.BBS BU", 0, "", {"FILEA.BBS", "FILEB.BBS"}},
      {"AFILEA.BBS NO BU", 0, "", {"FILEA.BBS"}},
  };
  const std::vector<std::string> outputs = {"ALLFILES.TXT", "TEMP2.$$$",    "HEALTH.TXT",   "SUB/HEALTH.TXT",
                                            "NEWFILES.TXT", "NEWFILES.HTM", "CHCKFILE.TXT", "FILEA.BBS",
                                            "FILEB.BBS"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryRun run;
    run.putBoard(namedFileInfo({{"CHESS.ZIP", 'A'}, {"MAZE.ARC", 'A'}}), "Test Board\r\nA\r\n");
    run.disk.makeDirectory("SUB");
    run.drives.directory['C' - 'A'] = "/";
    EXPECT_EQ(c.status, run.run(c.tail));
    EXPECT_EQ(c.err, run.errors.str());
    if (c.status != 0) {
      EXPECT_NE(std::string::npos, run.display.log().find("at address 0003:0000"));
    }
    std::vector<std::string> written;
    for (const std::string& name : outputs)
      if (run.disk.exists(name)) written.push_back(name);
    EXPECT_EQ(c.written, written);
  }
  // The file left holds what replaced the listing: the report, the area's lines.
  MemoryRun check;
  check.putBoard(namedFileInfo({{"CHESS.ZIP", 'A'}}), "Test Board\r\nA\r\n");
  ASSERT_EQ(0, check.run("ACHCKFILE.TXT FC"));
  EXPECT_EQ(0u, check.disk.content("CHCKFILE.TXT").rfind(" \r\n", 0));
  EXPECT_EQ(std::string::npos, check.disk.content("CHCKFILE.TXT").find("Test Board"));
}

// The same through the real program, as the board's nightly script meets
// it: the failing runs leave the directory as it was.
TEST(BeforeWriting, ListingNamedAsAnotherOutputInTheRealProgram) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"ATEMP2.$$$", "FC"}, 55, "velmorix: error 55: File already open: TEMP2.$$$\n"},
      {{"AHEALTH.TXT", "HE"}, 55, "velmorix: error 55: File already open: HEALTH.TXT\n"},
      {{"ACHCKFILE.TXT", "FC"}, 0,
       "velmorix: warning: the master listing is replaced by the check's report of the same name: "
       "CHCKFILE.TXT\n"},
      {{"AFILEA.BBS", "BU"}, 0,
       "velmorix: warning: the master listing is replaced by the area listing of the same name: FILEA.BBS\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::string dir = makeBoard();
    auto before = snapshot(dir);
    ProcessResult result = runVelmorix(dir, c.args, {{"SOURCE_DATE_EPOCH", "644328000"}});
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ(c.err, result.err);
    if (c.status != 0) {
      EXPECT_EQ(before, snapshot(dir));
    } else {
      EXPECT_NE(before, snapshot(dir));
    }
  }
}

}  // namespace
}  // namespace velmorix
