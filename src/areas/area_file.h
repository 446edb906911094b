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

// What reading SORT.DTA sees that the area table does not keep, for the
// report on SORT.DTA itself: each row's letter as the line writes it,
// before upper-casing; a blank for a line without a word.
struct AreaFileNotes {
  std::array<char, kAreaCapacity> writtenLetters{};

  char writtenLetter(int row) const { return writtenLetters[row - 1]; }
};

// The line of SORT.DTA a row comes from: the title is line 1, and every
// line after it fills the next row, blank ones included.
inline int lineOfRow(int row) { return row + 1; }

// Reads SORT.DTA through the channel into the listing title, the area table
// and the notes on it, then closes it. Missing is error 53, empty 62, a
// 27th area line 9. The location's detail is the part of the load
// (AreaFilePart).
void loadAreaTable(const Services& services, TextReader& channel, TextLine& title, AreaTable& areas,
                   AreaFileNotes& notes);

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
  // The first character of word 1 as the line writes it, before
  // upper-casing; a blank when the line has no word.
  char writtenLetter() const { return writtenLetter_; }

 private:
  std::array<std::string, 3> words_;
  std::array<uint64_t, 3> lengths_{};
  char writtenLetter_ = ' ';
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
