/*
 * Serves single records out of batches read ahead. fetch() refills through readBatch() once every
 * slot is handed out, and readBatch() draws entries from nextInOrder(), whose position carries
 * over from batch to batch.
 */
#include "listings/record_fetcher.h"

#include "areas/area_file.h"

namespace velmorix {

RecordFetcher::RecordFetcher(HostFile& file, const Catalogue& catalogue, const AreaTable* areas)
    : file_(file),
      catalogue_(catalogue),
      areas_(areas),
      records_(new FileInfoRecord[kBatch]),
      entries_(new int[kBatch]),
      numbers_(new int32_t[kBatch]) {}

RecordFetcher::RecordFetcher(HostFile& file, const Catalogue& catalogue, std::span<const int> order)
    : file_(file),
      catalogue_(catalogue),
      order_(order),
      ordered_(true),
      records_(new FileInfoRecord[kBatch]),
      entries_(new int[kBatch]),
      numbers_(new int32_t[kBatch]) {}

// Moves the order's position to the next entry; false past the last one.
bool RecordFetcher::nextInOrder() {
  if (ordered_) {
    if (taken_ == order_.size()) return false;
    entry_ = order_[taken_++];
    return true;
  }
  if (areas_ == nullptr) return ++entry_ <= catalogue_.catalogueCount;
  // Returning from inside leaves row_ and entry_ in place, so the next call resumes after that
  // entry; only moving to another row restarts entry_ at 0.
  for (; row_ <= areas_->areaCount; ++row_, entry_ = 0) {
    char letter = areas_->row(row_).letter;
    if (!isValidAreaLetter(letter)) continue;
    while (++entry_ <= catalogue_.catalogueCount)
      if (catalogue_.inArea(entry_, letter)) return true;
  }
  return false;
}

void RecordFetcher::readBatch() {
  count_ = 0;
  next_ = 0;
  while (count_ < kBatch && nextInOrder()) {
    entries_[count_] = entry_;
    numbers_[count_] = catalogue_.recordNumber(entry_);
    ++count_;
  }
  readFileInfoRecords(file_, numbers_.get(), count_, records_.get());
}

// The reference lasts only until a later call refills the batch or overwrites alone_.
const FileInfoRecord& RecordFetcher::fetch(int entry) {
  if (next_ == count_) readBatch();
  // A mismatch leaves next_ alone: with 700 waiting, asking for 3 reads it singly, and 700 still
  // matches afterwards.
  if (next_ < count_ && entries_[next_] == entry) return records_[next_++];
  alone_ = readFileInfoRecord(file_, catalogue_.recordNumber(entry));
  return alone_;
}

}  // namespace velmorix
