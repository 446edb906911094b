// What the listings are made from: the board as the run loaded it, and the
// switches that lay out their pages.
#pragma once

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_records.h"
#include "output/text_reader.h"

namespace velmorix {

// The loaded board, read by every listing: the catalogue sorted by name,
// its records as the load read them, the listing title (SORT.DTA line 1,
// whose length as read decides whether a header takes it) and the area
// table.
struct Board {
  const Catalogue& catalogue;
  const CatalogueRecords& records;
  const TextLine& title;
  const AreaTable& areas;
};

// The switches that lay out the listings' pages (UN, NA, NH, DES); the web
// pages take the first two.
struct PageLayout {
  bool showUploader = false;      // uploader instead of download count
  bool noAreas = false;           // one list of all files, not one per area
  bool noHeaders = false;         // no page headers and no new page for each area
  bool areaDescriptions = false;  // the area description in each header
};

}  // namespace velmorix
