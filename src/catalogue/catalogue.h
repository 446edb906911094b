// The catalogue: each file's 13-character name, area letter and record
// number, loaded from FILEINFO.DAT.
#pragma once

#include <cstdint>

#include "catalogue/name_table.h"

namespace velmorix {

inline constexpr int kCatalogueCapacity = 4000;

// Entry columns: name, areaLetter (the letter column) and recordNumber (the
// number column).
struct Catalogue : NameTable<int32_t, kCatalogueCapacity> {
  unsigned char& areaLetter(int row) { return letter(row); }
  unsigned char areaLetter(int row) const { return letter(row); }
  int32_t recordNumber(int row) const { return number(row); }

  int catalogueCount = 0;
};

}  // namespace velmorix
