// The system's output templates: the lines of the area listing files, of
// the master listing's entries and of the check report.
#pragma once

#include "output/template.h"

namespace velmorix {

// The line of an area listing file: name, size, date, both description lines joined.
inline constexpr LineTemplate kAreaLineTemplate{R"(\          \  ######   \      \  \                                                                             \)"};

// Line 1 of a master-listing entry: name, size, date, description line 1.
inline constexpr LineTemplate kEntryTemplate1{R"(\           \ ####### \       \  &)"};

// Line 2 of a master-listing entry: download count, description line 2.
inline constexpr LineTemplate kEntryTemplate2{R"(                ###              &)"};

// Line 2 of a master-listing entry showing the uploader: uploader, description line 2.
inline constexpr LineTemplate kEntryTemplate2Uploader{R"(  \                            \ &)"};

// A check-report line for a file the catalogue lacks: name, area letter.
inline constexpr LineTemplate kExtraFileTemplate{R"(\            \ IS EXTRA FILE IN AREA \ \)"};

// A check-report line for a catalogue entry without its file: name, area letter.
inline constexpr LineTemplate kMissingFileTemplate{R"(\            \ NOT FOUND IN DIRECTORY \ \)"};

}  // namespace velmorix
