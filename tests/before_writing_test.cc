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

}  // namespace
}  // namespace velmorix
