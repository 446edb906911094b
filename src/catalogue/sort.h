// Putting a table of 13-character names into name order, in place, with
// every companion column carried along.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "catalogue/name_table.h"
#include "host/memory.h"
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
  return bigEndian(number);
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
// A key's high half: the first eight bytes of its name.
inline uint64_t keyHigh(NameKey key) { return static_cast<uint64_t>(key >> 64); }
// The lowest key of the name: a key is not below it when its name is not.
inline NameKey keyOfName(NameKey key) { return key & ~kKeyRowMask; }
// Puts the 13 name bytes a key holds at `name`: bytes 0 to 7 from its high
// half, bytes 5 to 12 from the high half's last three and the low half.
inline void putKeyName(NameKey key, char* name) {
  const uint64_t first = keyHigh(key);
  const uint64_t last = first << 40 | static_cast<uint64_t>(key) >> kKeyRowBits;
  const uint64_t firstBytes = bigEndian(first);
  const uint64_t lastBytes = bigEndian(last);
  std::memcpy(name, &firstBytes, 8);
  std::memcpy(name + kNameLength - 8, &lastBytes, 8);
}

// The number of keys 1 to count whose name an earlier key holds, counted no
// further than most + 1; the first most of them have their names written to
// repeats (as keys of row 0). Each name is looked for among the ones before
// it in a table of rows with at least twice as many slots as names, entered
// at the name's hash and walked slot by slot.
template <int Capacity>
int repeatedRows(const NameKey* keys, int count, int most, NameKey* repeats) {
  static_assert(Capacity < 65536, "a row fits a slot");
  if (count < 2) return 0;
  std::array<uint16_t, std::bit_ceil(2u * Capacity)> rows;  // 0: a free slot
  const unsigned slots = std::bit_ceil(2u * static_cast<unsigned>(count));
  const int shift = 64 - std::countr_zero(slots);
  std::fill_n(rows.begin(), slots, uint16_t{0});
  int repeated = 0;
  for (int row = 1; row <= count; ++row) {
    NameKey name = keyOfName(keys[row]);
    uint64_t mixed = (keyHigh(name) * 0x9E3779B97F4A7C15u) ^ static_cast<uint64_t>(name);
    unsigned slot = static_cast<unsigned>((mixed * 0xC2B2AE3D27D4EB4Fu) >> shift);
    while (rows[slot] != 0 && keyOfName(keys[rows[slot]]) != name) slot = (slot + 1) & (slots - 1);
    if (rows[slot] == 0)
      rows[slot] = static_cast<uint16_t>(row);
    else if (repeated == most)
      return most + 1;
    else
      repeats[repeated++] = name;
  }
  return repeated;
}

// The same count of sorted keys 1 to count, where the keys of a name stand
// side by side; its repeats come out in name order.
inline int adjacentRepeats(const NameKey* keys, int count, int most, NameKey* repeats) {
  int repeated = 0;
  // Names most often differ in their first eight bytes, the keys' high
  // halves: those are compared first.
  uint64_t before = count >= 1 ? keyHigh(keys[1]) : 0;
  for (int k = 2; k <= count; ++k) {
    const uint64_t high = keyHigh(keys[k]);
    const bool alike = high == before;
    before = high;
    if (!alike) continue;
    const NameKey name = keyOfName(keys[k]);
    if (name != keyOfName(keys[k - 1])) continue;
    if (repeated == most) return most + 1;
    repeats[repeated++] = name;
  }
  return repeated;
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

// The bytes of the keys' high halves that the counting passes sort on, byte
// 0 the last; and of their codes, where those fit 32 bits.
inline constexpr int kHighBytes = 8;
inline constexpr int kCodeBytes = 4;
// For each byte the passes sort on, how many keys hold each of its values;
// then, in the byte's pass, the place of each value's first key.
using ByteCounts = std::array<std::array<uint32_t, 256>, kHighBytes>;

// Puts the numbers `from`, n of them, into `to` in the order of byte b of
// what they stand for, kept stable; false, with nothing moved, when every
// number has the same byte. `places` holds how many numbers hold each
// value, and becomes the places they take; `byteOf(number, b)` is the byte.
//
// The first half of the numbers fills each value's places from the first
// on, the second half, taken from the last number back, from the last place
// back: the order stays, and each half moves its number without waiting on
// the place the other half just took.
template <typename ByteOf>
bool countingPass(const uint16_t* from, uint16_t* to, size_t n, std::array<uint32_t, 256>& places, int b,
                  ByteOf byteOf) {
  if (places[byteOf(from[0], b)] == n) return false;
  std::array<uint32_t, 256> ends;
  uint32_t place = 0;
  for (size_t v = 0; v < places.size(); ++v) {
    place += std::exchange(places[v], place);
    ends[v] = place;
  }
  size_t last = n;
  for (size_t i = 0; i < n / 2; ++i) {
    const uint16_t front = from[i];
    const uint16_t back = from[--last];
    to[places[byteOf(front, b)]++] = front;
    to[--ends[byteOf(back, b)]] = back;
  }
  if (n % 2 != 0) to[places[byteOf(from[n / 2], b)]] = from[n / 2];
  return true;
}

// Codes for the high halves of the keys that compare as the halves do: in
// each byte's place the value's rank among the values some key holds there,
// in as few bits as those ranks need. Names of a board draw each of their
// characters from a few dozen, so the codes need far fewer bits than the
// halves' 64 and take fewer passes to sort. False, with nothing written,
// when the codes would need more than 32 bits; otherwise `counts` holds how
// many codes hold each value of each of their bytes.
inline bool highCodes(const NameKey* keys, size_t n, ByteCounts& counts, uint32_t* codes) {
  std::array<int, kHighBytes> widths;
  int bits = 0;
  for (int b = 0; b < kHighBytes; ++b) {
    const auto held = std::count_if(counts[b].begin(), counts[b].end(), [](uint32_t count) { return count != 0; });
    widths[b] = std::bit_width(static_cast<unsigned>(held) - 1);
    bits += widths[b];
  }
  if (bits > 8 * kCodeBytes) return false;
  // Each count becomes the value's rank moved to its byte's place in a code.
  int shift = 0;
  for (int b = 0; b < kHighBytes; ++b) {
    uint32_t rank = 0;
    for (uint32_t& count : counts[b]) count = std::exchange(rank, rank + (count != 0 ? 1 : 0)) << shift;
    shift += widths[b];
  }
  for (size_t i = 0; i < n; ++i) {
    const uint64_t high = keyHigh(keys[i]);
    uint32_t code = 0;
    for (int b = 0; b < kHighBytes; ++b) code |= counts[b][(high >> (8 * b)) & 0xFF];
    codes[i] = code;
  }
  for (int b = 0; b < kCodeBytes; ++b) counts[b].fill(0);
  for (size_t i = 0; i < n; ++i)
    for (int b = 0; b < kCodeBytes; ++b) ++counts[b][(codes[i] >> (8 * b)) & 0xFF];
  return true;
}

// Sorts n keys (fewer than 65536) into ascending order, with 2n numbers of
// scratch and n codes. The keys of a table are distinct, so this is the
// order any sort leaves them in; it is reached without comparing keys,
// since a comparing sort of names in no order guesses wrong at about every
// other comparison and waits each time. First the keys' numbers, 0 to
// n - 1, are put in the order of their high halves, the first eight bytes
// of the names, by stable counting passes from the last byte to the first,
// moving the numbers between the two halves of the scratch; a byte every
// key has alike needs no pass. Where the halves' codes fit 32 bits, the
// passes are over the codes' four bytes instead of the halves' eight.
// Numbers of two bytes, not the keys of sixteen, are moved, so the scratch
// is an eighth of the keys' size. The keys then move once, each to its
// place, along the cycles of that order; then each run of keys whose names
// begin with the same eight bytes is sorted by the low halves.
inline void sortKeys(NameKey* keys, size_t n, uint16_t* scratch, uint32_t* codes) {
  if (n < 2) return;
  ByteCounts counts{};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t high = keyHigh(keys[i]);
    for (int b = 0; b < kHighBytes; ++b) ++counts[b][(high >> (8 * b)) & 0xFF];
  }
  // The keys' numbers, in the order of the bytes sorted on so far.
  uint16_t* from = scratch;
  uint16_t* to = scratch + n;
  for (size_t i = 0; i < n; ++i) from[i] = static_cast<uint16_t>(i);
  auto sortOn = [&](int bytes, auto byteOf) {
    for (int b = 0; b < bytes; ++b)
      if (countingPass(from, to, n, counts[b], b, byteOf)) std::swap(from, to);
  };
  if (highCodes(keys, n, counts, codes))
    sortOn(kCodeBytes, [codes](uint16_t key, int b) { return (codes[key] >> (8 * b)) & 0xFF; });
  else
    sortOn(kHighBytes, [keys](uint16_t key, int b) { return (keyHigh(keys[key]) >> (8 * b)) & 0xFF; });
  // Place k takes key from[k]: each cycle of moves is followed once, and a
  // place that has its key is marked with its own number.
  for (size_t start = 0; start < n; ++start) {
    if (from[start] == start) continue;
    const NameKey first = keys[start];
    size_t place = start;
    for (;;) {
      const size_t source = from[place];
      from[place] = static_cast<uint16_t>(place);
      if (source == start) {
        keys[place] = first;
        break;
      }
      keys[place] = keys[source];
      place = source;
    }
  }
  // Keys alike in their high halves stand side by side now, most of them
  // alone: a key like the one before it starts a run to sort.
  uint64_t before = keyHigh(keys[0]);
  for (size_t k = 1; k < n; ++k) {
    const uint64_t high = keyHigh(keys[k]);
    if (high == before) {
      size_t end = k + 1;
      while (end < n && keyHigh(keys[end]) == high) ++end;
      std::sort(keys + k - 1, keys + end);
      k = end - 1;
    }
    before = high;
  }
}

// Following a run of equal names through the passes without making them.
//
// A pass leaves each chain of places a gap apart in name order, with equal
// names in the reverse of the order they stood in before it. So the names
// below the run's name fill the first places of each chain, as many as the
// chain held before the pass, whichever they are; and the run's own keys
// follow them in each chain, the one from the highest place first. Counting
// for each chain the names below the run is enough to tell where each of
// its keys goes, pass by pass, while every other key is left where the
// quick sort put it.
//
// Chains are numbered from 0, by the first place they hold; places are
// counted from 0 here, so the chain of a place is its remainder by the gap.

// The chain of a place not above twice the gap.
inline int chainOf(int place, int gap) {
  if (place >= gap) place -= gap;
  if (place >= gap) place -= gap;
  return place;
}

// Scratch for following the runs of one table, each column a count for
// each chain of the first gap. Only the first is counted from zero; each
// run sets what it reads of the others before reading it. A count is of
// names of the table, and a rise at most the chains of a gap, so two bytes
// hold either (a table has fewer than 65536 rows), and the columns take
// half the pages they would as ints.
struct RunCounts {
  RunCounts(int count, int longestRun)
      : chains(static_cast<size_t>(count / 2) + 1),
        atStart(chains),
        below(std::make_unique_for_overwrite<uint16_t[]>(chains)),
        next(std::make_unique_for_overwrite<uint16_t[]>(chains)),
        starts(std::make_unique_for_overwrite<int16_t[]>(chains + 1)),
        taken(std::make_unique_for_overwrite<uint16_t[]>(chains)),
        members(std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(longestRun))) {}
  size_t chains;
  std::vector<uint16_t> atStart;          // names below the run in each chain of the first pass
  std::unique_ptr<uint16_t[]> below;      // the same for the pass being followed
  std::unique_ptr<uint16_t[]> next;       // and for the pass after it
  std::unique_ptr<int16_t[]> starts;      // the rise in the next counts from each chain to the one after it
  std::unique_ptr<uint16_t[]> taken;      // the run's keys put in each chain so far
  std::unique_ptr<uint32_t[]> members;    // a run's keys: place << 16 | row
};

// Puts the run of one name at sorted places first to last (from 1) in the
// order the passes leave it in; counts.atStart holds the names below it.
inline void followRun(NameKey* keys, int count, int first, int last, RunCounts& counts) {
  const int size = last - first + 1;
  uint32_t* members = counts.members.get();
  for (int k = 0; k < size; ++k) {
    // Before the passes every key is at the place of its row.
    auto row = static_cast<uint32_t>(keyRow(keys[first + k]));
    members[k] = (row - 1) << 16 | row;
  }
  int gap = count / 2;
  std::copy_n(counts.atStart.begin(), gap, counts.below.get());
  for (;;) {
    uint16_t* below = counts.below.get();
    uint16_t* taken = counts.taken.get();
    std::sort(members, members + size, std::greater<uint32_t>());
    for (int k = 0; k < size; ++k) taken[(members[k] >> 16) % gap] = 0;
    for (int k = 0; k < size; ++k) {
      uint32_t chain = (members[k] >> 16) % gap;
      uint32_t place = chain + static_cast<uint32_t>(gap * (below[chain] + taken[chain]++));
      members[k] = place << 16 | (members[k] & 0xFFFFu);
    }
    const int half = gap / 2;
    if (half == 0) break;
    // The names below the run in chain c of this pass hold the places
    // c + gap * i for i below their count; their chains of the next gap:
    uint16_t* next = counts.next.get();
    if (gap == 2 * half) {
      // all in chain c of the next gap, or c - half from half on;
      for (int chain = 0; chain < half; ++chain)
        next[chain] = static_cast<uint16_t>(below[chain] + below[chain + half]);
    } else {
      // one in each chain of the next gap in turn, from the chain of
      // place c on, since each step of 2 * half + 1 places moves one chain
      // on. Every round of half chains puts one in each; what is left puts
      // one in each chain from there, wrapping past the last.
      int16_t* starts = counts.starts.get();
      std::fill_n(starts, half + 1, int16_t{0});
      int everywhere = 0;
      for (int chain = 0; chain < gap; ++chain) {
        int from = chainOf(chain, half);
        everywhere += below[chain] / half;
        int to = from + below[chain] % half;
        ++starts[from];
        if (to <= half) {
          --starts[to];
        } else {
          --starts[half];
          ++starts[0];
          --starts[to - half];
        }
      }
      int running = everywhere;
      for (int chain = 0; chain < half; ++chain) {
        running += starts[chain];
        next[chain] = static_cast<uint16_t>(running);
      }
    }
    std::swap(counts.below, counts.next);
    gap = half;
  }
  const NameKey name = keyOfName(keys[first]);
  for (int k = 0; k < size; ++k) keys[(members[k] >> 16) + 1] = name | (members[k] & 0xFFFFu);
}

// Puts each run of equal names in sorted keys 1 to count in the order the
// passes leave it in: the runs of the names of repeats 0 to repeated - 1,
// a name once for each key after its first.
inline void orderRuns(NameKey* keys, int count, NameKey* repeats, int repeated) {
  RunCounts counts(count, repeated + 1);
  const int gap = count / 2;
  std::sort(repeats, repeats + repeated);
  int counted = 1;  // keys below this place are counted in counts.atStart
  for (int k = 0; k < repeated;) {
    const NameKey name = repeats[k];
    const int first = static_cast<int>(std::lower_bound(keys + 1, keys + count + 1, name) - keys);
    int last = first;
    for (; k < repeated && repeats[k] == name; ++k) ++last;
    for (; counted < first; ++counted)
      ++counts.atStart[static_cast<size_t>(chainOf(keyRow(keys[counted]) - 1, gap))];
    followRun(keys, count, first, last, counts);
  }
}

// A table longer than this is sorted the quick way before its repeats are
// counted, side by side; a shorter one, as each area of the check is, is
// searched for them first: in the check's tables most names repeat, and
// the search ends as soon as more repeat than can be followed.
inline constexpr int kRowsSortedFirst = 1024;

// Runs are followed in a table where at most one row in this many repeats
// the name of an earlier row; beyond that the passes are made. Following a
// run costs a few steps for each chain of each gap, about as many as the
// table has rows, while a pass costs more for each row the longer the table
// is.
inline constexpr int kRowsForEachRepeatFollowed = 128;

// Sorts rows 1 to count by name with Shell's halving gaps, writing its
// progress at the cursor: a heading line, then each gap as it starts.
//
// Where every name is distinct there is one name order, whichever way it is
// reached, so the keys are sorted the quick way and the gaps only written.
// Where few rows repeat a name for the table's length, the keys are sorted
// the quick way too and each run of equal names is then put in the order
// the passes would leave it in; only a table with more repeats has the
// passes made, from the rows' own order.
template <typename Number, int Capacity>
void sortByName(NameTable<Number, Capacity>& table, int count, Console& console) {
  static_assert(Capacity < 65536, "a row, a place and a count fit 16 bits each");
  writeText(console, "                           Sorting on Name", true);
  // Key k is put in place k; the rows themselves follow once the keys are
  // in order.
  // Every key is set before it is read, so the 64 KB of a full table's
  // keys are not cleared first, only asked for ahead; place 0 is never a
  // key's.
  const auto keys = std::make_unique_for_overwrite<NameKey[]>(static_cast<size_t>(count) + 1);
  prepareMemory(keys.get(), (static_cast<size_t>(count) + 1) * sizeof(NameKey));
  keys[0] = 0;
  auto keyRows = [&table, &keys, count] {
    for (int row = 1; row <= count; ++row) keys[static_cast<size_t>(row)] = nameKey(table.name(row), row);
  };
  auto sortQuickly = [&keys, count] {
    const auto n = static_cast<size_t>(count);
    sortKeys(keys.get() + 1, n, std::make_unique_for_overwrite<uint16_t[]>(2 * n).get(),
             std::make_unique_for_overwrite<uint32_t[]>(n).get());
  };
  keyRows();
  const int mostFollowed = count / kRowsForEachRepeatFollowed;
  std::vector<NameKey> repeats(static_cast<size_t>(mostFollowed));
  const bool sortedFirst = count > kRowsSortedFirst;
  int repeated;
  if (sortedFirst) {
    sortQuickly();
    repeated = adjacentRepeats(keys.get(), count, mostFollowed, repeats.data());
  } else {
    repeated = repeatedRows<Capacity>(keys.get(), count, mostFollowed, repeats.data());
  }
  const bool passes = repeated > mostFollowed;
  if (passes && sortedFirst) {
    keyRows();
  } else if (!passes) {
    if (!sortedFirst) sortQuickly();
    if (repeated > 0) orderRuns(keys.get(), count, repeats.data(), repeated);
  }
  int gap = count;
  for (;;) {
    gap /= 2;
    writeNumber(console, gap, false);
    writeText(console, " ", false);
    if (gap == 0) break;
    if (passes) shellPass(keys.get(), count, gap);
  }
  // Place k takes the row of key k. Its name is the key's own bytes; its
  // letter and number are taken from a copy of those columns. Every place
  // is written in turn and nothing waits on the place before.
  const auto n = static_cast<size_t>(count);
  const auto letters = std::make_unique_for_overwrite<unsigned char[]>(n);
  const auto numbers = std::make_unique_for_overwrite<Number[]>(n);
  for (int row = 1; row <= count; ++row) {
    letters[static_cast<size_t>(row - 1)] = table.letter(row);
    numbers[static_cast<size_t>(row - 1)] = table.number(row);
  }
  for (int k = 1; k <= count; ++k) {
    const auto from = static_cast<size_t>(keyRow(keys[static_cast<size_t>(k)]) - 1);
    putKeyName(keys[static_cast<size_t>(k)], table.name(k));
    table.letter(k) = letters[from];
    table.number(k) = numbers[from];
  }
}

}  // namespace velmorix
