// The names of one area gathered for the directory check: the catalogue's
// names and the directory's, side by side.
#pragma once

#include <cstdint>

#include "areas/area_table.h"
#include "catalogue/name_table.h"

namespace velmorix {

// The mark of a name taken from the catalogue, and of one from the directory.
inline constexpr int16_t kFromCatalogue = 1;
inline constexpr int16_t kFromDirectory = 9999;

// Entry columns: name, letter and mark (the number column).
struct CheckTable : NameTable<int16_t, kCheckCapacity> {
  int16_t mark(int row) const { return number(row); }
};

}  // namespace velmorix
