// What both listing phases do for each area they list: show their progress
// line.
#pragma once

#include <initializer_list>
#include <string_view>

#include "output/text_output.h"

namespace velmorix {

// Clears the screen and writes a progress line on row 15 from the given
// column: the items one after another, then a line end.
void showProgressLine(Console& console, int column, std::initializer_list<std::string_view> items);

}  // namespace velmorix
