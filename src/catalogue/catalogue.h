// The catalogue: each file's 13-character name, area letter and record
// number, loaded from FILEINFO.DAT.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/name_table.h"

namespace velmorix {

inline constexpr int kCatalogueCapacity = 4000;

// Entry columns: name, areaLetter (the letter column) and recordNumber (the
// number column).
struct Catalogue : NameTable<int32_t, kCatalogueCapacity> {
  unsigned char& areaLetter(int row) { return letter(row); }
  unsigned char areaLetter(int row) const { return letter(row); }
  int32_t recordNumber(int row) const { return number(row); }
  // True when a row belongs to the area of the given letter, byte for byte.
  bool inArea(int row, char letter) const { return areaLetter(row) == static_cast<unsigned char>(letter); }

  int catalogueCount = 0;
};

// The rows of the entries of one area, in catalogue order.
inline std::vector<int> entriesOfArea(const Catalogue& catalogue, char letter) {
  std::vector<int> entries;
  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry)
    if (catalogue.inArea(entry, letter)) entries.push_back(entry);
  return entries;
}

}  // namespace velmorix
