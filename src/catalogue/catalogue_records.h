// FILEINFO.DAT's records as the load read them, kept for the outputs that
// show their fields.
#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/record.h"
#include "host/disk.h"

namespace velmorix {

// Records 1 up to the catalogue's capacity, read from the file in one read.
// The outputs list the entries in name order, each area's apart, so they
// ask for records all over the file; held here, a record costs them no
// read, and every output sees the records the catalogue was loaded from.
// The storage is taken once, for the most records the catalogue holds.
class CatalogueRecords {
 public:
  CatalogueRecords() : records_(new FileInfoRecord[kCatalogueCapacity]) {}

  // Reads the records a file of the given length holds, as far as the
  // capacity reaches: a record of which even one byte exists is read, its
  // missing bytes NUL.
  void read(HostFile& file, uint64_t size);

  // Record n; a number the file did not hold, or one past the capacity,
  // gives 162 NUL bytes.
  const FileInfoRecord& record(int32_t n) const {
    return n >= 1 && n <= count_ ? records_[n - 1] : kNoRecord;
  }
  // The records read.
  int count() const { return count_; }

 private:
  static const FileInfoRecord kNoRecord;

  std::unique_ptr<FileInfoRecord[]> records_;
  int count_ = 0;
};

}  // namespace velmorix
