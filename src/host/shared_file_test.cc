#include "host/shared_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace velmorix {
namespace {

// A file written through one channel's handle and read back through the
// next stays open between them, whichever holder goes last, and is closed
// once all have gone.
TEST(SharedFileTest, OneOpenFileServesEachHandleAndClosesAfterTheLast) {
  std::string path = makeScratchDirectory() + "/LISTING.$$$";
  std::unique_ptr<Disk> disk = makeRealDisk();
  size_t before = openDescriptors();
  std::unique_ptr<HostFile> reader;
  {
    SharedFile shared(disk->open(path, OpenMode::kScratch));
    EXPECT_EQ(0u, shared.writtenEnd());
    std::unique_ptr<HostFile> writer = shared.handle();
    writer->writeAt(0, "head\r\n", 6);
    writer->writeAt(2, "AD", 2);
    writer.reset();
    EXPECT_EQ(6u, shared.writtenEnd());
    EXPECT_EQ(6u, shared.file().size());
    reader = shared.handle();
  }
  EXPECT_EQ(before + 1, openDescriptors());
  char bytes[8] = {};
  EXPECT_EQ(6u, reader->readAt(0, bytes, sizeof bytes));
  EXPECT_EQ("heAD\r\n", std::string(bytes, 6));
  EXPECT_EQ(FileStatus::kFile, reader->status().kind);
  reader.reset();
  EXPECT_EQ(before, openDescriptors());
}

}  // namespace
}  // namespace velmorix
