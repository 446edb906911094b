// The listings written by the real program on the real file system: the
// same bytes as in memory, and the listing names that must fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

namespace fs = std::filesystem;

// 06-02-1990, the date of the in-memory runs.
const std::map<std::string, std::string> kJune2nd1990 = {{"SOURCE_DATE_EPOCH", "644328000"}};

// A board directory with the example board's inputs and an empty folder out.
std::string exampleBoard() {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", fileInfoOf(exampleBoardFiles()));
  writeFile(dir + "/SORT.DTA", kExampleSortDta);
  fs::create_directory(dir + "/out");
  return dir;
}

std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(ListingsEndToEnd, RealRunWritesWhatTheMemoryRunWrites) {
  const struct {
    std::string tail;
    std::vector<std::string> outputs;
    std::string shown;
  } cases[] = {
      {"BU", {"ALLFILES.TXT", "FILEA.BBS"}, "GENERATING FILE AREA A IN ALLFILES.TXT\n"},
      {"AOUT\\LIST.TXT", {"out/LIST.TXT"}, "GENERATING FILE AREA A IN OUT\\LIST.TXT\n"},
      {"NEW", {"ALLFILES.TXT", "NEWFILES.TXT"}, "GENERATING FILE AREA A IN NEWFILES.TXT\n"},
      {"HE NO", {"HEALTH.TXT"}, "READING SORT.DTA FILE\n                        WRITING HEALTH.TXT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryRun memory;
    memory.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    memory.disk.makeDirectory("out");
    EXPECT_EQ(0, memory.run(c.tail));

    std::string dir = exampleBoard();
    ProcessResult result = runVelmorix(dir, {c.tail}, kJune2nd1990);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    EXPECT_NE(std::string::npos, result.out.find(c.shown));
    std::set<std::string> names = {"FILEINFO.DAT", "SORT.DTA", "out"};
    for (const std::string& output : c.outputs) {
      EXPECT_NE("", memory.disk.content(output)) << output;
      EXPECT_EQ(memory.disk.content(output), readFile(dir + "/" + output)) << output;
      names.insert(output.substr(0, output.find('/')));
    }
    EXPECT_EQ(names, namesIn(dir));
  }
}

// A listing name that cannot be created fails after the area table is read,
// and nothing in the directory changes: no new file, no input touched.
TEST(ListingsEndToEnd, ListingNamesThatFail) {
  const struct {
    std::string word;
    int status;
    std::string error;
  } cases[] = {
      {"A", 52, "Bad file name or number: the listing name given with A is empty"},
      {"ASORT.DTA", 55, "File already open: SORT.DTA"},
      {"A.\\SORT.DTA", 55, "File already open: .\\SORT.DTA"},
      {"AFILEINFO.DAT", 55, "File already open: FILEINFO.DAT"},
      {"AX:\\LIST.TXT", 76, "Path not found: X:\\LIST.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string dir = exampleBoard();
    for (const char* input : {"/FILEINFO.DAT", "/SORT.DTA"})
      fs::last_write_time(dir + input, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    auto before = snapshot(dir);

    ProcessResult result = runVelmorix(dir, {"BU", c.word});
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ("velmorix: error " + std::to_string(c.status) + ": " + c.error + "\n", result.err);
    EXPECT_NE(std::string::npos, result.out.find("READING SORT.DTA FILE\nUnrecoverable error --  " +
                                                 std::to_string(c.status) + "\n"))
        << result.out;
    EXPECT_EQ(before, snapshot(dir));
  }
}

// A NEWFILES.TXT that is another name of an input, or of the master listing
// just written, fails with 55 before it is written: the file it stands for
// keeps what it held.
TEST(ListingsEndToEnd, NewFilesThatWouldReplaceAnotherFileFail) {
  const struct {
    std::string target;  // what NEWFILES.TXT is made a name of
    bool symbolic;
    std::string word;
  } cases[] = {
      {"SORT.DTA", true, "NO"},
      {"FILEINFO.DAT", false, "NO"},
      {"out/LIST.TXT", false, "AOUT\\LIST.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::string dir = exampleBoard();
    if (c.symbolic && !kPosixHost) continue;  // no symbolic links on Windows
    if (!fileExists(dir + "/" + c.target)) writeFile(dir + "/" + c.target, "earlier listing");
    if (c.symbolic)
      fs::create_symlink(c.target, dir + "/NEWFILES.TXT");
    else
      fs::create_hard_link(dir + "/" + c.target, dir + "/NEWFILES.TXT");
    std::string held = readFile(dir + "/" + c.target);

    ProcessResult result = runVelmorix(dir, {c.word, "NEW"}, kJune2nd1990);
    EXPECT_EQ(55, result.status);
    EXPECT_EQ("velmorix: error 55: File already open: NEWFILES.TXT\n", result.err);
    EXPECT_NE(std::string::npos, result.out.find("at address 0010:0000")) << result.out;
    if (c.word == "NO") {
      EXPECT_EQ(held, readFile(dir + "/" + c.target));
    } else {  // the master listing, whole
      EXPECT_NE(std::string::npos, readFile(dir + "/" + c.target).find("PAINT.EXE"));
    }
  }
}

// The web page or the data that is another name of the master listing just
// written, or of an input, fails with 55 before it is opened: the file it
// stands for keeps what it held.
TEST(ListingsEndToEnd, WebPageOrDataThatWouldReplaceAnotherFileFail) {
  const struct {
    std::string name;    // the output made a name of the target
    std::string target;
    bool symbolic;
    std::vector<std::string> words;
    std::string address;
  } cases[] = {
      {"ALLFILES.HTM", "ALLFILES.TXT", true, {"HT"}, "000E:0000"},
      {"ALLFILES.JSON", "ALLFILES.TXT", false, {"JS"}, "000F:0000"},
      {"ALLFILES.HTM", "SORT.DTA", true, {"NO", "HT"}, "000E:0000"},
      // Two pages that are one file would each replace the other.
      {"NEWFILES.HTM", "ALLFILES.HTM", true, {"NO", "HT", "NEW"}, "0010:0000"},
      {"NEWFILES.XML", "ALLFILES.TXT", true, {"HT", "NEW"}, "0010:0000"},
      {"NEWFILES.XML", "NEWFILES.HTM", true, {"NO", "HT", "NEW"}, "0010:0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.target);
    std::string dir = exampleBoard();
    if (c.symbolic && !kPosixHost) continue;  // no symbolic links on Windows
    if (!fileExists(dir + "/" + c.target)) writeFile(dir + "/" + c.target, "earlier listing");
    if (c.symbolic)
      fs::create_symlink(c.target, dir + "/" + c.name);
    else
      fs::create_hard_link(dir + "/" + c.target, dir + "/" + c.name);
    std::string held = readFile(dir + "/" + c.target);

    ProcessResult result = runVelmorix(dir, c.words, kJune2nd1990);
    EXPECT_EQ(55, result.status);
    EXPECT_EQ("velmorix: error 55: File already open: " + c.name + "\n", result.err);
    EXPECT_NE(std::string::npos, result.out.find("at address " + c.address)) << result.out;
    if (c.target == "ALLFILES.TXT")  // the master listing, whole
      EXPECT_NE(std::string::npos, readFile(dir + "/" + c.target).find("PAINT.EXE"));
    else
      EXPECT_EQ(held, readFile(dir + "/" + c.target));
  }
}

// HEALTH.TXT is kept from replacing an input as every output is: through a
// link it would write SORT.DTA, so the run fails before anything is written.
TEST(ListingsEndToEnd, HealthReportThatWouldReplaceAnInputFails) {
  SKIP_ON_WINDOWS("symbolic links");
  std::string dir = exampleBoard();
  fs::create_symlink("SORT.DTA", dir + "/HEALTH.TXT");
  fs::last_write_time(dir + "/SORT.DTA", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  auto before = snapshot(dir);
  ProcessResult result = runVelmorix(dir, {"HE"});
  EXPECT_EQ(55, result.status);
  EXPECT_EQ("velmorix: error 55: File already open: HEALTH.TXT\n", result.err);
  EXPECT_EQ(before, snapshot(dir));
}

}  // namespace
}  // namespace velmorix
