#include "listings/new_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "catalogue/upload_date.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

const std::string kRule(74, '-');

// Which stored dates a run of a date counts as new, NEWn giving n days.
TEST(NewFiles, UploadsOnOrAfterTheFirstNewDay) {
  const struct {
    Date today;
    int days;
    std::string stored;
    bool isNew;
  } cases[] = {
      {{12, 22, 2026}, 7, "12-14-26", false},  // the day before the first new day
      {{12, 22, 2026}, 7, "12-15-26", true},   // the first new day itself
      {{12, 22, 2026}, 7, "12-22-26", true},   // the run's date
      {{12, 22, 2026}, 7, "01-05-27", true},   // after the run's date
      {{12, 22, 2026}, 7, "12-31-79", true},   // 2079
      {{12, 22, 2026}, 7, "01-01-80", false},  // 1980
      {{1, 3, 1980}, 7, "12-30-79", true},     // 2079, not 1979
      {{1, 3, 1980}, 7, "12-27-79", true},
      {{1, 3, 1980}, 7, "01-02-80", true},
      {{3, 2, 2024}, 2, "02-29-24", true},     // a leap day
      {{3, 2, 2024}, 2, "02-28-24", false},
      {{3, 2, 2023}, 7, "02-29-23", false},    // no such day
      {{3, 2, 2023}, 7, "02-28-23", true},
      {{6, 2, 1990}, 0, "06-02-90", true},     // NEW0: the run's date on
      {{6, 2, 1990}, 0, "06-01-90", false},
      {{6, 2, 1990}, 99999, "01-01-80", true},
      {{6, 2, 1990}, 99999, "13-45-99", false},
      {{6, 2, 1990}, 99999, "        ", false},
      {{6, 2, 1990}, 99999, std::string(8, '\0'), false},
      {{6, 2, 1990}, 99999, "06/01/90", false},
      {{6, 2, 1990}, 99999, "AB-CD-EF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.isNew, uploadedOnOrAfter(c.stored, firstNewDay(c.today, c.days)))
        << c.stored << " " << c.days << " days before " << c.today.month << "-" << c.today.day << "-" << c.today.year;
  }
}

FileInfoValues upload(char letter, const std::string& name, const std::string& date) {
  FileInfoValues file = fileIn(letter, name);
  file.date = date;
  file.size = 100;
  file.description1 = name.substr(0, name.find('.'));
  file.uploader = "SYSOP";
  return file;
}

// On 06-02-1990 NEW7 begins with 05-26-1990. B and D have no new file; C's
// is of the first new day; A's second is of a day to come. The file with a
// date that is no date, in C, is never new.
const std::vector<FileInfoValues> kBoard = {
    upload('A', "OLD.ZIP", "05-25-90"),   upload('A', "RECENT.ZIP", "06-01-90"),
    upload('A', "COMING.ZIP", "07-04-90"), upload('B', "BOLD.ZIP", "01-01-90"),
    upload('C', "CNEW.ZIP", "05-26-90"),  upload('C', "CJUNK.ZIP", "05-3?-90"),
    upload('D', "DOLD.ZIP", "12-31-89"),
};
const std::string kSortDta =
    "Sample Board File Library\r\nA C:\\A Utilities\r\nB C:\\B Comms\r\nC C:\\C Games\r\nD C:\\D Old\r\n";

// A run of kBoard.
struct BoardRun : MemoryRun {
  BoardRun() { putBoard(fileInfoOf(kBoard), kSortDta); }
};

std::string line1(const std::string& name, const std::string& date) {
  std::string text = name;
  text.resize(13, ' ');
  std::string description = name.substr(0, name.find('.'));
  description.resize(40, ' ');
  return text + "     100 " + date + "   " + description;
}
const std::string kDownloads = std::string(18, ' ') + "0" + std::string(54, ' ');
const std::string kUploader = "  SYSOP" + std::string(66, ' ');

std::string header(const std::string& titleLine, bool uploader = false) {
  return barredLines({
      "|" + kRule + "|",
      "|" + titleLine + "|",
      "|FILENAME.EXT    SIZE   FILEDATE           DESCRIPTION #1|",
      uploader ? "|  UPLOADED BY                             DESCRIPTION #2|"
               : "|                # DOWNLOADED              DESCRIPTION #2|",
      "|" + kRule + "|",
      "||",
  });
}

std::string entries(const std::vector<std::pair<std::string, std::string>>& files, bool uploader = false) {
  std::vector<std::string> lines;
  for (const auto& [name, date] : files) {
    lines.push_back("|" + line1(name, date) + "|");
    lines.push_back("|" + (uploader ? kUploader : kDownloads) + "|");
  }
  return barredLines(lines);
}

TEST(NewFiles, OnlyTheNewFilesUnderHeadersThatSaySince) {
  const std::string areaA = "          Sample Board File Library AREA A new since 05-26-1990";
  const std::string areaC = "          Sample Board File Library AREA C new since 05-26-1990";
  const struct {
    std::string tail;
    std::string listing;
  } cases[] = {
      {"NEW", header(areaA) + entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}}) + "\f\r\n" +
                  header(areaC) + entries({{"CNEW.ZIP", "05-26-90"}})},
      {"NEW UN", header(areaA, true) +
                     entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}}, true) + "\f\r\n" +
                     header(areaC, true) + entries({{"CNEW.ZIP", "05-26-90"}}, true)},
      {"NEW DES", barredLines({"|" + kRule + "|", "|" + std::string(35, ' ') + "UTILITIES|"}) +
                      header(areaA).substr(kRule.size() + 2) +
                      entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}}) + "\f\r\n" +
                      barredLines({"|" + kRule + "|", "|" + std::string(37, ' ') + "GAMES|"}) +
                      header(areaC).substr(kRule.size() + 2) + entries({{"CNEW.ZIP", "05-26-90"}})},
      {"NEW NA", header("           NEW Sample Board File Library FILES since 05-26-1990") +
                     entries({{"CNEW.ZIP", "05-26-90"}, {"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}})},
      {"NH NEW", entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}, {"CNEW.ZIP", "05-26-90"}})},
      {"NEW9 NEW", header(areaA) + entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}}) + "\f\r\n" +
                       header(areaC) + entries({{"CNEW.ZIP", "05-26-90"}})},
      {"NEW8", header("          Sample Board File Library AREA A new since 05-25-1990") +
                   entries({{"COMING.ZIP", "07-04-90"}, {"OLD.ZIP", "05-25-90"}, {"RECENT.ZIP", "06-01-90"}}) +
                   "\f\r\n" + header("          Sample Board File Library AREA C new since 05-25-1990") +
                   entries({{"CNEW.ZIP", "05-26-90"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    BoardRun run;
    ASSERT_EQ(0, run.run(c.tail)) << run.errors.str();
    EXPECT_EQ(c.listing, run.disk.content("NEWFILES.TXT"));
  }
}

// NEW changes nothing of the master listing, and the screen shows a line for
// every area after the master listing's, also for the areas without a new
// file. With NO the new files are written all the same.
TEST(NewFiles, BesideTheMasterListingOrWithoutIt) {
  BoardRun plain;
  ASSERT_EQ(0, plain.run("DES"));
  BoardRun run;
  ASSERT_EQ(0, run.run("DES NEW"));
  EXPECT_EQ(plain.disk.content("ALLFILES.TXT"), run.disk.content("ALLFILES.TXT"));
  std::string shown;
  for (char letter : {'A', 'B', 'C', 'D'})
    shown += "                   GENERATING FILE AREA " + std::string(1, letter) + " IN NEWFILES.TXT\n";
  shown += "                      THANK YOU FOR USING VELMORIX\n";
  const std::string log = run.display.log();
  EXPECT_EQ(log.size() - shown.size(), log.find(shown)) << log;

  BoardRun alone;
  alone.disk.writeFile("ALLFILES.TXT", "earlier listing");
  ASSERT_EQ(0, alone.run("NO NEW NA"));
  EXPECT_EQ("earlier listing", alone.disk.content("ALLFILES.TXT"));
  EXPECT_NE(std::string::npos, alone.disk.content("NEWFILES.TXT").find("CNEW.ZIP"));
  EXPECT_NE(std::string::npos, alone.display.log().find("GENERATING NEWFILES.TXT FOR ALL FILES"));
}

// A board without a new file gets an empty NEWFILES.TXT, and one of an
// earlier run is replaced.
TEST(NewFiles, NoNewFileLeavesAnEmptyFile) {
  MemoryRun run;
  run.putBoard(fileInfoOf({kBoard[3], kBoard[6]}), kSortDta);
  run.disk.writeFile("NEWFILES.TXT", "earlier new files");
  ASSERT_EQ(0, run.run("NEW"));
  EXPECT_TRUE(run.disk.exists("NEWFILES.TXT"));
  EXPECT_EQ("", run.disk.content("NEWFILES.TXT"));
}

// The new files fail as the master listing does, at their own address: a
// title or a description too long for the header, a full disk. A name that
// another output of the run has fails before anything is written.
TEST(NewFiles, FailuresKeepWhatWasWritten) {
  const std::string t62(62, 'T');
  const struct {
    std::string what;
    std::string sortDta;
    std::string tail;
    uint64_t room;  // for the outputs, or 0 for all they need
    int status;
    std::string error;
    std::string address;
    std::optional<std::string> newFiles;  // what NEWFILES.TXT holds after the run, if it is there
  } cases[] = {
      {"title 62", t62 + "\r\nA C:\\A Utilities\r\n", "NO NEW", 0, 5,
       "velmorix: error 5: Illegal function call: the title (SORT.DTA line 1) is 62 characters, over 61\n",
       "0010:0001", kRule + "\r\n"},
      {"title 62, no headers", t62 + "\r\nA C:\\A Utilities\r\n", "NO NEW NH", 0, 0, "", "",
       entries({{"COMING.ZIP", "07-04-90"}, {"RECENT.ZIP", "06-01-90"}})},
      {"description 81", "Title\r\nA C:\\A " + std::string(81, 'D') + "\r\n", "NO NEW DES", 0, 5,
       "velmorix: error 5: Illegal function call: the description of area A (SORT.DTA line 2) is 81 characters, "
       "over 80\n",
       "0010:0001", kRule + "\r\n"},
      {"full disk", kSortDta, "NO NEW", 50, 61, "velmorix: error 61: Disk full: NEWFILES.TXT\n", "0010:0000",
       header("          Sample Board File Library AREA A new since 05-26-1990").substr(0, 50)},
      {"the master listing's name", kSortDta, "ANEWFILES.TXT NEW", 0, 55,
       "velmorix: error 55: File already open: NEWFILES.TXT\n", "0003:0000", std::nullopt},
      {"the web page's name", kSortDta, "ANEWFILES.X HT NEW", 0, 55,
       "velmorix: error 55: File already open: NEWFILES.HTM\n", "0003:0000", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run;
    std::string fileInfo = fileInfoOf(kBoard);
    run.putBoard(fileInfo, c.sortDta);
    if (c.room != 0) run.disk.setCapacity(fileInfo.size() + c.sortDta.size() + c.room);
    EXPECT_EQ(c.status, run.run(c.tail));
    EXPECT_EQ(c.error, run.errors.str());
    if (c.status != 0) {
      EXPECT_NE(std::string::npos, run.display.log().find("at address " + c.address)) << run.display.log();
    }
    EXPECT_EQ(c.newFiles.has_value(), run.disk.exists("NEWFILES.TXT"));
    if (c.newFiles) {
      EXPECT_EQ(*c.newFiles, run.disk.content("NEWFILES.TXT"));
    }
  }
}

// The file names of a web page's rows in page order.
std::vector<std::string> rowNames(const std::string& page) {
  std::vector<std::string> found;
  std::regex name("<tr class=\"file\"><th scope=\"row\">([^<]*)</th>");
  for (std::sregex_iterator it(page.begin(), page.end(), name), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// With HT the new files are also a web page, NEWFILES.HTM, holding the same
// files as one table, newest first, whatever the layout; the web page of
// all files stays as it was, and NO drops neither.
TEST(NewFiles, WebPageOfTheNewFiles) {
  BoardRun plain;
  ASSERT_EQ(0, plain.run("HT"));
  for (std::string tail : {"HT NEW", "NO HT NEW", "HT NEW NA"}) {
    SCOPED_TRACE(tail);
    BoardRun run;
    ASSERT_EQ(0, run.run(tail)) << run.errors.str();
    std::string page = run.disk.content("NEWFILES.HTM");
    EXPECT_EQ((std::vector<std::string>{"COMING.ZIP", "RECENT.ZIP", "CNEW.ZIP"}), rowNames(page));
    EXPECT_NE(std::string::npos, page.find("<title>Sample Board File Library: new files</title>"));
    EXPECT_NE(std::string::npos, page.find("<p class=\"intro\">The files uploaded on 1990-05-26 or later, newest "
                                           "first; those of one day in name order.</p>"));
    if (tail == "HT NEW") {
      EXPECT_EQ(plain.disk.content("ALLFILES.HTM"), run.disk.content("ALLFILES.HTM"));
    }
  }
  BoardRun text;
  ASSERT_EQ(0, text.run("NEW"));
  EXPECT_FALSE(text.disk.exists("NEWFILES.HTM"));
}

}  // namespace
}  // namespace velmorix
