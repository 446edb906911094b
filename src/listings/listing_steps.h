// What both listing phases do for each area they list: show their progress
// line, and take the catalogue entries of the area.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "output/text_output.h"

namespace velmorix {

// Clears the screen and writes a progress line on row 15 from the given
// column: the items one after another, then a line end.
void showProgressLine(Console& console, int column, std::initializer_list<std::string_view> items);

// The rows of the catalogue entries whose area letter equals the given
// letter byte for byte, in catalogue order.
std::vector<int> entriesOfArea(const Catalogue& catalogue, char letter);

}  // namespace velmorix
