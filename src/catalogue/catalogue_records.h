// FILEINFO.DAT's records as the load read them, kept for the outputs that
// show their fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/record.h"
#include "host/disk.h"

namespace velmorix {

// Records 1 up to the catalogue's capacity, held as a view of the file
// (memory-mapped on the real host). The outputs list the entries in name
// order, each area's apart, so they ask for records all over the file;
// held here, a record costs them no read. The view shows the file as it
// stands: the board may write a record during the run, as it counts a
// download, or put another file in the place of a deleted one. So the name
// bytes of each record are kept as they were read, and a record an output
// takes must still hold them.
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
  // The 13 name bytes record n was read with; those of 162 NUL bytes for
  // a number the file did not hold.
  const char* readName(int32_t n) const {
    return n >= 1 && n <= count_ ? readNames_[n - 1].bytes : kNoRecord.fileName().data();
  }
  // True when a record holds the 13 name bytes given, compared as two
  // overlapping 8-byte words.
  static bool holdsName(const FileInfoRecord& record, const char* name) {
    uint64_t now[2], then[2];
    std::memcpy(&now[0], record.fileName().data(), 8);
    std::memcpy(&now[1], record.fileName().data() + kFileNameWidth - 8, 8);
    std::memcpy(&then[0], name, 8);
    std::memcpy(&then[1], name + kFileNameWidth - 8, 8);
    return ((now[0] ^ then[0]) | (now[1] ^ then[1])) == 0;
  }
  // Record n as an output takes it: fails with 62 (nameChanged) when it no
  // longer holds the name it was read with. Changes that keep the name,
  // such as a download counted, pass.
  const FileInfoRecord& fetch(int32_t n) const {
    const FileInfoRecord& taken = record(n);
    if (!holdsName(taken, readName(n))) nameChanged(n);
    return taken;
  }
  // Fails with 62: record n holds another name than it was read with.
  // Another program wrote another file into its place, whose fields are
  // not those of the catalogue entry they would be listed with, or cut the
  // file short, and the record reads as NUL.
  [[noreturn, gnu::cold, gnu::noinline]] void nameChanged(int32_t n) const;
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
  // Fails with 62 when the file has been cut short (see cutShort).
  void failIfCutShort() const;

 private:
  static const FileInfoRecord kNoRecord;

  // A record's name bytes as read, in a slot of 16 that no cache line cuts.
  struct alignas(16) ReadName {
    char bytes[16];
  };

  std::unique_ptr<FileView> view_;
  const FileInfoRecord* records_ = nullptr;
  std::unique_ptr<ReadName[]> readNames_;
  int count_ = 0;
};

}  // namespace velmorix
