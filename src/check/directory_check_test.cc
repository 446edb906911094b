/*
 * Runs the program on an in-memory disk and compares the CHCKFILE.TXT it leaves, byte for byte,
 * with a text put together from expected lines. A Board describes the input; runCheck writes it to
 * the run's disk and starts the program, so drives, access marks, capacity and a substitute disk
 * have to be set on the MemoryRun before that call. Failing runs are judged by exit status, error
 * text and the location on the display, along with the report kept so far. The last test calls
 * cancelPairs directly on a small table.
 */
#include "check/directory_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "check/check_table.h"
#include "support/memory_disk.h"
#include "support/fixture.h"
#include "support/forwarding_disk.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// A name may fill the field but not exceed it: the subtraction is unsigned, so a longer name would
// wrap to a huge count and the string constructor would throw.
std::string padded(const std::string& name) { return name + std::string(kNameLength - name.size(), ' '); }

// The report lines of one name, CR LF included.
std::string extra(const std::string& name, char letter) {
  // The wording is spelled out here, apart from the report's own templates, so a change to those
  // shows up as a failed comparison.
  return padded(name) + "  IS EXTRA FILE IN AREA " + letter + "  \r\n";
}
std::string missing(const std::string& name, char letter) {
  return padded(name) + "  NOT FOUND IN DIRECTORY " + letter + "  \r\n";
}

// A whole CHCKFILE.TXT: the one-blank first line, then the lines given.
std::string report(const std::vector<std::string>& lines) {
  std::string text = " \r\n";
  for (const std::string& line : lines) text += line;
  return text;
}

// A board in memory: its catalogue, the area lines of SORT.DTA after the
// title, and the files that lie in the areas (a path ending in "/" is an
// empty directory).
struct Board {
  std::vector<NamedFile> catalogue;
  std::string areas;
  // No entry may be empty, as runCheck looks at the last character of each.
  std::vector<std::string> files;
};

// Runs the check alone on the board.
void runCheck(MemoryRun& run, const Board& board) {
  run.disk.writeFile("FILEINFO.DAT", namedFileInfo(board.catalogue));
  run.disk.writeFile("SORT.DTA", "Board\r\n" + board.areas);
  for (const std::string& file : board.files) {
    // The four bytes given to each file are counted in the capacity that
    // FullDiskWhileReportingKeepsWhatFit sets; a longer text here would change the room that test
    // leaves.
    if (file.back() == '/')
      run.disk.makeDirectory(file);
    else
      run.disk.writeFile(file, "data");
  }
  run.run("NO FC");
}

TEST(DirectoryCheck, ReportsTheNamesFoundOnOneSideOnly) {
  // 5 characters and 104 more make 109, the longest path captureArea accepts.
  const std::string path109 = "AREA\\" + std::string(104, 'X');
  struct Case {
    std::string what;
    Board board;
    // Expected after the blank first line, in this order: within one area the extra files come
    // before the missing ones, as reportArea goes through the table once for each kind.
    std::vector<std::string> lines;
  } cases[] = {
      {"names that agree write nothing, whatever the host's case",
       {{{"X.ZIP", 'A'}, {"Y.ZIP", 'A'}, {"Z.ZIP", 'B'}}, "A AREA\r\n", {"AREA/X.ZIP", "AREA/y.zip"}},
       {}},
      {"areas in the order of SORT.DTA, one name each",
       {{{"GONE.ZIP", 'B'}, {"KEPT.ZIP", 'A'}}, "B AREA1\r\nA AREA2\r\n", {"AREA1/", "AREA2/KEPT.ZIP", "AREA2/NEW.ZIP"}},
       {missing("GONE.ZIP", 'B'), extra("NEW.ZIP", 'A')}},
      {"extra files first, then missing ones, each in name order",
       {{{"B.ZIP", 'A'}, {"D.ZIP", 'A'}, {"F.ZIP", 'A'}}, "A AREA\r\n", {"AREA/E.ZIP", "AREA/D.ZIP", "AREA/C.ZIP"}},
       {extra("C.ZIP", 'A'), extra("E.ZIP", 'A'), missing("B.ZIP", 'A'), missing("F.ZIP", 'A')}},
      // Of three equal names the last in sorted order stays: here a
      // catalogue entry, or with one more name the listing's.
      {"listed twice, file present",
       {{{"CHESS.ZIP", 'A'}, {"CHESS.ZIP", 'A'}}, "A AREA\r\n", {"AREA/CHESS.ZIP"}},
       {missing("CHESS.ZIP", 'A')}},
      {"listed twice, file present, another file there",
       {{{"CHESS.ZIP", 'A'}, {"CHESS.ZIP", 'A'}}, "A AREA\r\n", {"AREA/CHESS.ZIP", "AREA/ABC.ZIP"}},
       {extra("ABC.ZIP", 'A'), extra("CHESS.ZIP", 'A')}},
      {"listed twice or three times, file absent",
       {{{"A.ZIP", 'A'}, {"A.ZIP", 'A'}, {"B.ZIP", 'A'}, {"B.ZIP", 'A'}, {"B.ZIP", 'A'}}, "A AREA\r\n", {"AREA/"}},
       {missing("B.ZIP", 'A')}},
      {"a catalogue name in lower case is on both sides",
       {{{"readme", 'A'}, {"README.TXT", 'A'}}, "A AREA\r\n", {"AREA/README", "AREA/readme.txt"}},
       {extra("README", 'A'), missing("readme", 'A')}},
      {"names beginning after Z are found",
       {{{"_SETUP.EXE", 'A'}, {"~WORK.TMP", 'A'}, {"{X}.TXT", 'A'}}, "A AREA\r\n",
        {"AREA/_setup.exe", "AREA/~work.tmp", "AREA/{x}.txt"}},
       {}},
      {"a subdirectory is not a file",
       {{{"GAMES", 'A'}}, "A AREA\r\n", {"AREA/GAMES/", "AREA/SUB.DIR/"}},
       {missing("GAMES", 'A')}},
      {"no directory there: every name is missing",
       {{{"X.ZIP", 'A'}, {"FILE.ZIP", 'B'}}, "A NOWHERE\r\nB AREA\\FILE.ZIP\r\n", {"AREA/FILE.ZIP"}},
       {missing("X.ZIP", 'A'), missing("FILE.ZIP", 'B')}},
      {"a path of 109 characters is checked",
       {{{"X.ZIP", 'A'}}, "A " + path109 + "\r\n", {}},
       {missing("X.ZIP", 'A')}},
      {"one letter on two rows: each row with its own directory",
       {{{"X.ZIP", 'A'}}, "A AREA1\r\nA AREA2\r\n", {"AREA1/X.ZIP", "AREA2/Y.ZIP"}},
       {extra("Y.ZIP", 'A'), missing("X.ZIP", 'A')}},
      {"an invalid letter stops the check, later rows unchecked",
       {{{"X.ZIP", 'A'}, {"Y.ZIP", 'B'}, {"Z.ZIP", 'C'}}, "A AREA\r\n1 AREA\r\nB AREA\r\n\r\nC AREA\r\n", {}},
       {missing("X.ZIP", 'A')}},
      {"an invalid letter in row 1", {{{"X.ZIP", 'B'}}, "\r\nB AREA\r\n", {}}, {}},
      {"no areas", {{{"X.ZIP", 'A'}}, "", {}}, {}},
      {"an area without names and an empty directory", {{{"X.ZIP", 'B'}}, "A AREA\r\n", {"AREA/"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run;
    // Longer than the three bytes of an empty report, so a file that was not cut to nothing on
    // creation would show its old tail in the cases that expect no lines.
    run.disk.writeFile("CHCKFILE.TXT", "an old report, replaced\r\n");
    runCheck(run, c.board);
    EXPECT_EQ(0, run.status) << run.errors.str();
    EXPECT_EQ(report(c.lines), run.disk.content("CHCKFILE.TXT"));
    // Holds as well for the boards on which no area is reached and no listing is made.
    EXPECT_FALSE(run.disk.exists("TEMP2.$$$"));
  }
}

// 2000 catalogue names and 1000 listed ones fill the table to its last row. addEntry fails when
// the table is already full before adding, so the 3000th name still goes in and one more would be
// error 9.
TEST(DirectoryCheck, AreaOfExactly3000NamesIsCheckedInFull) {
  // 2000 catalogue names, of which the directory holds the last 1000.
  Board board{{}, "A AREA\r\n", {}};
  std::vector<std::string> gone;
  for (int i = 1; i <= 2000; ++i) {
    std::string name = "FILE" + std::to_string(i) + ".ZIP";
    board.catalogue.push_back({name, 'A'});
    // Names 1001 to 2000 lie on both sides and cancel out; 1 to 1000 stay as missing.
    if (i > 1000)
      board.files.push_back("AREA/" + name);
    else
      gone.push_back(name);
  }
  // The order is that of text, not of numbers: FILE1.ZIP, FILE10.ZIP, then much later FILE2.ZIP,
  // as '.' sorts before the digits and '1' before '2'.
  std::sort(gone.begin(), gone.end(), [](const std::string& a, const std::string& b) { return padded(a) < padded(b); });
  std::vector<std::string> lines;
  for (const std::string& name : gone) lines.push_back(missing(name, 'A'));

  MemoryRun run;
  runCheck(run, board);
  EXPECT_EQ(0, run.status) << run.errors.str();
  EXPECT_EQ(report(lines), run.disk.content("CHCKFILE.TXT"));
}

// The trap's location tells the area's row and the part of its check; the
// report keeps the areas finished before.
TEST(DirectoryCheck, FailureNamesTheAreaRowAndThePartOfItsCheck) {
  // 5 and 105 characters make 110, one over the limit.
  const std::string path110 = "AREA\\" + std::string(105, 'X');
  std::vector<NamedFile> names3001;
  // All from the catalogue, so the table overflows before the directory is looked at.
  for (int i = 1; i <= 3001; ++i) names3001.push_back({"F" + std::to_string(i), 'A'});
  // Area A is checked to its end first and leaves its one line in the report; area B then runs
  // over.
  Board listing3001{{{"X.ZIP", 'A'}}, "A AREA1\r\nB AREA2\r\n", {"AREA1/"}};
  for (int i = 1; i <= 2000; ++i) listing3001.catalogue.push_back({"F" + std::to_string(i), 'B'});
  // 2000 catalogue names fit, and so do the first 1000 listed ones; the 1001st is the 3001st name
  // of the area and fails while the listing is read back.
  for (int i = 1; i <= 1001; ++i) listing3001.files.push_back("AREA2/G" + std::to_string(i));

  struct Case {
    std::string what;
    Board board;
    int status;
    // The last four digits are the area row and the part of its check, two each: 0101 is row 1
    // gathering catalogue names, 0202 row 2 at its listing, 0204 row 2 reading the entries.
    std::string address;
    std::string error;
    // Lines of area A alone. Area B fails in captureArea, before reportArea could write anything
    // for it.
    std::vector<std::string> lines;
    bool listed;  // TEMP2.$$$ was written
  } cases[] = {
      {"3001 catalogue names", {names3001, "A AREA\r\n", {}}, 9, "000A:0101",
       "velmorix: error 9: Subscript out of range: the check of area A (SORT.DTA line 2): over 3000 names, "
       "catalogue and directory together", {}, false},
      {"a path of 110 characters", {{{"X.ZIP", 'A'}}, "A AREA\r\nB " + path110 + "\r\n", {"AREA/"}}, 5,
       "000A:0202",
       "velmorix: error 5: Illegal function call: the path of area B (SORT.DTA line 3) is 110 characters, over "
       "109: " + path110,
       {missing("X.ZIP", 'A')}, false},
      {"a drive no variable maps", {{{"X.ZIP", 'A'}}, "A AREA\r\nB D:\\UPLOADS\r\n", {"AREA/"}}, 76, "000A:0202",
       "velmorix: error 76: Path not found: D:\\UPLOADS of area B (SORT.DTA line 3): VELMORIX_DRIVE_D is unset or empty",
       {missing("X.ZIP", 'A')}, false},
      {"a drive mapped to no directory", {{{"X.ZIP", 'A'}}, "A AREA\r\nB E:\\UPLOADS\r\n", {"AREA/"}}, 76,
       "000A:0202",
       "velmorix: error 76: Path not found: E:\\UPLOADS of area B (SORT.DTA line 3): VELMORIX_DRIVE_E names no "
       "directory: /gone",
       {missing("X.ZIP", 'A')}, false},
      {"a directory that cannot be read", {{{"X.ZIP", 'A'}}, "A AREA\r\nB LOCKED\r\n", {"AREA/"}}, 70,
       "000A:0202",
       "velmorix: error 70: Permission denied: LOCKED of area B (SORT.DTA line 3): the directory cannot be read",
       {missing("X.ZIP", 'A')}, false},
      {"a directory above that cannot be searched", {{{"X.ZIP", 'A'}}, "A AREA\r\nB SHUT\\UTILS\r\n", {"AREA/"}},
       70, "000A:0202",
       "velmorix: error 70: Permission denied: SHUT\\UTILS of area B (SORT.DTA line 3): a directory on the way to "
       "SHUT/UTILS cannot be searched",
       {missing("X.ZIP", 'A')}, false},
      {"a drive that cannot be listed to find the area's spelling",
       {{{"X.ZIP", 'A'}}, "A AREA\r\nB F:\\UPLOADS\r\n", {"AREA/"}}, 70, "000A:0202",
       "velmorix: error 70: Permission denied: F:\\UPLOADS of area B (SORT.DTA line 3): /closed cannot be listed "
       "and holds no UPLOADS in upper case",
       {missing("X.ZIP", 'A')}, false},
      {"a drive that cannot be searched", {{{"X.ZIP", 'A'}}, "A AREA\r\nB G:\\\r\n", {"AREA/"}}, 70, "000A:0202",
       "velmorix: error 70: Permission denied: G:\\ of area B (SORT.DTA line 3): a directory on the way to "
       "/fenced/inner cannot be searched",
       {missing("X.ZIP", 'A')}, false},
      {"the 3001st name from the listing", listing3001, 9, "000A:0204",
       "velmorix: error 9: Subscript out of range: the check of area B (SORT.DTA line 3): over 3000 names, "
       "catalogue and directory together", {missing("X.ZIP", 'A')}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run;
    // The table is indexed from drive A, so E is entry 4. D is left without a directory for the
    // case of the unmapped drive.
    run.drives.directory['E' - 'A'] = "/gone";
    run.disk.writeFile("/gone", "a file, not a directory");
    run.disk.makeDirectory("LOCKED");
    run.disk.setUnreadable("LOCKED");
    // Neither listed nor searched, as a directory of another user's.
    run.disk.makeDirectory("SHUT/UTILS");
    run.disk.setUnreadable("SHUT");
    run.disk.setUnsearchable("SHUT");
    // Searched but not listed, its area spelled in lower case.
    run.drives.directory['F' - 'A'] = "/closed";
    run.disk.makeDirectory("/closed/uploads");
    run.disk.setUnreadable("/closed");
    // The drive's directory exists, but its parent cannot be searched. That is error 70 and not
    // 76, because the area may well be there.
    run.drives.directory['G' - 'A'] = "/fenced/inner";
    run.disk.makeDirectory("/fenced/inner");
    run.disk.setUnsearchable("/fenced");
    runCheck(run, c.board);
    EXPECT_EQ(c.status, run.status);
    // The whole error output is compared, so a warning written before the failure would fail the
    // case too.
    EXPECT_EQ(c.error + "\n", run.errors.str());
    EXPECT_NE(std::string::npos, run.display.log().find(" in module ZOTRAVE1 at address " + c.address + "\n"))
        << run.display.log();
    EXPECT_EQ(report(c.lines), run.disk.content("CHCKFILE.TXT"));
    // Nothing is listed for a path too long to list.
    if (!c.listed) {
      // The other cases fail before writeDirectoryListing is reached. The 3001st name from the
      // listing fails before captureArea erases the file, and nothing is asserted about the file
      // there.
      EXPECT_FALSE(run.disk.exists("TEMP2.$$$"));
    }
  }
}

// The disk of a run on which, as the first area's listing file is erased,
// another program changes CHCKFILE.TXT.
class ReportChangingDisk : public ForwardingDisk {
 public:
  // The change may be null, for the case in which nothing happens to the report; remove tests for
  // that, as calling an empty function would throw.
  ReportChangingDisk(MemoryDisk& disk, std::function<void(MemoryDisk&)> change)
      : ForwardingDisk(disk), memory_(disk), change_(std::move(change)) {}
  void remove(const std::string& path) override {
    ForwardingDisk::remove(path);
    // Taking the change out before calling it makes it happen once, at the first area. captureArea
    // erases the listing just before reportArea opens the report, so the lines of both areas are
    // written after the change.
    if (path == "TEMP2.$$$" && change_) std::exchange(change_, nullptr)(memory_);
  }

 private:
  MemoryDisk& memory_;
  std::function<void(MemoryDisk&)> change_;
};

// The check keeps CHCKFILE.TXT open from area to area; the lines of each
// area still go where its name leads when they are written, after what the
// file then holds.
TEST(DirectoryCheck, ReportChangedBetweenAreasIsWrittenAsItThenStands) {
  const std::string areaA = extra("NEW.ZIP", 'A');
  const std::string areaB = missing("GONE.ZIP", 'B');
  struct Case {
    std::string what;
    std::function<void(MemoryDisk&)> change;
    // The whole file expected. In the Ctrl-Z case the file is 4 bytes long where the check's
    // writes ended at 3, so it is opened again by name, and the lines of area A take the place of
    // the Ctrl-Z.
    std::string report;
  } cases[] = {
      {"left alone", nullptr, report({areaA, areaB})},
      {"written to in place", [](MemoryDisk& d) { d.writeFile("CHCKFILE.TXT", d.content("CHCKFILE.TXT") + "NOTE\r\n"); },
       " \r\nNOTE\r\n" + areaA + areaB},
      {"ended with a Ctrl-Z", [](MemoryDisk& d) { d.writeFile("CHCKFILE.TXT", d.content("CHCKFILE.TXT") + "\x1A"); },
       report({areaA, areaB})},
      {"replaced by another file",
       [](MemoryDisk& d) {
         // The new file holds 7 bytes where the check had written 3, so openCheckReport does not
         // go on with the file it holds but opens the one the name now reaches.
         d.remove("CHCKFILE.TXT");
         d.writeFile("CHCKFILE.TXT", "OTHER\r\n");
       },
       "OTHER\r\n" + areaA + areaB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRun run;
    ReportChangingDisk disk(run.disk, c.change);
    // The program works through the wrapper, while runCheck and the assertions use the memory disk
    // beneath it.
    run.seenDisk = &disk;
    runCheck(run, {{{"GONE.ZIP", 'B'}}, "A AREA1\r\nB AREA2\r\n", {"AREA1/NEW.ZIP", "AREA2/"}});
    EXPECT_EQ(0, run.status) << run.errors.str();
    EXPECT_EQ(c.report, run.disk.content("CHCKFILE.TXT"));
  }
}

// A disk that fills while an area's lines are written: error 61 at the
// area's reporting, and the report keeps the areas before and what fit.
TEST(DirectoryCheck, FullDiskWhileReportingKeepsWhatFit) {
  Board board{{}, "A AREA1\r\nB AREA2\r\n", {"AREA1/NEW.ZIP"}};
  std::vector<std::string> lines = {extra("NEW.ZIP", 'A')};
  // Numbers of two digits throughout, so the order of creation is also the name order of the
  // report and the lines need no sorting.
  for (int i = 10; i < 40; ++i) {
    board.files.push_back("AREA2/FILE" + std::to_string(i) + ".ZIP");
    lines.push_back(extra("FILE" + std::to_string(i) + ".ZIP", 'B'));
  }
  const std::string full = report(lines);
  MemoryRun run;
  // Room for the second area's listing file, not for its 30 lines.
  const uint64_t room = 800;
  // What lies on the disk before the check, plus the report as it stands after area 1, plus the
  // room. The listing is erased before the report is written, so all 800 bytes are free for the
  // lines of area 2.
  run.disk.setCapacity(namedFileInfo(board.catalogue).size() + std::string("Board\r\n").size() +
                       board.areas.size() + 4 * board.files.size() + report({lines[0]}).size() + room);
  runCheck(run, board);
  EXPECT_EQ(61, run.status);
  EXPECT_EQ("velmorix: error 61: Disk full: CHCKFILE.TXT\n", run.errors.str());
  // Row 2, part 5: the reporting.
  EXPECT_NE(std::string::npos, run.display.log().find(" at address 000A:0205\n")) << run.display.log();
  std::string kept = run.disk.content("CHCKFILE.TXT");
  // A line takes 42 bytes, so 30 of them need 1260. The 800 bytes hold 19 whole lines (798) and
  // the first 2 bytes of the next.
  EXPECT_EQ(report({lines[0]}).size() + room, kept.size());
  // Compared as a prefix, since the text breaks off inside a line.
  EXPECT_EQ(full.substr(0, kept.size()), kept);
  EXPECT_FALSE(run.disk.exists("TEMP2.$$$"));
}

TEST(DirectoryCheck, EachAreaStandsOnItsOwnClearedScreen) {
  MemoryRun run;
  runCheck(run, {{{"CHESS.ZIP", 'G'}, {"MAZE.ARC", 'G'}, {"PONG.ZIP", 'G'}},
                 "G UPLOADS\r\nA AREA\r\n",
                 {"UPLOADS/CHESS.ZIP", "UPLOADS/README", "UPLOADS/PONG.ZIP", "AREA/"}});
  ASSERT_EQ(0, run.status) << run.errors.str();

  // Columns count from 1. The text has to end within the screen's width, as the number of blanks
  // after it is unsigned.
  auto row = [](int column, const std::string& text) {
    std::string line = std::string(column - 1, ' ') + text;
    return line + std::string(ScreenImage::kColumns - line.size(), ' ');
  };
  struct Expected {
    char letter;
    // Area G gathers six names, three from the catalogue and three from its directory, and shows
    // 3, 1, 0; area A gathers none and shows a lone 0.
    std::string gaps;
  } areas[] = {{'G', " 3   1   0  "}, {'A', " 0  "}};
  std::vector<ScreenImage> screens;
  for (const ScreenImage& screen : run.display.cleared())
    if (screen.rowText(15).find("GETTING DIRECTORY") != std::string::npos) screens.push_back(screen);
  // The loop below takes its expectations by screen number, so a third screen would reach past the
  // two entries.
  ASSERT_EQ(2u, screens.size());
  for (size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(areas[i].letter);
    for (int r = 1; r <= ScreenImage::kRows; ++r) {
      // Rows not named below must be blank, so anything left standing from area G would show on
      // the screen of area A.
      std::string expected = row(1, "");
      if (r == 15) expected = row(22, std::string("GETTING DIRECTORY OF FILE AREA ") + areas[i].letter);
      if (r == 18) expected = row(22, std::string("Organizing Directory and File Area ") + areas[i].letter);
      // Expected for area A too, though it has no names to sort.
      if (r == 19) expected = row(28, "Sorting on Name");
      if (r == 20) expected = row(1, areas[i].gaps);
      if (r == 21) expected = row(14, "WRITING MISSING FILES AND EXTRA FILES TO CHCKFILE.TXT");
      EXPECT_EQ(expected, screens[i].rowText(r)) << "row " << r;
    }
  }
}

// With three equal names, rows 1 and 2 are cancelled first; row 2 then begins with NUL and no
// longer equals row 3, which stays. A fourth equal name would pair with the third.
TEST(CancelPairs, EqualNeighboursGoTwoByTwo) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> left;  // "" where a name was cancelled
  } cases[] = {
      {{"A"}, {"A"}},
      {{"A", "A"}, {"", ""}},
      {{"A", "A", "A"}, {"", "", "A"}},
      {{"A", "A", "A", "A"}, {"", "", "", ""}},
      {{"A", "B", "B", "C", "C", "C"}, {"A", "", "", "", "", "C"}},
      // All 13 characters count.
      {{"A.ZIP", "A.ZIP        "}, {"", ""}},
      {{"ABCDEFGHIJKLM", "ABCDEFGHIJKLN"}, {"ABCDEFGHIJKLM", "ABCDEFGHIJKLN"}},
  };
  // Built from counts, as a string made from a plain literal would end at the NUL.
  const std::string cancelled = std::string(1, '\0') + std::string(12, ' ');
  for (const Case& c : cases) {
    CheckTable table;
    int count = static_cast<int>(c.names.size());
    // Marks alternate: only the names are compared.
    for (int i = 1; i <= count; ++i)
      table.set(i, c.names[i - 1].data(), c.names[i - 1].size(), 'A', i % 2 ? kFromCatalogue : kFromDirectory);
    // A name beyond the count takes no part.
    table.set(count + 1, c.names.back().data(), c.names.back().size(), 'A', kFromDirectory);
    // Works in place and moves no row, so each result is looked up at the index its name had.
    cancelPairs(table, count);
    for (int i = 1; i <= count; ++i) {
      const std::string& left = c.left[i - 1];
      // The length is given because a cancelled name begins with NUL and would otherwise read as
      // empty.
      EXPECT_EQ(left.empty() ? cancelled : padded(left), std::string(table.name(i), kNameLength))
          << testing::PrintToString(c.names) << " row " << i;
    }
    // The row after the count repeats the last name, so a loop going one step too far would cancel
    // it. With the single name A, count is 1 and both rows keep their A.
    EXPECT_EQ(padded(c.names.back()), std::string(table.name(count + 1), kNameLength));
  }
}

}  // namespace
}  // namespace velmorix
