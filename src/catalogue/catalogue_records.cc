#include "catalogue/catalogue_records.h"

#include <algorithm>
#include <cstring>

namespace velmorix {

const FileInfoRecord CatalogueRecords::kNoRecord{};

void CatalogueRecords::read(HostFile& file, uint64_t size) {
  count_ = 0;
  if (size <= kFileHeadSize) return;
  // The records lie one after another from the end of the head, so the
  // table's storage takes them as the file holds them.
  static_assert(sizeof(FileInfoRecord) == kRecordSize);
  uint64_t most = uint64_t{kCatalogueCapacity} * kRecordSize;
  uint64_t wanted = std::min(size - kFileHeadSize, most);
  char* bytes = reinterpret_cast<char*>(records_.get());
  size_t got = file.readAt(kFileHeadSize, bytes, static_cast<size_t>(wanted));
  count_ = static_cast<int>((got + kRecordSize - 1) / kRecordSize);
  // A last record the file cuts short reads as NUL where it ends.
  std::memset(bytes + got, 0, static_cast<size_t>(count_) * kRecordSize - got);
}

}  // namespace velmorix
