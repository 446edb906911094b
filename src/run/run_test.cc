#include "run/run.h"

#include <gtest/gtest.h>

#include <new>

#include "support/memory_disk.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

TEST(RunTest, UsageAndVersionTouchNoFile) {
  MemoryRun run;
  EXPECT_EQ(0, run.run("--version"));
  EXPECT_EQ(0, run.out.str().rfind("velmorix ", 0));
  EXPECT_FALSE(run.disk.exists("FILEINFO.DAT"));
  EXPECT_EQ("", run.display.log());
}

// A disk that runs out of memory when a file of the given name is opened.
class ShortOfMemoryDisk : public MemoryDisk {
 public:
  explicit ShortOfMemoryDisk(std::string name) : name_(std::move(name)) {}
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    if (path == name_) throw std::bad_alloc();
    return MemoryDisk::open(path, mode);
  }

 private:
  std::string name_;
};

// A failure that names nothing itself is named by the step it came in.
TEST(RunTest, FailureWithoutSubjectIsNamedByItsStep) {
  for (const auto& [name, step] : {std::pair{"SORT.DTA", "reading SORT.DTA"},
                                   std::pair{"ALLFILES.TXT", "writing the master listing"}}) {
    ShortOfMemoryDisk disk(name);
    disk.writeFile("FILEINFO.DAT", "");
    disk.writeFile("SORT.DTA", "Title\r\nA\r\n");
    MemoryRun run;
    run.seenDisk = &disk;
    EXPECT_EQ(7, run.run(""));
    EXPECT_EQ(std::string("velmorix: error 7: Out of memory: while ") + step + "\n", run.errors.str());
  }
}

// A disk on which another program cuts FILEINFO.DAT short as the run
// creates the master listing.
class CatalogueCuttingDisk : public MemoryDisk {
 public:
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    if (path == "ALLFILES.TXT") writeFile("FILEINFO.DAT", "");
    return MemoryDisk::open(path, mode);
  }
};

// The listings of a catalogue cut short while the run read it are not
// whole: they are written, and the run fails once they are.
TEST(RunTest, CatalogueCutShortWhileReadFailsTheRun) {
  CatalogueCuttingDisk disk;
  disk.writeFile("FILEINFO.DAT", fileInfoFile({fileInfoRecord(fileIn('A', "ONE.ZIP"))}));
  disk.writeFile("SORT.DTA", "Title\r\nA\r\n");
  MemoryRun run;
  run.seenDisk = &disk;
  EXPECT_EQ(62, run.run(""));
  EXPECT_EQ("velmorix: error 62: Input past end of file: FILEINFO.DAT, cut short by another program while the run "
            "read it\n",
            run.errors.str());
  EXPECT_NE(std::string::npos, disk.content("ALLFILES.TXT").find("ONE.ZIP"));
}

// A terminal with a person at it: the screen as it stood when the run
// waited for the key.
class KeyDisplay : public Display {
 public:
  void show(const ScreenImage& screen) override { shown = screen; }
  bool canAskForKey() override { return true; }
  ScreenImage shown;
};

// Before the trap waits for the key its screen names what failed, on row 25
// below the rows that scroll, so the trap's own lines stay where they were.
TEST(RunTest, TrapShowsTheSubjectBelowItsLinesBeforeTheKey) {
  auto padded = [](const std::string& text) { return text + std::string(ScreenImage::kColumns - text.size(), ' '); };
  const std::string path110 = "AREA\\" + std::string(105, 'X');
  struct Case {
    std::string sortDta;
    std::string tail;
    std::string row25;
    std::string error;
  } cases[] = {
      {"", "", "SORT.DTA", "File not found"},
      {std::string(100, 'T') + "\r\nA\r\n", "", "the title (SORT.DTA line 1) is 100 characters, over 61",
       "Illegal function call"},
      {"Title\r\nA " + path110 + "\r\n", "NO FC",
       "the path of area A (SORT.DTA line 2) is 110 characters, over 109: AREA\\XXXXXX...", "Illegal function call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row25);
    MemoryDisk disk;
    if (!c.sortDta.empty()) disk.writeFile("SORT.DTA", c.sortDta);
    disk.writeFile("FILEINFO.DAT", namedFileInfo({{"X.ZIP", 'A'}}));
    KeyDisplay display;
    FixedClock clock{Date{6, 2, 1990}};
    MemoryOut out, errors;
    Host host{disk, Drives{}, display, clock, out, errors};
    EXPECT_NE(0, runProgram(c.tail, host));
    const ScreenImage& screen = display.shown;
    EXPECT_EQ(padded(c.row25), screen.rowText(25));
    int first = 1;
    while (first <= 24 && screen.rowText(first).find("Unrecoverable error") == std::string::npos) ++first;
    ASSERT_LE(first + 4, 24);
    EXPECT_EQ("", screen.rowText(first + 1).substr(0, screen.rowText(first + 1).find_last_not_of(' ') + 1));
    EXPECT_EQ(0u, screen.rowText(first + 2).find(c.error + " in module"));
    EXPECT_EQ(padded("Hit any key to return to system"), screen.rowText(first + 4));
    EXPECT_EQ(first + 4, screen.cursorRow);
  }
}

}  // namespace
}  // namespace velmorix
