// The upload date of a record as a calendar date. The record stores it as
// eight characters, MM-DD-YY, which the listings print as they stand; the
// outputs that compare or convert dates read it here.
#pragma once

#include <optional>
#include <string_view>

#include "base/date.h"

namespace velmorix {

// The date a stored upload date names: two digits each of month, day and
// year, joined by '-'; years 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to
// 2079. Nothing when the text is no real date (13-45-99, blanks, NULs, 02-29
// of a year that has none, any other separator).
std::optional<Date> readUploadDate(std::string_view stored);

// True when a stored upload date names the given day (see dayNumber) or a
// later one; a text that is no real date never does.
bool uploadedOnOrAfter(std::string_view stored, long day);

}  // namespace velmorix
