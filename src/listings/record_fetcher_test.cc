#include "listings/record_fetcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory_disk.h"
#include "support/fixture.h"

namespace velmorix {
namespace {

constexpr int kEntries = 1500;

// A file that counts the reads made through it.
class CountingFile : public HostFile {
 public:
  explicit CountingFile(HostFile& file) : file_(file) {}
  uint64_t size() override { return file_.size(); }
  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    ++reads;
    return file_.readAt(offset, buffer, n);
  }
  void writeAt(uint64_t offset, const char* data, size_t n) override { file_.writeAt(offset, data, n); }
  FileStatus status() override { return file_.status(); }
  void truncate() override { file_.truncate(); }
  int reads = 0;

 private:
  HostFile& file_;
};

// A catalogue whose entries point at records all over the file, in areas
// A, B and C, and the file itself.
class FetchRecords : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> records;
    for (int i = 1; i <= kEntries; ++i) {
      FileInfoValues values;
      values.name = "F" + std::to_string(i) + ".ZIP";
      values.downloads = static_cast<int16_t>(i);
      records.push_back(fileInfoRecord(values));
    }
    disk.writeFile("FILEINFO.DAT", fileInfoFile(records));
    file = disk.open("FILEINFO.DAT", OpenMode::kRead);
    counting = std::make_unique<CountingFile>(*file);
    for (int entry = 1; entry <= kEntries; ++entry) {
      int32_t number = static_cast<int32_t>(static_cast<long long>(entry) * 7919 % kEntries + 1);
      unsigned char letter = static_cast<unsigned char>('A' + entry % 3);
      catalogue.set(entry, "NAME", 4, letter, number);
    }
    catalogue.catalogueCount = kEntries;
  }

  // Fetches as a listing by area asks: each valid row's entries in order.
  void expectListingOrder(RecordFetcher& fetcher, const AreaTable& areas) {
    int fetched = 0;
    for (int row = 1; row <= areas.areaCount; ++row) {
      char letter = areas.row(row).letter;
      if (letter < 'A' || letter > 'Z') continue;
      for (int entry = 1; entry <= kEntries; ++entry) {
        if (catalogue.areaLetter(entry) != static_cast<unsigned char>(letter)) continue;
        ASSERT_EQ(readFileInfoRecord(*file, catalogue.recordNumber(entry)).bytes, fetcher.fetch(entry).bytes)
            << "row " << row << ", entry " << entry;
        ++fetched;
      }
    }
    EXPECT_GT(fetched, RecordFetcher::kBatch);
  }

  MemoryDisk disk;
  std::unique_ptr<HostFile> file;
  std::unique_ptr<CountingFile> counting;  // what the fetcher reads through
  Catalogue catalogue;
};

TEST_F(FetchRecords, ListingByAreaGetsEachEntrysRecord) {
  // A row without a valid letter lists nothing; a repeated letter lists its
  // entries again.
  AreaTable areas;
  for (char letter : {'B', '1', 'A', 'B', 'C'}) areas.row(++areas.areaCount).letter = letter;
  RecordFetcher fetcher(*counting, catalogue, &areas);
  expectListingOrder(fetcher, areas);
  // Two batches over a file of four 64 KB stretches, and the empty batch
  // that finds the order at its end: no read of its own for any record.
  EXPECT_LE(counting->reads, 10);
}

TEST_F(FetchRecords, AllEntriesAndOneOutOfOrder) {
  RecordFetcher fetcher(*counting, catalogue, nullptr);
  for (int entry = 1; entry <= kEntries; ++entry) {
    // An entry asked for out of the order still gets its own record.
    if (entry == 700) {
      ASSERT_EQ(readFileInfoRecord(*file, catalogue.recordNumber(3)).bytes, fetcher.fetch(3).bytes);
    }
    ASSERT_EQ(readFileInfoRecord(*file, catalogue.recordNumber(entry)).bytes, fetcher.fetch(entry).bytes)
        << "entry " << entry;
  }
  EXPECT_LE(counting->reads, 10);
}

TEST_F(FetchRecords, AnOrderGiven) {
  // Every third entry from the last back, then the first ten again.
  std::vector<int> order;
  for (int entry = kEntries; entry >= 1; entry -= 3) order.push_back(entry);
  for (int entry = 1; entry <= 10; ++entry) order.push_back(entry);
  RecordFetcher fetcher(*counting, catalogue, order);
  for (int entry : order)
    ASSERT_EQ(readFileInfoRecord(*file, catalogue.recordNumber(entry)).bytes, fetcher.fetch(entry).bytes)
        << "entry " << entry;
  EXPECT_LE(counting->reads, 10);
}

}  // namespace
}  // namespace velmorix
