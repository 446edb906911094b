// What the listing phases share: the progress line they show for each part
// they write, and the names of outputs written beside the master listing.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "output/text_output.h"

namespace velmorix {

// Clears the screen and writes a progress line on row 15 from the given
// column: the items one after another, then a line end.
void showProgressLine(Console& console, int column, std::initializer_list<std::string_view> items);

// Fails with 55 before an output is opened when its name stands for the
// master listing this run wrote, under any name or link, which writing it
// would replace.
void failIfMasterListing(Files& files, std::string_view name, const std::optional<std::string>& masterListing);

// The name of an output beside the master listing: the listing's name with
// its extension replaced, or added when it has none. `extension` includes
// its dot: OUT\LIST.TXT and ".HTM" give OUT\LIST.HTM. An empty name stays empty.
std::string besideListing(std::string_view listingName, std::string_view extension);

}  // namespace velmorix
