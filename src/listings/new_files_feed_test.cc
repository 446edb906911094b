#include "listings/new_files_feed.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

FileInfoValues upload(char letter, const std::string& name, const std::string& date) {
  FileInfoValues file = fileIn(letter, name);
  file.date = date;
  file.description1 = name;
  return file;
}

// On 06-02-1990 NEW7 begins with 05-26-1990; Q is an area SORT.DTA does not
// name, and the date of NODATE.ZIP is no date.
const std::vector<FileInfoValues> kBoard = {
    upload('A', "OLD.ZIP", "05-25-90"),   upload('A', "FIRST.ZIP", "05-26-90"), upload('B', "ZED.ZIP", "06-01-90"),
    upload('A', "COMING.ZIP", "07-04-90"), upload('Q', "QNEW.ZIP", "06-01-90"), upload('A', "NODATE.ZIP", "06-3?-90"),
    upload('B', "ALPHA.ZIP", "06-01-90"),
};
const std::string kSortDta = "Feed Board\r\nA C:\\A Utilities\r\nB C:\\B Comms\r\n";

std::vector<std::string> entryTitles(const std::string& feed) {
  std::vector<std::string> titles;
  std::regex title("<entry>\\s*<id>[^<]*</id>\\s*<title>([^<]*)</title>");
  for (std::sregex_iterator it(feed.begin(), feed.end(), title), end; it != end; ++it) titles.push_back((*it)[1]);
  return titles;
}

// The feed holds the files of NEWFILES.HTM, newest first and a day's in
// name order, whatever the listing's switches but NA, which lets in the
// files of areas SORT.DTA does not name; without HT there is no feed.
TEST(NewFilesFeed, TheNewFilesNewestFirst) {
  const struct {
    std::string tail;
    std::vector<std::string> titles;
  } cases[] = {
      {"HT NEW", {"COMING.ZIP", "ALPHA.ZIP", "ZED.ZIP", "FIRST.ZIP"}},
      {"NO HT NEW UN NH DES", {"COMING.ZIP", "ALPHA.ZIP", "ZED.ZIP", "FIRST.ZIP"}},
      {"HT NEW NA", {"COMING.ZIP", "ALPHA.ZIP", "QNEW.ZIP", "ZED.ZIP", "FIRST.ZIP"}},
      {"HT NEW0", {"COMING.ZIP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    MemoryRun run;
    run.putBoard(fileInfoOf(kBoard), kSortDta);
    ASSERT_EQ(0, run.run(c.tail)) << run.errors.str();
    EXPECT_EQ(c.titles, entryTitles(run.disk.content("NEWFILES.XML")));
    EXPECT_NE(std::string::npos, run.display.log().find("GENERATING NEWFILES.XML"));
  }
  MemoryRun text;
  text.putBoard(fileInfoOf(kBoard), kSortDta);
  ASSERT_EQ(0, text.run("NEW"));
  EXPECT_FALSE(text.disk.exists("NEWFILES.XML"));
}

std::vector<std::string> entryIds(const std::string& feed) {
  std::vector<std::string> ids;
  std::regex id("<entry>\\s*<id>([^<]*)</id>");
  for (std::sregex_iterator it(feed.begin(), feed.end(), id), end; it != end; ++it) ids.push_back((*it)[1]);
  return ids;
}

// A catalogue that holds a file twice, of one area and day, gives each
// record an entry of its own id: the first keeps the id the file has alone.
TEST(NewFilesFeed, AFileHeldTwiceKeepsTwoIds) {
  MemoryRun alone;
  alone.putBoard(fileInfoOf({upload('A', "TWICE.ZIP", "06-01-90")}), kSortDta);
  ASSERT_EQ(0, alone.run("NO HT NEW"));
  MemoryRun twice;
  twice.putBoard(fileInfoOf({upload('A', "TWICE.ZIP", "06-01-90"), upload('A', "TWICE.ZIP", "06-01-90")}), kSortDta);
  ASSERT_EQ(0, twice.run("NO HT NEW"));
  std::vector<std::string> one = entryIds(alone.disk.content("NEWFILES.XML"));
  std::vector<std::string> two = entryIds(twice.disk.content("NEWFILES.XML"));
  ASSERT_EQ(1u, one.size());
  ASSERT_EQ(2u, two.size());
  EXPECT_EQ(one[0], two[0]);
  EXPECT_NE(two[0], two[1]);
}

// A disk that fills while pugixml hands the feed over fails the run with 61
// as for every output, and the last run's feed stays as it was.
TEST(NewFilesFeed, FullDiskFailsWithSixtyOne) {
  std::string fileInfo = fileInfoOf(kBoard);
  MemoryRun whole;
  whole.putBoard(fileInfo, kSortDta);
  ASSERT_EQ(0, whole.run("NO HT NEW"));
  uint64_t before = fileInfo.size() + kSortDta.size();
  for (const char* name : {"ALLFILES.HTM", "NEWFILES.TXT", "NEWFILES.HTM"}) before += whole.disk.content(name).size();

  MemoryRun run;
  run.putBoard(fileInfo, kSortDta);
  run.disk.writeFile("NEWFILES.XML", "the last run's feed");
  run.disk.setCapacity(before + 300);
  EXPECT_EQ(61, run.run("NO HT NEW"));
  EXPECT_EQ("velmorix: error 61: Disk full: NEWFILES.XML\n", run.errors.str());
  EXPECT_EQ("the last run's feed", run.disk.content("NEWFILES.XML"));
}

}  // namespace
}  // namespace velmorix
