/*
 * Prints a sort's progress text from the row count alone, moving no rows.
 */
#include "catalogue/sort_progress.h"

namespace velmorix {

void writeSortProgress(Console& console, int count) {
  writeText(console, "                           Sorting on Name", true);
  // The exit test follows the write, so 0 is shown even for count 0 or 1.
  for (int gap = count / 2;; gap /= 2) {
    writeNumber(console, gap, false);
    writeText(console, " ", false);
    if (gap == 0) break;
  }
}

}  // namespace velmorix
