// The directory listing of one area, written by the program itself in the
// layout of a DOS directory listing, and the reading of its lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"
#include "output/text_output.h"

namespace velmorix {

// The listing file of the directory check, in the current directory.
inline constexpr std::string_view kListingName = "TEMP2.$$$";

// The number of head lines before a listing's first entry line.
inline constexpr int kListingHeadLines = 4;

// Creates the listing file on the channel and writes into it the listing of
// the directory a DOS path names: four head lines, a line for ".", ".." and
// each subdirectory and file with a DOS 8.3 name, and a summary line that
// counts them; then closes it. The lines keep the columns of a DOS listing
// but leave sizes and dates out, as only the names are read back. A path
// that names no readable directory lists no entries.
void writeDirectoryListing(Files& files, std::string_view areaPath, std::string_view listingName,
                           OutputTextFile& channel);

// The 13-character blank-padded file name a listing line gives, or nothing
// for a line that names no file. An empty line, or a line that may name a
// file but holds no blank, fails with error 5.
std::optional<std::string> listingLineName(std::string_view line);

}  // namespace velmorix
