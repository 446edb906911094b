#include "catalogue/catalogue_records.h"

#include <algorithm>

namespace velmorix {

const FileInfoRecord CatalogueRecords::kNoRecord{};

void CatalogueRecords::read(HostFile& file, uint64_t size) {
  view_.reset();
  records_ = nullptr;
  count_ = 0;
  if (size <= kFileHeadSize) return;
  // The records lie one after another from the end of the head, so the
  // file's bytes are the records as they stand; the view is NUL past the
  // end of the file, which fills a last record cut short.
  static_assert(sizeof(FileInfoRecord) == kRecordSize);
  uint64_t held = (size - kFileHeadSize + kRecordSize - 1) / kRecordSize;
  count_ = static_cast<int>(std::min<uint64_t>(held, kCatalogueCapacity));
  view_ = file.view(kFileHeadSize + static_cast<size_t>(count_) * kRecordSize);
  records_ = reinterpret_cast<const FileInfoRecord*>(view_->bytes() + kFileHeadSize);
}

}  // namespace velmorix
