// Putting a table of 13-character names into name order, in place, with
// every companion column carried along.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/name_table.h"
#include "output/text_output.h"

namespace velmorix {

// The first eight bytes of a name as one big-endian number: most names
// differ there, and two names whose numbers differ compare as the numbers.
inline uint64_t nameHead(const char* name) {
  uint64_t head;
  std::memcpy(&head, name, 8);
  if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap64(head);
  return head;
}

// Compares two 13-byte names as unsigned bytes: below 0, 0 or above 0.
inline int compareNames(const char* a, const char* b) {
  uint64_t x = nameHead(a);
  uint64_t y = nameHead(b);
  if (x != y) return x < y ? -1 : 1;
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
  // The procedure moves small keys, each row's name head and its row; the
  // rows themselves are put in the places their keys end in once it is done.
  struct Key {
    uint64_t head;
    int row;
  };
  std::vector<Key> keys(static_cast<size_t>(count) + 1);
  for (int row = 1; row <= count; ++row) keys[static_cast<size_t>(row)] = {nameHead(table.name(row)), row};
  // True when the name of a is not below the name of b.
  auto notBelow = [&table](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head > b.head;
    return std::memcmp(table.name(a.row) + 8, table.name(b.row) + 8, kNameLength - 8) >= 0;
  };
  int gap = count;
  for (;;) {
    gap /= 2;
    writeNumber(console, gap, false);
    writeText(console, " ", false);
    if (gap == 0) break;
    for (int i = 1; i <= count - gap; ++i) {
      // The exchanges carry the key below the gap up past every key whose
      // name is not below its own; the keys it passes move down one gap
      // each, and it is put where the walk stops: the same keys in the same
      // places as one exchange after another.
      if (!notBelow(keys[i], keys[i + gap])) continue;
      Key carried = keys[i + gap];
      int j = i;
      do {
        keys[j + gap] = keys[j];
        j -= gap;
      } while (j >= 1 && notBelow(keys[j], carried));
      keys[j + gap] = carried;
    }
  }
  // Place k takes the row of key k: each cycle of the moves is followed
  // once, with the row of its first place held aside; a place done is
  // marked with row 0.
  for (int k = 1; k <= count; ++k) {
    if (keys[k].row == k || keys[k].row == 0) continue;
    const auto held = table.row(k);
    int place = k;
    for (;;) {
      int from = keys[place].row;
      keys[place].row = 0;
      if (from == k) {
        table.put(place, held);
        break;
      }
      table.copyRow(place, from);
      place = from;
    }
  }
}

}  // namespace velmorix
