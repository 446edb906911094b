// Loading FILEINFO.DAT into the catalogue: each record's cleaned name, area
// letter and record number, with a running count on the screen.
#pragma once

#include <array>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/name_table.h"
#include "host/disk.h"
#include "output/services.h"

namespace velmorix {

// A catalogue name: 13 characters, blank-padded.
using FileName = std::array<char, kNameLength>;

// Opens FILEINFO.DAT on channel 1, read only and created empty when missing,
// keeps it safe from every write, and loads one entry per record into the
// catalogue. The channel stays open for the listings to read the records
// again; its owner closes it. A 4001st record fails with error 9 before
// anything of it is stored. The location's detail is the part of the load
// (CataloguePart).
void loadCatalogue(const Services& services, std::unique_ptr<HostFile>& channel, Catalogue& catalogue);

// The catalogue name of a record's 13-byte file name field in either form:
// a leading count dropped, cut at a NUL and three characters after the
// first dot, blank-padded.
FileName cleanFileName(const char* field);

}  // namespace velmorix
