// The services of a run on a MemoryDisk and the tables a phase reads or
// fills, for calling the phases one by one.
#pragma once

#include <memory>
#include <string>

#include "areas/area_file.h"
#include "areas/area_table.h"
#include "base/failure.h"
#include "base/location.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/loader.h"
#include "host/display.h"
#include "host/files.h"
#include "host/signals.h"
#include "host/text_out.h"
#include "host/warnings.h"
#include "listings/board.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"
#include "support/fixed_clock.h"
#include "support/memory_disk.h"
#include "support/memory_out.h"

namespace velmorix {

struct PhaseRun {
  MemoryDisk disk;
  Display display;
  FixedClock clock{Date{6, 2, 1990}};
  Files files{disk, Drives{}};
  Console console{display};
  MemoryOut errors;  // the warnings
  Warnings warnings{errors, false};
  StopRequest stop;
  Location location;
  Services services{files, console, warnings, stop, location};

  Catalogue catalogue;
  CatalogueFileNotes catalogueNotes;
  std::unique_ptr<HostFile> catalogueFile;
  CatalogueRecords records;
  TextLine title;
  AreaTable areas;
  AreaFileNotes areaNotes;
  OutputTextFile output;
  TextReader input;

  // The loaded board, as the listing phases read it.
  Board board() const { return {catalogue, records, title, areas}; }

  // The 80 characters of a screen row.
  std::string row(int number) const { return console.screen.rowText(number); }
};

// The error number a call fails with, or 0 when it does not fail.
template <typename Call>
int errorOf(Call call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace velmorix
