// Putting a table of 13-character names into name order, in place, with
// every companion column carried along.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/name_table.h"
#include "output/text_output.h"

namespace velmorix {

// Compares two 13-byte names as unsigned bytes: below 0, 0 or above 0.
// This is the name order; the sort's keys below keep it.
inline int compareNames(const char* a, const char* b) { return std::memcmp(a, b, kNameLength); }

// Eight bytes as one big-endian number, which compares as the bytes do,
// unsigned.
inline uint64_t bigEndianNumber(const char* bytes) {
  uint64_t number;
  std::memcpy(&number, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) number = __builtin_bswap64(number);
  return number;
}

// A row's key in the name sort: its 13 name bytes as one big-endian number
// above the row's number, so that keys compare as their names do and no two
// keys of a table are equal. The sort moves keys, not rows.
__extension__ typedef unsigned __int128 NameKey;

inline constexpr int kKeyRowBits = 24;
inline constexpr NameKey kKeyRowMask = (NameKey{1} << kKeyRowBits) - 1;

inline NameKey nameKey(const char* name, int row) {
  // The last eight bytes, shifted up past the three the first eight already
  // hold, leave room for the row.
  uint64_t tail = bigEndianNumber(name + kNameLength - 8) << kKeyRowBits | static_cast<uint64_t>(row);
  return NameKey{bigEndianNumber(name)} << 64 | tail;
}
inline int keyRow(NameKey key) { return static_cast<int>(key & kKeyRowMask); }
// The lowest key of the name: a key is not below it when its name is not.
inline NameKey keyOfName(NameKey key) { return key & ~kKeyRowMask; }

// True when two of keys 1 to count hold the same name. Each name is looked
// for among the ones before it in a table of rows with at least twice as
// many slots as names, entered at the name's hash and walked slot by slot.
template <int Capacity>
bool namesRepeat(const NameKey* keys, int count) {
  static_assert(Capacity < 65536, "a row fits a slot");
  if (count < 2) return false;
  std::array<uint16_t, std::bit_ceil(2u * Capacity)> rows;  // 0: a free slot
  const unsigned slots = std::bit_ceil(2u * static_cast<unsigned>(count));
  const int shift = 64 - std::countr_zero(slots);
  std::fill_n(rows.begin(), slots, uint16_t{0});
  for (int row = 1; row <= count; ++row) {
    NameKey name = keyOfName(keys[row]);
    uint64_t mixed = (static_cast<uint64_t>(name >> 64) * 0x9E3779B97F4A7C15u) ^ static_cast<uint64_t>(name);
    unsigned slot = static_cast<unsigned>((mixed * 0xC2B2AE3D27D4EB4Fu) >> shift);
    for (; rows[slot] != 0; slot = (slot + 1) & (slots - 1))
      if (keyOfName(keys[rows[slot]]) == name) return true;
    rows[slot] = static_cast<uint16_t>(row);
  }
  return false;
}

// One pass of Shell's procedure over keys 1 to count: each key is carried
// up its chain of places a gap apart past every key whose name is not below
// its own; the keys it passes move down one gap each, and it is put where
// the walk stops: the same keys in the same places as one exchange after
// another.
//
// Keys with equal names are exchanged too, and the walk goes on past them,
// so the order equal names end in is this procedure's own; it shows in
// every listing, so neither the gaps, nor the loop order, nor the exchange
// on equal may change.
inline void shellPass(NameKey* keys, int count, int gap) {
  for (int i = 1; i <= count - gap; ++i) {
    NameKey carried = keys[i + gap];
    NameKey carriedName = keyOfName(carried);
    if (keys[i] < carriedName) continue;
    int j = i;
    do {
      keys[j + gap] = keys[j];
      j -= gap;
    } while (j >= 1 && keys[j] >= carriedName);
    keys[j + gap] = carried;
  }
}

// Sorts rows 1 to count by name with Shell's halving gaps, writing its
// progress at the cursor: a heading line, then each gap as it starts.
//
// Where every name is distinct there is one name order, whichever way it is
// reached, so the keys are sorted the quick way and the gaps only written;
// only a table holding equal names needs the passes themselves.
template <typename Number, int Capacity>
void sortByName(NameTable<Number, Capacity>& table, int count, Console& console) {
  static_assert(Capacity < (1 << kKeyRowBits), "a row's number fits below its name");
  writeText(console, "                           Sorting on Name", true);
  // Key k is put in place k; the rows themselves follow once the keys are
  // in order.
  std::vector<NameKey> keys(static_cast<size_t>(count) + 1);
  for (int row = 1; row <= count; ++row) keys[static_cast<size_t>(row)] = nameKey(table.name(row), row);
  bool repeats = namesRepeat<Capacity>(keys.data(), count);
  if (!repeats) std::sort(keys.begin() + 1, keys.end());
  int gap = count;
  for (;;) {
    gap /= 2;
    writeNumber(console, gap, false);
    writeText(console, " ", false);
    if (gap == 0) break;
    if (repeats) shellPass(keys.data(), count, gap);
  }
  // Place k takes the row of key k: each cycle of the moves is followed
  // once, with the row of its first place held aside; a place done is
  // marked by a key of row 0.
  for (int k = 1; k <= count; ++k) {
    if (keyRow(keys[k]) == k || keyRow(keys[k]) == 0) continue;
    const auto held = table.row(k);
    int place = k;
    for (;;) {
      int from = keyRow(keys[place]);
      keys[place] = keyOfName(keys[place]);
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
