// Whole runs of the program on the board's two input files: the catalogue
// load, the sort and the area table, and how each ends when an input is
// missing, empty or too long.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <set>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

namespace fs = std::filesystem;

const std::string kSortDta =
    "Sample Board\r\n"
    "A C:\\BBS\\UTIL Utilities\r\n"
    "B C:\\BBS\\COMM Communications\r\n";

// A board directory whose input files carry an old modification time, so a
// write to them would show.
struct Board {
  std::string dir = makeScratchDirectory();

  void put(const std::string& name, const std::string& content) {
    std::string path = dir + "/" + name;
    writeFile(path, content);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  }
  std::set<std::string> names() const {
    std::set<std::string> result;
    for (const auto& entry : fs::directory_iterator(dir)) result.insert(entry.path().filename().string());
    return result;
  }
  fs::file_time_type modified(const std::string& name) const { return fs::last_write_time(dir + "/" + name); }
};

// Checks that the named files still hold what they held, with their times.
class Unchanged {
 public:
  Unchanged(const Board& board, const std::vector<std::string>& names) : board_(board) {
    for (const std::string& name : names)
      files_.push_back({name, readFile(board.dir + "/" + name), board.modified(name)});
  }
  void check() const {
    for (const File& file : files_) {
      EXPECT_EQ(file.content, readFile(board_.dir + "/" + file.name)) << file.name;
      EXPECT_EQ(file.modified, board_.modified(file.name)) << file.name;
    }
  }

 private:
  struct File {
    std::string name, content;
    fs::file_time_type modified;
  };
  const Board& board_;
  std::vector<File> files_;
};

TEST(BoardInputs, RunShowsCounterSortAndAreaTable) {
  Board board;
  board.put("FILEINFO.DAT", namedFileInfo({{"TETRIX.ZIP", 'C'}, {"ARCTOOL2.ZIP", 'A'}, {"QMAIL30.ZIP", 'B'}}));
  board.put("SORT.DTA", kSortDta);
  fs::permissions(board.dir + "/FILEINFO.DAT", fs::perms::owner_read | fs::perms::group_read);
  Unchanged inputs(board, {"FILEINFO.DAT", "SORT.DTA"});

  ProcessResult result = runVelmorix(board.dir, {"NO"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  EXPECT_EQ(std::string(19, ' ') + "Reading Wildcat Fileinfo.dat file .....\n" +
                std::string(24, ' ') + " 3  Records Read....\n" +
                std::string(29, ' ') + "SORTING.......\n" +
                std::string(27, ' ') + "Sorting on Name\n" +
                " 1   0\n" +
                std::string(24, ' ') + "READING SORT.DTA FILE\n" +
                std::string(22, ' ') + "THANK YOU FOR USING VELMORIX\n",
            result.out);
  inputs.check();
  EXPECT_EQ((std::set<std::string>{"FILEINFO.DAT", "SORT.DTA"}), board.names());
}

TEST(BoardInputs, MissingCatalogueIsCreatedEmpty) {
  Board board;
  board.put("sort.dta", kSortDta);
  ProcessResult result = runVelmorix(board.dir, {"NO"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(std::string::npos, result.out.find("Records Read"));
  EXPECT_NE(std::string::npos, result.out.find("THANK YOU FOR USING VELMORIX"));
  EXPECT_EQ((std::set<std::string>{"FILEINFO.DAT", "sort.dta"}), board.names());
  EXPECT_EQ("", readFile(board.dir + "/FILEINFO.DAT"));
}

// A catalogue name that is a link to nothing, as to a data volume that is
// not mounted, is no missing catalogue: the run fails naming the link and
// where it leads, creates nothing there or here, and leaves every output of
// an earlier run as it was.
TEST(BoardInputs, CatalogueLinkedToNothingFailsAndTouchesNoOutput) {
  SKIP_ON_WINDOWS("symbolic links");
  for (const char* name : {"FILEINFO.DAT", "fileinfo.dat"}) {
    SCOPED_TRACE(name);
    Board board;
    // The mount point of the volume stands, empty.
    std::string volume = makeScratchDirectory();
    fs::create_symlink(volume + "/FILEINFO.DAT", board.dir + "/" + name);
    board.put("SORT.DTA", kSortDta);
    std::vector<std::string> outputs = {"ALLFILES.TXT", "FILEA.BBS", "FILEB.BBS", "CHCKFILE.TXT", "HEALTH.TXT",
                                        "NEWFILES.TXT"};
    for (const std::string& output : outputs) board.put(output, "from the run before\r\n");
    outputs.push_back("SORT.DTA");
    Unchanged kept(board, outputs);
    std::set<std::string> before = board.names();

    ProcessResult result = runVelmorix(board.dir, {"BU", "FC", "HE", "NEW"});
    EXPECT_EQ(53, result.status);
    EXPECT_EQ("velmorix: error 53: File not found: " + std::string(name) + ": a link to " + volume +
                  "/FILEINFO.DAT, which leads to no file\n",
              result.err);
    EXPECT_NE(std::string::npos, result.out.find("File not found in module ZOTRAVE1 at address 0004:0001"));
    kept.check();
    EXPECT_EQ(before, board.names());
    EXPECT_TRUE(fs::is_symlink(board.dir + "/" + name));
    EXPECT_TRUE(fs::is_empty(volume));
  }
}

// A stray copy of an input in lower case never shadows the name as DOS
// spells it; a name in other letters is read only when it is the only one.
TEST(BoardInputs, UpperCaseSpellingOfAnInputIsRead) {
  SKIP_ON_WINDOWS("names that differ only in case");
  Board board;
  board.put("fileinfo.dat", namedFileInfo({{"STRAY.ZIP", 'A'}}));
  board.put("FILEINFO.DAT", namedFileInfo({{"REAL.ZIP", 'A'}}));
  board.put("sort.dta", "Stray Title\r\nA\r\n");
  board.put("SORT.DTA", "Real Title\r\nA\r\n");
  board.put("Filea.bbs", "");
  ProcessResult result = runVelmorix(board.dir, {"BU"});
  EXPECT_EQ(0, result.status) << result.err;
  std::string listing = readFile(board.dir + "/ALLFILES.TXT");
  EXPECT_NE(std::string::npos, listing.find("REAL.ZIP"));
  EXPECT_NE(std::string::npos, listing.find("Real Title"));
  EXPECT_EQ(std::string::npos, listing.find("STRAY"));
  // An output that exists in other letters only is written under that name.
  EXPECT_NE(std::string::npos, readFile(board.dir + "/Filea.bbs").find("REAL.ZIP"));
  EXPECT_FALSE(fileExists(board.dir + "/FILEA.BBS"));
}

// The peak memory of a run that ends normally, in kilobytes, as time-runs
// measures it: it starts the run from a small process of its own, since a
// process started straight from this one would count this one's peak
// memory as its own.
long peakKilobytesOf(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> runner = {VELMORIX_BUILD_DIR "/time-runs", "1", "0"};
  ProcessResult timed = runVelmorix(dir, args, {}, runner);
  EXPECT_EQ(0, timed.status) << timed.err;
  std::istringstream figures(timed.out);
  double milliseconds = 0;
  long kilobytes = 0;
  figures >> milliseconds >> kilobytes;
  return kilobytes;
}

// A line of SORT.DTA costs bounded memory however long it is: what no
// rule uses is read and counted, never held, and a length that decides an
// error is still known in full.
TEST(BoardInputs, HugeLinesCostBoundedMemory) {
  SKIP_ON_WINDOWS("time-runs, which measures peak memory through wait4");
  const size_t huge = 64u << 20;
  Board board;
  board.put("FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'A'}}));
  {
    std::ofstream out(board.dir + "/SORT.DTA", std::ios::binary);
    const std::string title(1 << 20, 'T'), description(1 << 20, 'D');
    for (size_t i = 0; i < huge / title.size(); ++i) out << title;
    out << "\r\nA AREA ";
    for (size_t i = 0; i < huge / description.size(); ++i) out << description;
    out << "\r\n";
  }
  ProcessResult plain = runVelmorix(board.dir, {"NH"});
  EXPECT_EQ(0, plain.status);
  EXPECT_EQ("", plain.err);
  EXPECT_NE(std::string::npos, readFile(board.dir + "/ALLFILES.TXT").find("CHESS.ZIP"));
  // Less than one such line, whatever the build.
  EXPECT_LT(peakKilobytesOf(board.dir, {"NH"}), static_cast<long>(huge / 1024));

  ProcessResult headed = runVelmorix(board.dir, {});
  EXPECT_EQ(5, headed.status);
  EXPECT_EQ("velmorix: error 5: Illegal function call: the title (SORT.DTA line 1) is " + std::to_string(huge) +
                " characters, over 61\n",
            headed.err);
}

TEST(BoardInputs, FourThousandRecordsLoadAndSort) {
  Board board;
  board.put("FILEINFO.DAT", numberedFileInfo(4000));
  board.put("SORT.DTA", kSortDta);
  ProcessResult result = runVelmorix(board.dir, {"NO"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos, result.out.find(std::string(24, ' ') + " 4000  Records Read....\n"));
  EXPECT_NE(std::string::npos,
            result.out.find("\n 2000   1000   500   250   125   62   31   15   7   3   1   0\n"));
  EXPECT_NE(std::string::npos, result.out.find("THANK YOU FOR USING VELMORIX"));
}

// A host directory may hold inputs under names that differ only in case:
// the program reads one of them, and no output name reaches any of them,
// neither by its own case nor through a link.
TEST(BoardInputs, NoOutputReplacesAnInputOfAnotherCase) {
  SKIP_ON_WINDOWS("names that differ only in case");
  struct Case {
    std::string listingWord;
    std::string link;  // an output name linked to the second catalogue, or none
  } cases[] = {{"AFILEINFO.DAT", ""}, {"AOUT.TXT", "OUT.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listingWord);
    Board board;
    board.put("fileinfo.dat", namedFileInfo({{"A.ZIP", 'A'}}));
    board.put("FILEINFO.DAT", namedFileInfo({{"B.ZIP", 'A'}}));
    board.put("SORT.DTA", kSortDta);
    board.put("Sort.Dta", "Another title\r\n");
    if (!c.link.empty()) fs::create_symlink("FILEINFO.DAT", board.dir + "/" + c.link);
    Unchanged inputs(board, {"fileinfo.dat", "FILEINFO.DAT", "SORT.DTA", "Sort.Dta"});
    ProcessResult result = runVelmorix(board.dir, {c.listingWord});
    EXPECT_EQ(55, result.status) << result.err;
    inputs.check();
  }
}

// Each failure ends the run before any output file exists: the trap's lines
// stand at the cursor, stderr names the failure, the inputs stay as they were.
TEST(BoardInputs, FailuresEndTheRunBeforeAnyOutput) {
  std::string areas27 = "Title\r\n";
  for (int i = 0; i < 27; ++i) areas27 += "A C:\\A\r\n";
  struct Case {
    std::string what;
    std::string fileInfo;
    std::optional<std::string> sortDta;
    int status;
    std::string trapLine;  // the row after the error number and a blank row
    std::string error;
    bool sorted;
  } cases[] = {
      {"4001 records", numberedFileInfo(4001), kSortDta, 9,
       "Subscript out of range in module ZOTRAVE1 at address 0004:0002",
       "velmorix: error 9: Subscript out of range: FILEINFO.DAT record 4001: over 4000 records", false},
      {"no SORT.DTA", namedFileInfo({{"A.ZIP", 'A'}}), std::nullopt, 53,
       "File not found in module ZOTRAVE1 at address 0006:0001",
       "velmorix: error 53: File not found: SORT.DTA", true},
      {"empty SORT.DTA", namedFileInfo({{"A.ZIP", 'A'}}), "", 62,
       "Input past end of file in module ZOTRAVE1 at address 0006:0002",
       "velmorix: error 62: Input past end of file: SORT.DTA", true},
      {"27 areas", namedFileInfo({{"A.ZIP", 'A'}}), areas27, 9,
       "Subscript out of range in module ZOTRAVE1 at address 0006:0003",
       "velmorix: error 9: Subscript out of range: SORT.DTA line 28: over 26 area lines", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    board.put("FILEINFO.DAT", c.fileInfo);
    if (c.sortDta) board.put("SORT.DTA", *c.sortDta);
    std::set<std::string> before = board.names();
    Unchanged inputs(board, c.sortDta ? std::vector<std::string>{"FILEINFO.DAT", "SORT.DTA"}
                                      : std::vector<std::string>{"FILEINFO.DAT"});

    ProcessResult result = runVelmorix(board.dir, {});
    EXPECT_EQ(c.status, result.status);
    EXPECT_EQ(c.error + "\n", result.err);
    std::string number = std::to_string(c.status);
    EXPECT_NE(std::string::npos,
              result.out.find("\nUnrecoverable error --  " + number + "\n" + c.trapLine + "\n"))
        << result.out;
    // The plain log leaves out empty rows, so the blank row between the
    // trap's lines does not show; its last line ends the log.
    EXPECT_EQ(result.out.size() - c.trapLine.size() - 1, result.out.rfind(c.trapLine));
    EXPECT_EQ(c.sorted, result.out.find("Sorting on Name") != std::string::npos);
    if (!c.sorted) {
      EXPECT_NE(std::string::npos, result.out.find(" 4000  Records Read....\nUnrecoverable"));
    }
    inputs.check();
    EXPECT_EQ(before, board.names());
  }
}

}  // namespace
}  // namespace velmorix
