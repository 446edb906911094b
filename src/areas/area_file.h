// SORT.DTA: the listing title and the table of file areas; and the rule by
// which the program reads a text file line by line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "areas/text_reader.h"

namespace velmorix {

struct Run;

// Reads SORT.DTA on channel 2 into the listing title and the area table,
// then closes it. Missing is error 53, empty 62, a 27th area line 9.
void loadAreaTable(Run& run);

// The three words of an area line, upper-cased: the first two runs of
// non-blank characters, then the rest of the line from its next non-blank
// character on, blanks and tabs included. Missing words are empty.
std::array<std::string, 3> splitAreaLine(std::string_view line);

// An area row as messages name it: its letter and its line of SORT.DTA,
// as in "area B (SORT.DTA line 3)".
std::string areaRowName(char letter, int row);

// True for the letters A to Z, the areas the listings take part in.
bool isValidAreaLetter(char letter);

// Reads the next line: up to a CR, which ends it together with a LF right
// after it. NUL bytes are dropped; a bare LF is a character of the line.
// Error 62 when no byte is left.
std::string readTextLine(TextReader& reader);

// True when no character can be read any more: the end of the file or a
// Ctrl-Z, which is not taken.
bool atEndOfText(TextReader& reader);

}  // namespace velmorix
