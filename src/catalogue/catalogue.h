// The catalogue: each file's 13-character name, area letter and record
// number, loaded from FILEINFO.DAT.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "catalogue/name_table.h"

namespace velmorix {

inline constexpr int kCatalogueCapacity = 4000;

// Entry columns: name, areaLetter (the letter column) and recordNumber (the
// number column). A record number is at most the capacity, so the number
// column keeps two bytes a row: every page of memory the tables take is a
// page fault when a run starts.
static_assert(kCatalogueCapacity <= INT16_MAX);
struct Catalogue : NameTable<int16_t, kCatalogueCapacity> {
  unsigned char& areaLetter(int row) { return letter(row); }
  unsigned char areaLetter(int row) const { return letter(row); }
  int32_t recordNumber(int row) const { return number(row); }
  // True when a row belongs to the area of the given letter, byte for byte.
  bool inArea(int row, char letter) const { return areaLetter(row) == static_cast<unsigned char>(letter); }

  int catalogueCount = 0;
};

// The rows of the entries of every area letter, each letter's in catalogue
// order, gathered in one pass: a listing by area takes each area's entries
// from here instead of looking through the whole catalogue for every area.
class EntriesByLetter {
 public:
  // Every place of the rows is set once, so they are not cleared first.
  explicit EntriesByLetter(const Catalogue& catalogue)
      : entries_(std::make_unique_for_overwrite<int[]>(static_cast<size_t>(catalogue.catalogueCount))) {
    for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) ++start_[catalogue.areaLetter(entry) + 1];
    for (int letter = 1; letter <= 256; ++letter) start_[letter] += start_[letter - 1];
    std::array<int, 257> next = start_;
    for (int entry = 1; entry <= catalogue.catalogueCount; ++entry)
      entries_[static_cast<size_t>(next[catalogue.areaLetter(entry)]++)] = entry;
  }

  // The rows whose area letter is this byte.
  std::span<const int> of(char letter) const {
    unsigned char byte = static_cast<unsigned char>(letter);
    return std::span<const int>(entries_.get() + start_[byte], static_cast<size_t>(start_[byte + 1] - start_[byte]));
  }

 private:
  std::array<int, 257> start_{};    // where each letter's rows begin
  std::unique_ptr<int[]> entries_;  // by letter
};

}  // namespace velmorix
