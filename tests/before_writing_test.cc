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
      {"ANEWFILES.XML NEW", 0, "", {"NEWFILES.TXT", "NEWFILES.XML"}},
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
                                            "NEWFILES.TXT", "NEWFILES.HTM", "NEWFILES.XML", "CHCKFILE.TXT",
                                            "FILEA.BBS",    "FILEB.BBS"};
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

// A standard output or error that is a file the run writes, or one of its
// inputs, fails the run with 55 before it writes, naming the file and the
// stream: the file is told by what it is, not by its name, so a second
// name or another spelling is found too. The area listings are known
// once SORT.DTA is read, and checked then.
TEST(BeforeWriting, StreamThatIsAFileOfTheRun) {
  const struct {
    std::string tail;
    Stream stream;
    std::string file;  // the stream's file
    std::string err;
    std::string address;
  } cases[] = {
      {"", Stream::kOutput, "ALLFILES.TXT", "ALLFILES.TXT is the standard output", "0003:0000"},
      {"AOUT\\LIST.TXT", Stream::kOutput, "out/list.txt", "OUT\\LIST.TXT is the standard output", "0003:0000"},
      {"HE", Stream::kError, "HEALTH.TXT", "HEALTH.TXT is the standard error", "0003:0000"},
      {"NO HT NEW", Stream::kOutput, "NEWFILES.HTM", "NEWFILES.HTM is the standard output", "0003:0000"},
      {"NO HT NEW", Stream::kError, "NEWFILES.XML", "NEWFILES.XML is the standard error", "0003:0000"},
      {"FC NO", Stream::kError, "TEMP2.$$$", "TEMP2.$$$ is the standard error", "0003:0000"},
      {"NO", Stream::kOutput, "FILEINFO.DAT", "FILEINFO.DAT is the standard output", "0003:0000"},
      {"BU", Stream::kOutput, "FILEB.BBS", "FILEB.BBS is the standard output", "0006:0003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail + " " + c.file);
    MemoryRun run;
    run.putBoard(namedFileInfo({{"CHESS.ZIP", 'A'}}), "Test Board\r\nA\r\nB\r\n");
    run.disk.makeDirectory("out");
    run.disk.writeFile("ALLFILES.TXT", "earlier listing");
    run.disk.redirect(c.stream, c.file);
    EXPECT_EQ(55, run.run(c.tail));
    EXPECT_EQ("velmorix: error 55: File already open: " + c.err + "\n", run.errors.str());
    EXPECT_NE(std::string::npos, run.display.log().find("at address " + c.address)) << run.display.log();
    EXPECT_EQ("earlier listing", run.disk.content("ALLFILES.TXT"));
    for (const char* output : {"HEALTH.TXT", "NEWFILES.TXT", "CHCKFILE.TXT", "FILEA.BBS"}) {
      if (output != c.file) {
        EXPECT_FALSE(run.disk.exists(output)) << output;
      }
    }
  }
  // A stream that is a file beside the outputs, as a nightly script's log,
  // is no fault.
  MemoryRun run;
  run.putBoard(namedFileInfo({{"CHESS.ZIP", 'A'}}), "Test Board\r\nA\r\n");
  run.disk.redirect(Stream::kOutput, "NIGHTLY.LOG");
  run.disk.redirect(Stream::kError, "NIGHTLY.LOG");
  EXPECT_EQ(0, run.run("BU FC HE HT JS NEW"));
  EXPECT_EQ("", run.errors.str());
}

// A descriptor of this process that a started one gets only when handed over.
#ifdef _WIN32
constexpr int kNotInherited = O_NOINHERIT | O_BINARY;
#else
constexpr int kNotInherited = O_CLOEXEC;
#endif

// velmorix > ALLFILES.TXT, and the same for standard error, an area
// listing and the inputs, through the real program: the run fails where
// its log would have gone into the file, and leaves the file alone.
TEST(BeforeWriting, StreamThatIsAFileOfTheRunInTheRealProgram) {
  const struct {
    std::vector<std::string> args;
    bool output;  // standard output, else standard error
    std::string file;
    std::string err;
  } cases[] = {
      {{}, true, "ALLFILES.TXT", "ALLFILES.TXT is the standard output"},
      {{"HE"}, false, "HEALTH.TXT", "HEALTH.TXT is the standard error"},
      {{"NO", "BU"}, true, "FILEA.BBS", "FILEA.BBS is the standard output"},
      {{}, true, "sort.dta", "SORT.DTA is the standard output"},
      {{}, true, "FILEINFO.DAT", "FILEINFO.DAT is the standard output"},
      {{}, false, "FILEINFO.DAT", "FILEINFO.DAT is the standard error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string dir = makeBoard();
    if (c.file == "sort.dta") fs::rename(dir + "/SORT.DTA", dir + "/sort.dta");
    const std::string before = readFile(dir + "/" + c.file);
    // As the shell's >> leaves it: the file kept, written after its end.
    int fd = ::open((dir + "/" + c.file).c_str(), O_WRONLY | O_CREAT | O_APPEND | kNotInherited, 0644);
    ASSERT_LE(0, fd);
    ProcessSetup setup;
    setup.args = c.args;
    setup.environment = {{"SOURCE_DATE_EPOCH", "644328000"}};
    (c.output ? setup.out : setup.err) = fd;
    ProcessResult result = finishVelmorix(dir, startVelmorix(dir, setup));
    ::close(fd);
    EXPECT_EQ(55, result.status);
    // Neither the log nor the error line goes into the file, which stays
    // as it stood; the stream that is not the file still says what failed.
    // An area listing is known only once SORT.DTA is read, when the log
    // has begun: only the trap's lines are kept from it.
    if (c.file != "FILEA.BBS") {
      EXPECT_EQ(before, readFile(dir + "/" + c.file));
    } else {
      EXPECT_EQ(std::string::npos, readFile(dir + "/" + c.file).find("Unrecoverable"));
    }
    if (c.output) {
      EXPECT_EQ("velmorix: error 55: File already open: " + c.err + "\n", result.err);
    } else {
      EXPECT_NE(std::string::npos, result.out.find("Unrecoverable error --  55")) << result.out;
    }
    for (const char* output : {"ALLFILES.TXT", "HEALTH.TXT", "FILEA.BBS"}) {
      if (output != c.file) {
        EXPECT_FALSE(fileExists(dir + "/" + output)) << output;
      }
    }
  }
}

}  // namespace
}  // namespace velmorix
