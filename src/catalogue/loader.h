// Loading FILEINFO.DAT into the catalogue: each record's cleaned name, area
// letter and record number, with a running count on the screen.
#pragma once

#include <array>

#include "catalogue/name_table.h"

namespace velmorix {

struct Run;

// A catalogue name: 13 characters, blank-padded.
using FileName = std::array<char, kNameLength>;

// Opens FILEINFO.DAT on channel 1, read only and created empty when missing,
// keeps it safe from every write, and loads one entry per record. A 4001st
// record fails with error 9 before anything of it is stored.
void loadCatalogue(Run& run);

// The catalogue name of a record's 13-byte file name field in either form:
// a leading count dropped, cut at a NUL and three characters after the
// first dot, blank-padded.
FileName cleanFileName(const char* field);

}  // namespace velmorix
