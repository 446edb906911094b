// The progress lines of a name sort, as both sorts of a run show them.
#pragma once

#include "output/text_output.h"

namespace velmorix {

// Writes, from the cursor, the heading line of a sort of count rows and
// then each of Shell's halving gaps (count/2 down to 0) as a number and a
// blank, with no line end after them.
void writeSortProgress(Console& console, int count);

}  // namespace velmorix
