// The directory check: each area's catalogue names against the files that
// really lie in its directory, the differences reported to CHCKFILE.TXT.
#pragma once

#include <string_view>

#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "check/check_table.h"
#include "output/services.h"
#include "output/text_output.h"
#include "output/text_reader.h"

namespace velmorix {

// The check's report, in the current directory.
inline constexpr std::string_view kCheckReportName = "CHCKFILE.TXT";

// The whole check: CHCKFILE.TXT started, then every area from row 1 up to
// the first row whose letter is not A to Z. Each area's names, from the
// sorted catalogue and from its directory's listing in TEMP2.$$$, are
// gathered in the check table, which the caller owns; the listing is
// written through the output channel and read through the input channel.
// The location's detail is the area row and the part of its check
// (CheckPart).
void runDirectoryCheck(const Services& services, const Catalogue& catalogue, const AreaTable& areas,
                       CheckTable& table, OutputTextFile& output, TextReader& input);

// Replaces each pair of equal neighbouring names, in order, by the
// cancelled form: a NUL and 12 blanks.
void cancelPairs(CheckTable& table, int count);

}  // namespace velmorix
