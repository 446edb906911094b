// Putting a table of 13-character names into name order, in place, with
// every companion column carried along.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "catalogue/name_table.h"
#include "output/text_output.h"

namespace velmorix {

// Compares two 13-byte names as unsigned bytes: below 0, 0 or above 0.
inline int compareNames(const char* a, const char* b) {
  // Most names differ in their first eight bytes, which compare at once as
  // one big-endian number.
  uint64_t x;
  uint64_t y;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  if (x != y) {
    if constexpr (std::endian::native == std::endian::little) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    }
    return x < y ? -1 : 1;
  }
  return std::memcmp(a + 8, b + 8, kNameLength - 8);
}

// Sorts rows 1 to count by name with Shell's halving gaps, writing its
// progress at the cursor: a heading line, then each gap as it starts.
//
// Rows with equal names are exchanged too, and the backward walk goes on
// past them, so the order equal names end in is this procedure's own; it
// shows in every listing, so neither the gaps, nor the loop order, nor the
// exchange on equal may change.
template <typename Number, int Capacity>
void sortByName(NameTable<Number, Capacity>& table, int count, Console& console) {
  writeText(console, "                           Sorting on Name", true);
  int gap = count;
  for (;;) {
    gap /= 2;
    writeNumber(console, gap, false);
    writeText(console, " ", false);
    if (gap == 0) return;
    for (int i = 1; i <= count - gap; ++i) {
      // The exchanges carry the row below the gap up past every row whose
      // name is not below its own; the rows it passes move down one gap
      // each, and it is put where the walk stops: the same rows in the same
      // places as one exchange after another.
      if (compareNames(table.name(i), table.name(i + gap)) < 0) continue;
      const auto carried = table.row(i + gap);
      int j = i;
      do {
        table.copyRow(j + gap, j);
        j -= gap;
      } while (j >= 1 && compareNames(table.name(j), carried.name) >= 0);
      table.put(j + gap, carried);
    }
  }
}

}  // namespace velmorix
