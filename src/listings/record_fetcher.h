// Fetching the records a listing writes, many at a time. A listing asks for
// its entries' records one by one; the fetcher walks the same order ahead,
// gathers the next batch of record numbers and reads them in a few large
// reads, so that a record costs no read of its own.
#pragma once

#include <memory>
#include <span>

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/record.h"

namespace velmorix {

class RecordFetcher {
 public:
  // The records read ahead at once; fixed, so that memory stays the same
  // however long the catalogue is.
  static constexpr int kBatch = 1024;

  // Fetches in the order of a listing by area: for each row of the table
  // with a valid letter, in table order, its entries in catalogue order.
  // Without a table, every entry in catalogue order.
  RecordFetcher(HostFile& file, const Catalogue& catalogue, const AreaTable* areas);

  // Fetches in the order of the entries given, which a listing that has
  // worked out its order already hands over; the entries must outlive the
  // fetcher.
  RecordFetcher(HostFile& file, const Catalogue& catalogue, std::span<const int> order);

  // The record of a catalogue entry, read again from the file. An entry
  // asked for out of the order is read on its own.
  const FileInfoRecord& fetch(int entry);

 private:
  bool nextInOrder();
  void readBatch();

  HostFile& file_;
  const Catalogue& catalogue_;
  const AreaTable* areas_ = nullptr;
  std::span<const int> order_;  // the order given, if one was
  bool ordered_ = false;
  size_t taken_ = 0;  // of the order given
  int row_ = 1;    // the order's position: area row and entry last taken
  int entry_ = 0;
  std::unique_ptr<FileInfoRecord[]> records_;
  std::unique_ptr<int[]> entries_;
  std::unique_ptr<int32_t[]> numbers_;
  int count_ = 0;  // batch slots filled, and the next one to hand out
  int next_ = 0;
  FileInfoRecord alone_;
};

}  // namespace velmorix
