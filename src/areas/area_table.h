// The file areas of the board, in the order SORT.DTA gives them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmorix {

inline constexpr int kAreaCapacity = 26;

// The longest area path the directory check takes: its command line, "DIR ",
// the path and "> TEMP2.$$$", holds at most 124 characters.
inline constexpr int kLongestAreaPath = 109;

// The most names the directory check gathers for one area, the catalogue's
// and the directory's together.
inline constexpr int kCheckCapacity = 3000;

// One area row: the letter, its directory and its description. A path or
// description longer than its rules allow is kept only in part; its length
// says how long it was.
struct AreaEntry {
  char letter = ' ';
  std::string path;
  std::string description;
  uint64_t pathLength = 0;
  uint64_t descriptionLength = 0;
};

// The rows of SORT.DTA after its title, numbered from 1.
struct AreaTable {
  std::array<AreaEntry, kAreaCapacity> rows;
  int areaCount = 0;

  const AreaEntry& row(int number) const { return rows[number - 1]; }
  AreaEntry& row(int number) { return rows[number - 1]; }
};

}  // namespace velmorix
