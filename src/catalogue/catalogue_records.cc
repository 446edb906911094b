#include "catalogue/catalogue_records.h"

#include <algorithm>
#include <string>

#include "base/failure.h"

namespace velmorix {

const FileInfoRecord CatalogueRecords::kNoRecord{};

void CatalogueRecords::read(HostFile& file, uint64_t size) {
  view_.reset();
  records_ = nullptr;
  readNames_.reset();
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
  readNames_ = std::make_unique_for_overwrite<ReadName[]>(static_cast<size_t>(count_));
  // Sixteen bytes a record, which lie within it, in one move each.
  ReadName* name = readNames_.get();
  for (const FileInfoRecord *record = records_, *end = records_ + count_; record != end; ++record, ++name)
    std::memcpy(name->bytes, record->fileName().data(), sizeof(ReadName));
}

void CatalogueRecords::failIfCutShort() const {
  if (cutShort()) fail(kInputPastEnd, "FILEINFO.DAT, cut short by another program while the run read it");
}

void CatalogueRecords::nameChanged(int32_t n) const {
  failIfCutShort();
  fail(kInputPastEnd, "FILEINFO.DAT, changed by another program during the run: record " + std::to_string(n) +
                          " no longer holds the file it was read with; run again");
}

}  // namespace velmorix
