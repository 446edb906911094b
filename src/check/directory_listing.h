// The directory listing of one area, written by the program itself in the
// layout of a DOS directory listing, and the reading of its lines.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "host/files.h"
#include "output/text_output.h"

namespace velmorix {

// The listing file of the directory check, in the current directory.
inline constexpr std::string_view kListingName = "TEMP2.$$$";

// The number of head lines before a listing's first entry line.
inline constexpr int kListingHeadLines = 4;

// The directory an area path names, listed once both to learn that it can
// be read and to write its listing.
struct AreaDirectory {
  bool found = false;  // the path names a directory on the host
  std::string path;    // its host path, when found
  int error = 0;       // when found: 0, or the error number of what kept it
                       // from being listed (see errorForDirectory); when
                       // not found: 0 when no directory is there, else the
                       // error number of what kept the way to it from
                       // being looked at (see PathRefusal)
  std::string refused;  // when not found for an error: the host path and
                        // what could not be done with it
  std::vector<DirectoryEntry> entries;  // when listed
};

// Finds and lists the directory an area path names; fails on nothing.
AreaDirectory listAreaDirectory(Files& files, std::string_view areaPath);

// Creates the listing file on the channel and writes into it the listing of
// the area's directory: four head lines, a line for ".", ".." and each
// subdirectory and file with a DOS 8.3 name, and a summary line that
// counts them; then closes the channel. The lines keep the columns of a DOS
// listing but leave sizes and dates out, as only the names are read back.
// A directory that was not found or could not be listed lists no entries.
// Returns the listing file, still open, to be read back from its start.
std::unique_ptr<HostFile> writeDirectoryListing(Files& files, std::string_view areaPath, AreaDirectory directory,
                                                std::string_view listingName, OutputTextFile& channel);

// The 13-character blank-padded file name a listing line gives, or nothing
// for a line that names no file. An empty line, or a line that may name a
// file but holds no blank, fails with error 5.
std::optional<std::string> listingLineName(std::string_view line);

}  // namespace velmorix
