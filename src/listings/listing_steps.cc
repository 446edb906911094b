#include "listings/listing_steps.h"

namespace velmorix {

void showProgressLine(Console& console, int column, std::initializer_list<std::string_view> items) {
  clearScreen(console);
  moveCursor(console, 15, column);
  // Each item is its own write, so the screen's fit rule sees each alone.
  size_t left = items.size();
  for (std::string_view item : items) writeText(console, item, --left == 0);
}

}  // namespace velmorix
