// SORT.DTA: the listing title and the table of file areas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "areas/area_table.h"
#include "output/services.h"
#include "output/text_reader.h"

namespace velmorix {

// Reads SORT.DTA through the channel into the listing title and the area
// table, then closes it. Missing is error 53, empty 62, a 27th area line 9.
// The location's detail is the part of the load (AreaFilePart).
void loadAreaTable(const Services& services, TextReader& channel, TextLine& title, AreaTable& areas);

// The three words of an area line, split as its bytes come, each kept up to
// kKeptBytes with its true length: the first two runs of non-blank
// characters, then the rest of the line from its next non-blank character
// on, blanks and tabs included, all upper-cased. Missing words are empty.
class AreaLineWords {
 public:
  // Takes the next bytes of the line.
  void take(std::string_view bytes);
  const std::string& word(int number) const { return words_[number - 1]; }
  uint64_t length(int number) const { return lengths_[number - 1]; }

 private:
  std::array<std::string, 3> words_;
  std::array<uint64_t, 3> lengths_{};
  int word_ = 0;
  bool inWord_ = false;
};

// The three words of a whole area line (see AreaLineWords).
std::array<std::string, 3> splitAreaLine(std::string_view line);

// An area row as messages name it: its letter and its line of SORT.DTA,
// as in "area B (SORT.DTA line 3)".
std::string areaRowName(char letter, int row);

// True for the letters A to Z, the areas the listings take part in.
bool isValidAreaLetter(char letter);

}  // namespace velmorix
