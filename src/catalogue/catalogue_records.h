// FILEINFO.DAT's records as the load read them, kept for the outputs that
// show their fields.
#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/record.h"
#include "host/disk.h"

namespace velmorix {

// Records 1 up to the catalogue's capacity, held as a view of the file
// (memory-mapped on the real host).
// The outputs list the entries in name order, each area's apart, so they
// ask for records all over the file; held here, a record costs them no
// read, and every output sees the records the catalogue was loaded from.
class CatalogueRecords {
 public:
  // Holds the records a file of the given length has, as far as the
  // capacity reaches: a record of which even one byte exists is held, its
  // missing bytes NUL.
  void read(HostFile& file, uint64_t size);

  // Record n; a number the file did not hold, or one past the capacity,
  // gives 162 NUL bytes.
  const FileInfoRecord& record(int32_t n) const {
    return n >= 1 && n <= count_ ? records_[n - 1] : kNoRecord;
  }
  // Prefetches a record's bytes, its three cache lines, ahead of their
  // use. The outputs take the records in name order, no order of the
  // file's, so without it every record read waits on memory.
  static void prefetch(const FileInfoRecord& record) {
    const char* bytes = record.bytes.data();
    for (int offset = 0; offset < kRecordSize; offset += 64) __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + kRecordSize - 1);
  }
  // The records held.
  int count() const { return count_; }
  // True when another program has cut the file short since it was read:
  // the records it lost read as NUL.
  bool cutShort() const { return view_ != nullptr && view_->cutShort(); }

 private:
  static const FileInfoRecord kNoRecord;

  std::unique_ptr<FileView> view_;
  const FileInfoRecord* records_ = nullptr;
  int count_ = 0;
};

}  // namespace velmorix
