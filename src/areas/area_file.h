// SORT.DTA: the listing title and the table of file areas; and the rule by
// which the program reads a text file line by line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "areas/area_table.h"
#include "areas/text_reader.h"

namespace velmorix {

struct Run;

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

// How many bytes of a line, and of each word of an area line, are kept. It
// is more than any rule uses (a title of 61, a description of 80, a path of
// 109) and more than a message shows, so a line costs bounded memory
// however long it is; the true length of each is kept beside it, and
// decides the errors of a text too long.
inline constexpr size_t kKeptBytes = 1024;

// Reads SORT.DTA on channel 2 into the listing title and the area table,
// then closes it. Missing is error 53, empty 62, a 27th area line 9.
void loadAreaTable(Run& run);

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

// The bytes of the next line, in runs as the reader holds them, so that a
// caller keeps only what it needs of a long line. A line runs up to a CR,
// which ends it together with a LF right after it; NUL bytes are dropped;
// a bare LF is a character of the line, and so is a CR right after it.
class LineBytes {
 public:
  // Starts on the next line; error 62 when no byte is left.
  explicit LineBytes(TextReader& reader);
  // The next run of the line's bytes; empty once the line has ended. A run
  // stays valid until the next call.
  std::string_view next();

 private:
  TextReader& reader_;
  bool ended_ = false;
  bool afterLineFeed_ = false;
  char single_ = 0;
};

// A line as read: its first kKeptBytes bytes and its true length.
struct TextLine {
  std::string text;
  uint64_t length = 0;
};

// Reads the next line by the rule of LineBytes; error 62 when no byte is
// left.
TextLine readTextLine(TextReader& reader);

// True when no character can be read any more: the end of the file or a
// Ctrl-Z, which is not taken.
bool atEndOfText(TextReader& reader);

}  // namespace velmorix
