// The name sort leaves the table in the order Shell's sort with halving
// gaps leaves it in, and mostly gets there without making Shell's passes:
// on a full catalogue of names in no order they make some 80000 name
// comparisons, about every other one a mispredicted branch.
//
// Keys. Each row becomes a 128-bit key: its 13 name bytes as a big-endian
// number above its 24-bit row number. Keys compare as their names do, and
// no two are equal, so the sort moves keys and the rows follow once at the
// end, each name put back from its key's bytes.
//
// LSD radix sort. Where every name is distinct there is one sorted order,
// however it is reached. The keys are sorted by their high halves (the
// first eight name bytes) with stable counting-sort passes, one for each
// byte from the last to the first, that move 16-bit indices of the keys
// between two scratch arrays, not the keys; a byte every key holds alike
// needs no pass. The names of a board draw each character from a few dozen
// values, so each byte is first replaced by its dense rank among the values
// present at its place and the ranks are packed into a 32-bit code (an
// order-preserving compression): where the codes fit, four passes in
// place of eight. The keys are then permuted in place along the cycles of
// the sorted order, and each run of keys with equal high halves is
// finished by std::sort on the whole key. Within a pass no branch depends
// on the names.
//
// Runs of equal names. Where names repeat, each run of equal names must end
// in the order Shell's passes leave it in, which is neither row order nor
// its reverse. A pass leaves each chain of places a gap apart in name
// order, with equal names in the reverse of the order they stood in before
// it. So where a run's keys go in a pass depends only on how many names
// below the run's name each chain holds: counting those for each chain,
// the run is followed pass by pass while every other key stays where the
// radix sort put it. That costs a few steps for each chain of each gap,
// about the table's length for each run, so it is done where at most one
// row in 128 repeats an earlier name; a table with more repeats has the
// Shell sort passes themselves made on its keys in row order.
//
// Finding the repeats. A table of more than 1024 rows is radix sorted
// first and its repeats found side by side. A shorter one, as each area of
// the directory check is, is searched first with a hash table (linear
// probing): in the check's tables most names repeat, and the search stops
// as soon as more repeat than can be followed.

#include "catalogue/sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "host/memory.h"

namespace velmorix {

namespace {

// Eight bytes as one big-endian number, which compares as the bytes do,
// unsigned.
uint64_t bigEndianNumber(const char* bytes) {
  uint64_t number;
  std::memcpy(&number, bytes, 8);
  return bigEndian(number);
}

constexpr int kKeyRowBits = 24;
constexpr NameKey kKeyRowMask = (NameKey{1} << kKeyRowBits) - 1;

int keyRow(NameKey key) { return static_cast<int>(key & kKeyRowMask); }
// A key's high half: the first eight bytes of its name.
uint64_t keyHigh(NameKey key) { return static_cast<uint64_t>(key >> 64); }
// The lowest key of the name: a key is not below it when its name is not.
NameKey keyOfName(NameKey key) { return key & ~kKeyRowMask; }
// Puts the 13 name bytes a key holds at `name`: bytes 0 to 7 from its high
// half, bytes 5 to 12 from the high half's last three and the low half.
void putKeyName(NameKey key, char* name) {
  const uint64_t first = keyHigh(key);
  const uint64_t last = first << 40 | static_cast<uint64_t>(key) >> kKeyRowBits;
  const uint64_t firstBytes = bigEndian(first);
  const uint64_t lastBytes = bigEndian(last);
  std::memcpy(name, &firstBytes, 8);
  std::memcpy(name + kNameLength - 8, &lastBytes, 8);
}

// A table longer than this is radix sorted before its repeats are counted,
// side by side; a shorter one is searched for them with a hash table first.
constexpr int kMostRowsHashed = 1024;

// Runs of equal names are followed in a table where at most one row in this
// many repeats the name of an earlier row; beyond that the Shell sort
// passes are made.
constexpr int kRowsForEachRepeatFollowed = 128;

// The number of keys 1 to count whose name an earlier key holds, counted no
// further than most + 1; the first most of them have their names written to
// repeats (as keys of row 0). Each name is looked up among the ones before
// it in an open-addressing hash table of row numbers with at least twice as
// many slots as names, probed linearly from the name's hash.
int hashedRepeats(const NameKey* keys, int count, int most, NameKey* repeats) {
  if (count < 2) return 0;
  std::array<uint16_t, std::bit_ceil(2u * kMostRowsHashed)> rows;  // 0: a free slot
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
int adjacentRepeats(const NameKey* keys, int count, int most, NameKey* repeats) {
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

// One pass of Shell's sort over keys 1 to count, an insertion sort of each
// chain of places a gap apart: each key is carried up its chain past every
// key whose name is not below its own; the keys it passes move down one
// gap each, and it is put where the walk stops: the same keys in the same
// places as one exchange after another.
//
// Keys with equal names are exchanged too, and the walk goes on past them,
// so the order equal names end in is this procedure's own; it shows in
// every listing, so neither the gaps, nor the loop order, nor the exchange
// on equal may change.
void shellSortPass(NameKey* keys, int count, int gap) {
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
constexpr int kHighBytes = 8;
constexpr int kCodeBytes = 4;
// The histogram of each byte the passes sort on: how many keys hold each of
// its values; then, in the byte's pass, the place of each value's first key.
using ByteCounts = std::array<std::array<uint32_t, 256>, kHighBytes>;

// One counting-sort pass: puts the indices `from`, n of them, into `to` in
// the order of byte b of their keys, kept stable; false, with nothing
// moved, when every key has the same byte. `places` holds the byte's
// histogram and becomes the prefix sums, the places the indices take;
// `byteOf(index, b)` is the byte.
//
// The first half of the indices fills each value's places from the first
// on, the second half, taken from the last index back, from the last place
// back: the order stays, and the two stores of a step do not depend on
// each other.
template <typename ByteOf>
bool countingSortPass(const uint16_t* from, uint16_t* to, size_t n, std::array<uint32_t, 256>& places, int b,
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

// Order-preserving codes for the high halves of the keys: in each byte's
// place the value's dense rank among the values some key holds there, in as
// few bits as those ranks need. False, with nothing written, when the codes
// would need more than 32 bits; otherwise `counts` holds the histograms of
// the codes' four bytes.
bool rankCodes(const NameKey* keys, size_t n, ByteCounts& counts, uint32_t* codes) {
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

// Following a run of equal names through Shell's passes without making
// them.
//
// A pass leaves each chain of places a gap apart in name order, with equal
// names in the reverse of the order they stood in before it. So the names
// below the run's name fill the first places of each chain, as many as the
// chain held before the pass, whichever they are; and the run's own keys
// follow them in each chain, the one from the highest place first. Counting
// for each chain the names below the run is enough to tell where each of
// its keys goes, pass by pass, while every other key is left where the
// radix sort put it.
//
// Chains are numbered from 0, by the first place they hold; places are
// counted from 0 here, so the chain of a place is its remainder by the gap.

// The chain of a place not above twice the gap.
int chainOf(int place, int gap) {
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
  std::vector<uint16_t> atStart;        // names below the run in each chain of the first pass
  std::unique_ptr<uint16_t[]> below;    // the same for the pass being followed
  std::unique_ptr<uint16_t[]> next;     // and for the pass after it
  std::unique_ptr<int16_t[]> starts;    // the rise in the next counts from each chain to the one after it
  std::unique_ptr<uint16_t[]> taken;    // the run's keys put in each chain so far
  std::unique_ptr<uint32_t[]> members;  // a run's keys: place << 16 | row
};

// Puts the run of one name at sorted places first to last (from 1) in the
// order the passes leave it in; counts.atStart holds the names below it.
void followRun(NameKey* keys, int count, int first, int last, RunCounts& counts) {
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
      // one in each chain from there, wrapping past the last. The rises
      // are kept as a difference array and summed once.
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
void orderRuns(NameKey* keys, int count, NameKey* repeats, int repeated) {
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

}  // namespace

NameKey nameKey(const char* name, int row) {
  // The last eight bytes, shifted up past the three the first eight already
  // hold, leave room for the row.
  uint64_t tail = bigEndianNumber(name + kNameLength - 8) << kKeyRowBits | static_cast<uint64_t>(row);
  return NameKey{bigEndianNumber(name)} << 64 | tail;
}

// First the keys' indices, 0 to n - 1, are put in the order of their high
// halves by the counting passes, from the last byte to the first, moving
// the indices between the two halves of the scratch: indices of two bytes,
// not keys of sixteen, so the scratch is an eighth of the keys' size.
void radixSortKeys(NameKey* keys, size_t n, uint16_t* scratch, uint32_t* codes) {
  if (n < 2) return;
  ByteCounts counts{};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t high = keyHigh(keys[i]);
    for (int b = 0; b < kHighBytes; ++b) ++counts[b][(high >> (8 * b)) & 0xFF];
  }
  // The keys' indices, in the order of the bytes sorted on so far.
  uint16_t* from = scratch;
  uint16_t* to = scratch + n;
  for (size_t i = 0; i < n; ++i) from[i] = static_cast<uint16_t>(i);
  auto sortOn = [&](int bytes, auto byteOf) {
    for (int b = 0; b < bytes; ++b)
      if (countingSortPass(from, to, n, counts[b], b, byteOf)) std::swap(from, to);
  };
  if (rankCodes(keys, n, counts, codes))
    sortOn(kCodeBytes, [codes](uint16_t key, int b) { return (codes[key] >> (8 * b)) & 0xFF; });
  else
    sortOn(kHighBytes, [keys](uint16_t key, int b) { return (keyHigh(keys[key]) >> (8 * b)) & 0xFF; });
  // Place k takes key from[k]: each cycle of the permutation is followed
  // once, and a place that has its key is marked with its own number.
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

void sortNameColumns(char* names, unsigned char* letters, int16_t* numbers, int count) {
  // Key k is put in place k; the rows themselves follow once the keys are
  // in order. Every key is set before it is read, so the 64 KB of a full
  // table's keys are not cleared first, only populated; place 0 is
  // never a key's.
  const auto keys = std::make_unique_for_overwrite<NameKey[]>(static_cast<size_t>(count) + 1);
  populateMemory(keys.get(), (static_cast<size_t>(count) + 1) * sizeof(NameKey));
  keys[0] = 0;
  auto keyRows = [names, &keys, count] {
    for (int row = 1; row <= count; ++row)
      keys[static_cast<size_t>(row)] = nameKey(names + (row - 1) * kNameLength, row);
  };
  auto radixSort = [&keys, count] {
    const auto n = static_cast<size_t>(count);
    radixSortKeys(keys.get() + 1, n, std::make_unique_for_overwrite<uint16_t[]>(2 * n).get(),
                  std::make_unique_for_overwrite<uint32_t[]>(n).get());
  };
  keyRows();
  const int mostFollowed = count / kRowsForEachRepeatFollowed;
  std::vector<NameKey> repeats(static_cast<size_t>(mostFollowed));
  const bool sortedFirst = count > kMostRowsHashed;
  int repeated;
  if (sortedFirst) {
    radixSort();
    repeated = adjacentRepeats(keys.get(), count, mostFollowed, repeats.data());
  } else {
    repeated = hashedRepeats(keys.get(), count, mostFollowed, repeats.data());
  }
  if (repeated > mostFollowed) {
    if (sortedFirst) keyRows();
    for (int gap = count / 2; gap > 0; gap /= 2) shellSortPass(keys.get(), count, gap);
  } else {
    if (!sortedFirst) radixSort();
    if (repeated > 0) orderRuns(keys.get(), count, repeats.data(), repeated);
  }
  // Place k takes the row of key k. Its name is the key's own bytes; its
  // letter and number are taken from a copy of those columns. Every place
  // is written in turn and nothing waits on the place before.
  const auto n = static_cast<size_t>(count);
  const auto letterCopy = std::make_unique_for_overwrite<unsigned char[]>(n);
  const auto numberCopy = std::make_unique_for_overwrite<int16_t[]>(n);
  std::memcpy(letterCopy.get(), letters, n);
  std::memcpy(numberCopy.get(), numbers, n * sizeof(int16_t));
  for (size_t k = 0; k < n; ++k) {
    const NameKey key = keys[k + 1];
    const auto from = static_cast<size_t>(keyRow(key) - 1);
    putKeyName(key, names + k * kNameLength);
    letters[k] = letterCopy[from];
    numbers[k] = numberCopy[from];
  }
}

}  // namespace velmorix
