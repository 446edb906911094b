// SORT.DTA: the listing title and the table of file areas.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "areas/area_table.h"
#include "output/services.h"
#include "output/text_reader.h"

namespace velmorix {

// Reads SORT.DTA through the channel into the listing title and the area
// table, then closes it. Missing is error 53, empty 62, a 27th area line 9.
// The location's detail is the part of the load (AreaFilePart).
void loadAreaTable(const Services& services, TextReader& channel, std::string& title, AreaTable& areas);

// The three words of an area line, upper-cased: the first two runs of
// non-blank characters, then the rest of the line from its next non-blank
// character on, blanks and tabs included. Missing words are empty.
std::array<std::string, 3> splitAreaLine(std::string_view line);

// An area row as messages name it: its letter and its line of SORT.DTA,
// as in "area B (SORT.DTA line 3)".
std::string areaRowName(char letter, int row);

// True for the letters A to Z, the areas the listings take part in.
bool isValidAreaLetter(char letter);

}  // namespace velmorix
