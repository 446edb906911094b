/*
 * Checks the exact bytes that numbers and text leave on the console and in text files. Each test
 * gets its own in-memory disk and display through the fixture. The file tests open by name, write
 * through writeText or writeNumber, close, and then compare what the disk holds. The test of write
 * sizes goes round the disk: it hands OutputTextFile a recording HostFile and a start offset.
 */
#include "output/text_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "base/failure.h"

namespace velmorix {
namespace {

class TextOutputTest : public ::testing::Test {
 protected:
  MemoryDisk disk;
  Files files{disk, Drives{}};
  Display display;
  Console console{display};
};

TEST_F(TextOutputTest, PlainNumberForm) {
  EXPECT_EQ(" 0 ", plainNumber(0));
  EXPECT_EQ(" 5 ", plainNumber(5));
  EXPECT_EQ(" 1500 ", plainNumber(1500));
  EXPECT_EQ("-12 ", plainNumber(-12));
  EXPECT_EQ("-32768 ", plainNumber(-32768));
  EXPECT_EQ(" 9223372036854775807 ", plainNumber(std::numeric_limits<long long>::max()));
  // This value has no positive counterpart in long long: a formatter that negated it first would
  // overflow.
  EXPECT_EQ("-9223372036854775808 ", plainNumber(std::numeric_limits<long long>::min()));
}

TEST_F(TextOutputTest, NumberOnTheScreenFitsAsAWholeItem) {
  // Column 78 of 80 leaves three columns, one too few, so the whole item moves to the start of row
  // 17 instead of being split.
  moveCursor(console, 16, 78);
  writeNumber(console, 25, false);  // " 25 " needs four columns
  EXPECT_EQ(17, console.screen.cursorRow());
  EXPECT_EQ(" 25 ", console.screen.rowText(17).substr(0, 4));
}

TEST_F(TextOutputTest, FileLinesEndWithCrLfAndNothingAfter) {
  OutputTextFile file = createTextFile(files, "OUT.TXT");
  writeText(file, "A", false);
  writeNumber(file, -7, true);
  writeText(file, "\f", true);
  writeText(file, "", true);
  closeTextFile(file);
  closeTextFile(file);
  EXPECT_EQ("A-7 \r\n\f\r\n\r\n", disk.content("OUT.TXT"));
}

TEST_F(TextOutputTest, CreateReplacesAnExistingFile) {
  disk.writeFile("OUT.TXT", "old content");
  OutputTextFile file = createTextFile(files, "out.txt");
  closeTextFile(file);
  EXPECT_EQ("", disk.content("OUT.TXT"));
  EXPECT_FALSE(disk.exists("out.txt"));
}

TEST_F(TextOutputTest, AppendOverwritesOnlyATrailingCtrlZ) {
  // Ctrl-Z (0x1a) is overwritten just when it is the last byte; one inside the file stays. The
  // literal is split before b because b is a hex digit and would join the escape.
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"line\r\n\x1a", "line\r\nnew\r\n"},
      {"a\x1a" "b\r\n", "a\x1a" "b\r\nnew\r\n"},
      {"", "new\r\n"},
      {"\x1a", "new\r\n"},
  };
  for (const Case& c : cases) {
    disk.writeFile("LOG.TXT", c.before);
    OutputTextFile file = appendTextFile(files, "LOG.TXT");
    writeText(file, "new", true);
    closeTextFile(file);
    EXPECT_EQ(c.after, disk.content("LOG.TXT"));
  }
  OutputTextFile file = appendTextFile(files, "FRESH.TXT");
  writeText(file, "x", true);
  closeTextFile(file);
  EXPECT_EQ("x\r\n", disk.content("FRESH.TXT"));
}

// A file that keeps what is written to it and where each write ends.
class WriteLog : public HostFile {
 public:
  WriteLog(std::string& content, std::vector<uint64_t>& ends) : content_(content), ends_(ends) {}
  uint64_t size() override { return content_.size(); }
  size_t readAt(uint64_t, char*, size_t) override { return 0; }
  std::unique_ptr<FileView> view(size_t) override { return nullptr; }
  void writeAt(uint64_t offset, const char* data, size_t n) override {
    // string::replace throws when the offset lies past the end, so the content grows first; a
    // write inside the content leaves its length alone.
    if (content_.size() < offset + n) content_.resize(offset + n);
    content_.replace(offset, n, data, n);
    ends_.push_back(offset + n);
  }
  FileStatus status() override { return {}; }
  void truncate() override { content_.clear(); }

 private:
  std::string& content_;
  std::vector<uint64_t>& ends_;
};

TEST_F(TextOutputTest, WritesEndOnWholePiecesOfTheFileUntilTheClose) {
  // Lines of many lengths, written from the start of a file and after what
  // a file already holds: every write but the last ends at a multiple of
  // 64 KB in the file, and the file holds every line in order.
  constexpr uint64_t kPiece = 1 << 16;
  // The last start is one byte short of a piece, so its first boundary comes after a single byte.
  for (uint64_t start : {uint64_t{0}, uint64_t{1000}, kPiece - 1}) {
    std::string content(start, '-');
    std::vector<uint64_t> ends;
    OutputTextFile file(std::make_unique<WriteLog>(content, ends), start);
    std::string expected = content;
    for (int i = 0; i < 3000; ++i) {
      std::string line(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
      writeText(file, line, true);
      expected += line + "\r\n";
    }
    closeTextFile(file);
    SCOPED_TRACE(start);
    EXPECT_EQ(expected, content);
    // The 3000 lines come to 149,685 bytes, more than two pieces. With fewer than two writes the
    // loop below would check nothing, and back() needs a vector that is not empty.
    ASSERT_GE(ends.size(), 2u);
    for (size_t k = 0; k + 1 < ends.size(); ++k) EXPECT_EQ(0u, ends[k] % kPiece) << k;
    EXPECT_EQ(expected.size(), ends.back());
  }
}

TEST_F(TextOutputTest, DiskFullIs61AndEarlierBytesStay) {
  OutputTextFile file = createTextFile(files, "BIG.TXT");
  std::string line(1000, 'x');
  disk.setCapacity(100 * 1002 + 500);
  try {
    // The lines need 1,002,000 bytes against room for 100,700. Writes are buffered, so the failure
    // may surface in a later writeText or in the close; both stand inside the try.
    for (int i = 0; i < 1000; ++i) writeText(file, line, true);
    closeTextFile(file);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(61, failure.number());
  }
  closeTextFile(file);  // what the trap does: no second failure
  std::string content = disk.content("BIG.TXT");
  // The write that failed still kept the bytes that fitted: 100 whole lines and 500 bytes of the
  // next.
  EXPECT_EQ(100u * 1002 + 500, content.size());
  EXPECT_EQ(line + "\r\n", content.substr(0, 1002));
}

}  // namespace
}  // namespace velmorix
