// The name sort: puts rows 1 to count of a table of 13-byte names into
// ascending order of their bytes, compared unsigned, in place, each row's
// letter and number carried along with its name. Rows with equal names end
// in the order Shell's sort with halving gaps leaves them in (gaps count/2,
// count/4, ..., 1, exchanging two rows a gap apart when the first name is
// not below the second); every listing shows that order. The sort writes
// nothing: its caller shows the progress (catalogue/sort_progress.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalogue/name_table.h"

namespace velmorix {

// Compares two 13-byte names as unsigned bytes: below 0, 0 or above 0.
inline int compareNames(const char* a, const char* b) { return std::memcmp(a, b, kNameLength); }

// Sorts rows 1 to count (fewer than 65536) of the three columns whose row 1
// is at names, letters and numbers.
void sortNameColumns(char* names, unsigned char* letters, int16_t* numbers, int count);

template <int Capacity>
void sortByName(NameTable<int16_t, Capacity>& table, int count) {
  static_assert(Capacity < 65536, "a row, a place and a count fit 16 bits each");
  sortNameColumns(table.name(1), &table.letter(1), &table.number(1), count);
}

// The radix sort at the sort's core, on its own for its test. A name's key
// is its 13 bytes as one big-endian number above the row number, so keys
// compare as their names do and no two keys of a table are equal.
__extension__ typedef unsigned __int128 NameKey;
NameKey nameKey(const char* name, int row);
// Sorts n keys (fewer than 65536) into ascending order, with 2n indices and
// n codes of scratch.
void radixSortKeys(NameKey* keys, size_t n, uint16_t* scratch, uint32_t* codes);

}  // namespace velmorix
