#include "check/directory_check.h"

#include <cstring>
#include <string>

#include "areas/area_file.h"
#include "areas/area_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/sort.h"
#include "check/directory_listing.h"
#include "output/template.h"
#include "run/failure.h"
#include "run/run.h"

namespace velmorix {

namespace {

constexpr std::string_view kReportName = "CHCKFILE.TXT";

// A cancelled name begins with NUL, which no name from either side does.
constexpr char kCancelledName[kNameLength] = {'\0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The parts of one area's check the trap's location tells apart.
enum CheckStep { kCatalogueNames = 1, kListing = 2, kReadingHead = 3, kReadingEntries = 4, kReporting = 5 };

// The area row in the high byte of the location's detail, the part of its
// check in the low byte: 0203 is the listing head of row 2. Each part
// begins at a safe point, where a stop asked for by a signal ends the run.
void at(Run& run, int row, CheckStep step) {
  failIfStopped(run.host.stop);
  run.location.detail = row << 8 | step;
}

void addEntry(CheckTable& table, int& count, const char* name, size_t length, char letter, int16_t mark,
              int row) {
  if (count == CheckTable::kCapacity)
    fail(kSubscriptOutOfRange, "the check of " + areaRowName(letter, row) + ": over " +
                                   std::to_string(CheckTable::kCapacity) + " names, catalogue and directory together");
  ++count;
  table.set(count, name, length, static_cast<unsigned char>(letter), mark);
}

void writeReportLines(Run& run, int count, bool extra) {
  const CheckTable& table = run.check;
  for (int i = 1; i <= count; ++i) {
    if (table.name(i)[0] == '\0') continue;
    if ((table.mark(i) == kFromDirectory) != extra) continue;
    std::string_view name(table.name(i), kNameLength);
    std::string letter(1, static_cast<char>(table.letter(i)));
    writeFormatted(run.output, extra ? kExtraFileTemplate : kMissingFileTemplate, {name, letter});
  }
}

}  // namespace

void checkAreaDirectory(Run& run, int row) {
  const AreaEntry& area = run.areas.row(row);
  // A drive the host does not provide would report the whole area gone.
  std::string problem = run.files.driveProblem(area.path);
  if (!problem.empty()) fail(kPathNotFound, area.path + " of " + areaRowName(area.letter, row) + ": " + problem);
  std::optional<std::string> directory = run.files.findDirectory(area.path);
  if (!directory) {
    run.host.warnings.warn("the path of " + areaRowName(area.letter, row) +
                               " names no directory; CHCKFILE.TXT reports each of its files NOT FOUND",
                           area.path);
    return;
  }
  if (int error = run.files.disk().directoryError(*directory))
    fail(error, area.path + " of " + areaRowName(area.letter, row) + ": the directory cannot be read");
}

void startCheckReport(Run& run) {
  clearScreen(run.console);
  run.output = createTextFile(run.files, kReportName);
  writeText(run.output, " ", true);
  closeTextFile(run.output);
}

int captureArea(Run& run, int row) {
  const AreaEntry& area = run.areas.row(row);
  moveCursor(run.console, 15, 22);
  writeText(run.console, "GETTING DIRECTORY OF FILE AREA ", false);
  writeText(run.console, std::string(1, area.letter), true);

  at(run, row, kCatalogueNames);
  int count = 0;
  const Catalogue& catalogue = run.catalogue;
  for (int entry : entriesOfArea(catalogue, area.letter))
    addEntry(run.check, count, catalogue.name(entry), kNameLength, area.letter, kFromCatalogue, row);

  at(run, row, kListing);
  if (area.pathLength > kLongestAreaPath)
    fail(kIllegalFunctionCall, "the path of " + areaRowName(area.letter, row) + " is " + std::to_string(area.pathLength) +
                                   " characters, over " + std::to_string(kLongestAreaPath) + ": " + area.path);
  checkAreaDirectory(run, row);
  writeDirectoryListing(run.files, area.path, kListingName, run.output);

  at(run, row, kReadingHead);
  run.input = TextReader(run.files.open(kListingName, OpenMode::kRead), std::string(kListingName));
  for (int head = 0; head < kListingHeadLines; ++head) readTextLine(run.input);
  at(run, row, kReadingEntries);
  while (!atEndOfText(run.input)) {
    // The program's own lines, far shorter than what is kept of a line.
    TextLine line = readTextLine(run.input);
    if (std::optional<std::string> name = listingLineName(line.text))
      addEntry(run.check, count, name->data(), name->size(), area.letter, kFromDirectory, row);
  }
  run.input.close();
  run.files.erase(kListingName);
  return count;
}

void cancelPairs(CheckTable& table, int count) {
  // A cancelled name equals no other, so each name pairs at most once and a
  // run of equal names loses them two by two.
  for (int i = 1; i < count; ++i) {
    if (std::memcmp(table.name(i), table.name(i + 1), kNameLength) != 0) continue;
    std::memcpy(table.name(i), kCancelledName, kNameLength);
    std::memcpy(table.name(i + 1), kCancelledName, kNameLength);
  }
}

void reportArea(Run& run, int row, int count) {
  at(run, row, kReporting);
  const AreaEntry& area = run.areas.row(row);
  moveCursor(run.console, 18, 22);
  writeText(run.console, "Organizing Directory and File Area ", false);
  writeText(run.console, std::string(1, area.letter), true);
  sortByName(run.check, count, run.console);

  run.output = appendTextFile(run.files, kReportName);
  moveCursor(run.console, 21, 14);
  writeText(run.console, "WRITING MISSING FILES AND EXTRA FILES TO CHCKFILE.TXT", true);
  cancelPairs(run.check, count);
  writeReportLines(run, count, true);
  writeReportLines(run, count, false);
  clearScreen(run.console);
  closeTextFile(run.output);
}

void runDirectoryCheck(Run& run) {
  startCheckReport(run);
  for (int row = 1; row <= run.areas.areaCount; ++row) {
    // Unlike the listings, the check stops at the first row without a letter.
    if (!isValidAreaLetter(run.areas.row(row).letter)) return;
    int count = captureArea(run, row);
    reportArea(run, row, count);
  }
}

}  // namespace velmorix
