/*
 * Checks which bytes CatalogueRecords hands out for a record number when the file is whole, cut
 * inside a record, empty, too long or rewritten while held. Each test writes FILEINFO.DAT to a
 * disk in memory, reads it through the fixture and compares records byte for byte with what was
 * written.
 */
#include "catalogue/catalogue_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "support/fixture.h"

namespace velmorix {
namespace {

// One disk and one set of records serve a whole test, so a second readFrom replaces what the first
// one held. The file handle is gone when readFrom returns; the tests then work on the view alone.
class ReadRecords : public testing::Test {
 protected:
  // The records of a catalogue file of the given bytes.
  const CatalogueRecords& readFrom(const std::string& content) {
    disk.writeFile("FILEINFO.DAT", content);
    std::unique_ptr<HostFile> file = disk.open("FILEINFO.DAT", OpenMode::kRead);
    records.read(*file, file->size());
    return records;
  }
  // Declared before the records, so it is destroyed after them and the view they hold.
  MemoryDisk disk;
  CatalogueRecords records;
};

TEST_F(ReadRecords, RecordsFollowTheHeadWithoutGaps) {
  EXPECT_EQ(163u, recordOffset(1));
  EXPECT_EQ(325u, recordOffset(2));
  FileInfoValues one = fileIn('A', "ONE.ZIP");
  FileInfoValues two = fileIn('A', "TWO.ZIP");
  readFrom(fileInfoFile({fileInfoRecord(one), fileInfoRecord(two)}));
  EXPECT_EQ(2, records.count());
  EXPECT_EQ(fileInfoRecord(one), std::string(records.record(1).bytes.data(), 162));
  EXPECT_EQ(fileInfoRecord(two), std::string(records.record(2).bytes.data(), 162));
}

TEST_F(ReadRecords, MissingBytesReadAsNul) {
  FileInfoValues values = fileIn('A', "CUT.ZIP");
  // Values other than zero, so that the zeros expected below can come only from the missing bytes.
  values.areaLetter = 'B';
  values.downloads = 7;
  values.size = 1000;
  std::string whole = fileInfoRecord(values);
  // Past the head stand 162 + 100 = 262 bytes, which round up to two records.
  readFrom(fileInfoFile({whole, whole.substr(0, 100)}));
  ASSERT_EQ(2, records.count());
  const FileInfoRecord& record = records.record(2);
  EXPECT_EQ(whole.substr(0, 100), std::string(record.bytes.data(), 100));
  EXPECT_EQ(std::string(62, '\0'), std::string(record.bytes.data() + 100, 62));
  EXPECT_EQ("", record.uploaderName());
  EXPECT_EQ(0, record.areaLetter());
  EXPECT_EQ(0, record.downloadCount());
  EXPECT_LT(record.fileSize(), 0.5f);
}

TEST_F(ReadRecords, NumbersTheFileDoesNotHoldAreAllNul) {
  const std::string nul(162, '\0');
  // A head alone holds no record; one byte past it is a record.
  readFrom(std::string(163, '\xFF'));
  EXPECT_EQ(0, records.count());
  EXPECT_EQ(nul, std::string(records.record(1).bytes.data(), 162));
  readFrom(std::string(164, '\xFF'));
  EXPECT_EQ(1, records.count());
  EXPECT_EQ('\xFF' + std::string(161, '\0'), std::string(records.record(1).bytes.data(), 162));
  // Shorter than the head: the read stops early, after dropping the record held before.
  readFrom("");
  for (int32_t n : {0, 1, 5, -1, INT32_MAX}) EXPECT_EQ(nul, std::string(records.record(n).bytes.data(), 162)) << n;
  // Record numbers whose offset leaves 32 bits wrap around instead of
  // overflowing.
  EXPECT_EQ(static_cast<uint32_t>(162u * 0x7FFFFFFFu + 1u), recordOffset(INT32_MAX));
}

TEST_F(ReadRecords, AsManyAsTheCatalogueHolds) {
  std::vector<std::string> all;
  // One record more than the capacity, to show that the count stops there.
  for (int i = 1; i <= kCatalogueCapacity + 1; ++i) all.push_back(fileInfoRecord(fileIn('A', "F" + std::to_string(i))));
  readFrom(fileInfoFile(all));
  EXPECT_EQ(kCatalogueCapacity, records.count());
  EXPECT_EQ(all[kCatalogueCapacity - 1], std::string(records.record(kCatalogueCapacity).bytes.data(), 162));
  // The file does hold this record, but it lies past the count, so it reads as NUL.
  EXPECT_EQ(std::string(162, '\0'), std::string(records.record(kCatalogueCapacity + 1).bytes.data(), 162));
  // A second read of a shorter file leaves none of the first behind.
  readFrom(fileInfoFile({all[1]}));
  EXPECT_EQ(1, records.count());
  EXPECT_EQ(std::string(162, '\0'), std::string(records.record(2).bytes.data(), 162));
}

TEST_F(ReadRecords, AFileCutShortWhileHeldIsNoticed) {
  readFrom(fileInfoFile({fileInfoRecord(fileIn('A', "ONE.ZIP")), fileInfoRecord(fileIn('A', "TWO.ZIP"))}));
  EXPECT_FALSE(records.cutShort());
  // The file shrinks from 487 bytes to 325 under a view that reaches to the end of record 2.
  disk.writeFile("FILEINFO.DAT", fileInfoFile({fileInfoRecord(fileIn('A', "ONE.ZIP"))}));
  EXPECT_TRUE(records.cutShort());
  // Growing is no loss.
  readFrom(fileInfoFile({fileInfoRecord(fileIn('A', "ONE.ZIP"))}));
  disk.writeFile("FILEINFO.DAT", fileInfoFile({fileInfoRecord(fileIn('A', "ONE.ZIP")), fileInfoRecord(fileIn('A', "TWO.ZIP"))}));
  EXPECT_FALSE(records.cutShort());
}

}  // namespace
}  // namespace velmorix
