// The area listing files: FILE + letter + .BBS, one line per file of an area.
#pragma once

namespace velmorix {

struct Run;

// Writes one listing file per area row on channel 2. A row whose letter is
// not A to Z still gets its file, which stays empty.
void writeAreaListings(Run& run);

}  // namespace velmorix
