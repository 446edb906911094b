#include "listings/listing_steps.h"

#include "base/failure.h"

namespace velmorix {

void showProgressLine(Console& console, int column, std::initializer_list<std::string_view> items) {
  clearScreen(console);
  moveCursor(console, 15, column);
  // Each item is its own write, so the screen's fit rule sees each alone.
  size_t left = items.size();
  for (std::string_view item : items) writeText(console, item, --left == 0);
}

void failIfMasterListing(Files& files, std::string_view name, const std::optional<std::string>& masterListing) {
  if (masterListing && files.isSameFile(name, *masterListing)) fail(kFileAlreadyOpen, std::string(name));
}

std::string besideListing(std::string_view listingName, std::string_view extension) {
  // No name is no name with an extension either: it fails as the listing's would.
  if (listingName.empty()) return {};
  // The extension is what follows the dot of the last component; a dot in a
  // directory's name is no extension.
  size_t start = listingName.find_last_of("\\/:");
  start = start == std::string_view::npos ? 0 : start + 1;
  size_t dot = listingName.find_last_of('.');
  if (dot != std::string_view::npos && dot < start) dot = std::string_view::npos;
  std::string name(listingName.substr(0, dot));
  name += extension;
  return name;
}

}  // namespace velmorix
