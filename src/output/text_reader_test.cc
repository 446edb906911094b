#include "output/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace velmorix {
namespace {

// A file whose length, as taken when it was opened, may be behind what it
// holds now: another program went on writing it.
class GrowingFile : public HostFile {
 public:
  GrowingFile(std::string content, uint64_t lengthTaken) : content_(std::move(content)), lengthTaken_(lengthTaken) {}
  uint64_t size() override { return lengthTaken_; }
  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    if (offset >= content_.size()) return 0;
    size_t got = std::min(n, content_.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, content_.data() + offset, got);
    return got;
  }
  std::unique_ptr<FileView> view(size_t) override { return nullptr; }
  void writeAt(uint64_t, const char*, size_t) override {}
  FileStatus status() override { return {}; }
  void truncate() override {}

 private:
  std::string content_;
  uint64_t lengthTaken_;
};

// Every byte of the file is read, however its length when opened compares
// with what it holds and with the reader's buffer.
TEST(TextReaderTest, ReadsEveryByteWhateverLengthTheFileHadWhenOpened) {
  std::string lines;
  for (int i = 0; lines.size() < 200000; ++i) lines += "line " + std::to_string(i) + "\r\n";
  struct Case {
    size_t content;
    uint64_t lengthTaken;
  } cases[] = {{985, 985}, {985, 0}, {985, 10}, {985, 984}, {200000, 985}, {200000, 65535}, {200000, 200000},
               {65536, 65535}, {65537, 65536}};
  for (const Case& c : cases) {
    std::string content = lines.substr(0, c.content);
    TextReader reader(std::make_unique<GrowingFile>(content, c.lengthTaken));
    std::string read;
    for (std::string_view rest; !(rest = reader.buffered()).empty(); reader.skip(rest.size())) read += rest;
    EXPECT_TRUE(read == content) << c.content << " bytes, " << c.lengthTaken << " when opened: " << read.size() << " read";
  }
}

}  // namespace
}  // namespace velmorix
