// Loading FILEINFO.DAT into the catalogue: each record's cleaned name, area
// letter and record number, with a running count on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/name_table.h"
#include "catalogue/record.h"
#include "host/disk.h"
#include "output/services.h"

namespace velmorix {

// A catalogue name: 13 characters, blank-padded.
using FileName = std::array<char, kNameLength>;

// What the load sees of FILEINFO.DAT that the catalogue does not keep, for
// the report on the catalogue itself: how each record's name was cleaned,
// by record number, and a last record cut short by the end of the file.
struct CatalogueFileNotes {
  std::array<bool, kCatalogueCapacity> countedForm{};
  std::array<uint8_t, kCatalogueCapacity> droppedNameBytes{};
  // The bytes of the last record that the file holds when it ends inside
  // that record; 0 when the last record is whole or there is none.
  int partialRecordBytes = 0;

  bool counted(int32_t record) const { return countedForm[record - 1]; }
  int dropped(int32_t record) const { return droppedNameBytes[record - 1]; }
};

// Opens FILEINFO.DAT on channel 1, read only and created empty when missing
// (never through a link: one that leads to no file fails with 53),
// keeps it safe from every write, reads its records into `records` and
// loads one entry per record into the catalogue, noting how each name was
// cleaned and a last record cut short.
// The channel stays open; its owner closes it. A 4001st record fails with
// error 9 before anything of it is stored in the catalogue. The location's detail is the part of the load
// (CataloguePart).
void loadCatalogue(const Services& services, std::unique_ptr<HostFile>& channel, Catalogue& catalogue,
                   CatalogueRecords& records, CatalogueFileNotes& notes);

// A catalogue name and what making it took from the field.
struct CleanedName {
  FileName name;
  bool counted = false;  // the field's first byte was a count
  // The bytes other than NUL and blank that the field held behind the name
  // and the name lost: a stale tail after a NUL, or what stood past the
  // three characters after the first dot.
  int droppedBytes = 0;
};

// The catalogue name of a record's 13-byte file name field in either form:
// a leading count dropped, cut at a NUL and three characters after the
// first dot, blank-padded; with what the cleaning dropped.
CleanedName cleanNameField(const FileInfoRecord& record);

// The name alone, as the catalogue keeps it.
inline FileName cleanFileName(const FileInfoRecord& record) { return cleanNameField(record).name; }

}  // namespace velmorix
