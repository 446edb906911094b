#include "run/run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>

#include "catalogue/record.h"
#include "support/memory_disk.h"
#include "support/memory_out.h"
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

// A view of FILEINFO.DAT that shows what is written into it afterwards, as
// the mapped view of the real host does.
class LiveView : public FileView {
 public:
  explicit LiveView(std::string bytes) : bytes_(std::move(bytes)) {}
  const char* bytes() const override { return bytes_.data(); }
  bool cutShort() const override { return false; }
  // Record n's bytes, written in place.
  char* record(int n) { return bytes_.data() + recordOffset(n); }

 private:
  std::string bytes_;
};

// An open file whose view is a LiveView, kept where the disk can write it.
class LiveViewFile : public HostFile {
 public:
  LiveViewFile(std::unique_ptr<HostFile> file, LiveView** live) : file_(std::move(file)), live_(live) {}
  uint64_t size() override { return file_->size(); }
  size_t readAt(uint64_t offset, char* buffer, size_t n) override { return file_->readAt(offset, buffer, n); }
  std::unique_ptr<FileView> view(size_t n) override {
    std::string bytes(n, '\0');
    bytes.resize(file_->readAt(0, bytes.data(), n));
    bytes.resize(n, '\0');
    auto view = std::make_unique<LiveView>(std::move(bytes));
    *live_ = view.get();
    return view;
  }
  void writeAt(uint64_t offset, const char* data, size_t n) override { file_->writeAt(offset, data, n); }
  FileStatus status() override { return file_->status(); }
  void truncate() override { file_->truncate(); }

 private:
  std::unique_ptr<HostFile> file_;
  LiveView** live_;
};

// A disk on which the board writes into the catalogue the run has loaded,
// as the run opens a given output: the change is made to the view the run
// reads the records from.
class CatalogueWritingDisk : public MemoryDisk {
 public:
  CatalogueWritingDisk(std::string output, std::function<void(LiveView&)> change)
      : output_(std::move(output)), change_(std::move(change)) {}
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    if (path == output_ && live_ != nullptr) change_(*live_);
    std::unique_ptr<HostFile> file = MemoryDisk::open(path, mode);
    if (path == "FILEINFO.DAT") return std::make_unique<LiveViewFile>(std::move(file), &live_);
    return file;
  }
  std::unique_ptr<NewVersion> createNewVersion(const std::string& path) override {
    if (path == output_ && live_ != nullptr) change_(*live_);
    return MemoryDisk::createNewVersion(path);
  }

 private:
  std::string output_;
  std::function<void(LiveView&)> change_;
  LiveView* live_ = nullptr;
};

// A record an output takes must hold the name it was loaded with: where the
// board has put another file in its place, the output stops and the run
// fails with 62, so that the nightly run is made again. A change that keeps
// the name is listed as it stands.
TEST(RunTest, RecordRewrittenDuringTheRun) {
  const std::string replaced =
      "velmorix: error 62: Input past end of file: FILEINFO.DAT, changed by another program during the run: "
      "record 2 no longer holds the file it was read with; run again\n";
  auto newFile = [](LiveView& view) {
    FileInfoValues values = fileIn('A', "NEWER.ZIP");
    values.description1 = "another file's description";
    std::memcpy(view.record(2), fileInfoRecord(values).data(), kRecordSize);
  };
  auto counted = [](LiveView& view) { ++view.record(2)[kDownloadCountOffset]; };
  auto described = [](LiveView& view) { std::memcpy(view.record(2) + kDescriptionLine1Offset, "NEW TEXT", 8); };
  auto respelled = [](LiveView& view) { view.record(2)[1] = 'a'; };
  struct Case {
    const char* what;
    const char* output;  // the change comes as the run opens it
    const char* tail;
    std::function<void(LiveView&)> change;
    std::string error;
    const char* listed;  // in the output, when it is written whole
  } cases[] = {
      {"another file in its place, master listing", "ALLFILES.TXT", "", newFile, replaced, nullptr},
      {"in the area listings", "FILEA.BBS", "NO BU", newFile, replaced, nullptr},
      {"in the health report", "HEALTH.TXT", "NO HE", newFile, replaced, nullptr},
      {"in the web page", "ALLFILES.HTM", "NO HT", newFile, replaced, nullptr},
      {"in the data", "ALLFILES.JSON", "NO JS", newFile, replaced, nullptr},
      {"in the new files", "NEWFILES.TXT", "NO NEW", newFile, replaced, nullptr},
      {"the name in another case", "ALLFILES.TXT", "", respelled, replaced, nullptr},
      {"a download counted", "ALLFILES.TXT", "", counted, "", "\r\n                  8              Second line"},
      {"a description rewritten", "ALLFILES.TXT", "", described, "", "NEW TEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogueWritingDisk disk(c.output, c.change);
    std::vector<FileInfoValues> files = exampleBoardFiles();  // PAINT.EXE, then ARCHIVE.ZIP
    for (FileInfoValues& file : files) file.date = "02-01-90";
    disk.writeFile("FILEINFO.DAT", fileInfoOf(files));
    disk.writeFile("SORT.DTA", "Title\r\nA\r\n");
    MemoryRun run;
    run.seenDisk = &disk;
    EXPECT_EQ(c.error.empty() ? 0 : 62, run.run(c.tail));
    EXPECT_EQ(c.error, run.errors.str());
    std::string output = disk.content(c.output);
    EXPECT_EQ(std::string::npos, output.find("NEWER.ZIP")) << output;
    EXPECT_EQ(std::string::npos, output.find("another file's")) << output;
    if (c.listed != nullptr) {
      EXPECT_NE(std::string::npos, output.find(c.listed)) << output;
    }
  }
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
