/*
 * Reads a stored date by fixed positions: shape, digits and calendar must all pass before there is
 * a date, and the comparison with a day number builds on that reader.
 */
#include "catalogue/upload_date.h"

namespace velmorix {

namespace {

// The value of two decimal digits, or -1.
int twoDigits(char tens, char ones) {
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

}  // namespace

std::optional<Date> readUploadDate(std::string_view stored) {
  // The size is tested first, so the fixed indexes here and below stay inside the text.
  if (stored.size() != 8 || stored[2] != '-' || stored[5] != '-') return std::nullopt;
  int month = twoDigits(stored[0], stored[1]);
  int day = twoDigits(stored[3], stored[4]);
  int year = twoDigits(stored[6], stored[7]);
  if (month < 0 || day < 0 || year < 0) return std::nullopt;
  Date date{month, day, year >= 80 ? 1900 + year : 2000 + year};
  if (!isRealDate(date)) return std::nullopt;
  return date;
}

bool uploadedOnOrAfter(std::string_view stored, long day) {
  std::optional<Date> date = readUploadDate(stored);
  return date && dayNumber(*date) >= day;
}

}  // namespace velmorix
