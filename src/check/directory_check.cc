#include "check/directory_check.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "areas/area_file.h"
#include "base/failure.h"
#include "catalogue/sort.h"
#include "catalogue/sort_progress.h"
#include "check/directory_listing.h"
#include "host/shared_file.h"
#include "host/signals.h"
#include "output/column_line.h"
#include "output/system_templates.h"

namespace velmorix {

namespace {

// A cancelled name begins with NUL, which no name from either side does.
constexpr char kCancelledName[kNameLength] = {'\0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// CHCKFILE.TXT, held open from its creation to the end of the check, and
// the host name and file it was created as. Each area's lines go to it
// through the output channel, which closes after each area and so writes
// them out as the area ends; the file itself stays open, and closes when
// the check and every channel have let it go.
struct Report {
  std::optional<SharedFile> file;
  std::string path;
  FileStatus status;
};

// What the check works with, as handed to runDirectoryCheck.
struct Check {
  const Services& services;
  const Catalogue& catalogue;
  const AreaTable& areas;
  CheckTable& table;
  OutputTextFile& output;
  TextReader& input;
  Report report;
  // The catalogue's rows of each area letter, gathered in one pass for all
  // the areas.
  EntriesByLetter entriesByLetter;
};

// Each part of an area's check begins at a safe point, where a stop asked
// for by a signal ends the run.
void enterPart(Check& check, int row, CheckPart part) {
  failIfStopped(check.services.stop);
  check.services.location.at(row, part);
}

void addEntry(CheckTable& table, int& count, const char* name, size_t length, char letter, int16_t mark,
              int row) {
  if (count == CheckTable::kCapacity)
    fail(kSubscriptOutOfRange, "the check of " + areaRowName(letter, row) + ": over " +
                                   std::to_string(CheckTable::kCapacity) + " names, catalogue and directory together");
  ++count;
  table.set(count, name, length, static_cast<unsigned char>(letter), mark);
}

// A report line through one of the report's templates: the name in its
// first field, the area letter in its second.
template <const LineTemplate& Templ>
void writeReportLine(OutputTextFile& file, std::string_view name, char letter) {
  ColumnLine<Templ> line(file.room(ColumnLine<Templ>::kMostBytes), 0);
  line.template text<0>(name);
  line.template text<1>(std::string_view(&letter, 1));
  file.added(line.end());
}

void writeReportLines(Check& check, int count, bool extra) {
  const CheckTable& table = check.table;
  for (int i = 1; i <= count; ++i) {
    if (table.name(i)[0] == '\0') continue;
    if ((table.mark(i) == kFromDirectory) != extra) continue;
    std::string_view name(table.name(i), kNameLength);
    const auto letter = static_cast<char>(table.letter(i));
    if (extra)
      writeReportLine<kExtraFileTemplate>(check.output, name, letter);
    else
      writeReportLine<kMissingFileTemplate>(check.output, name, letter);
  }
}

// Lists the directory of an area row, and checks that it could be listed
// before the listing file is made: a drive that no variable maps, or that
// maps to no directory, is error 76; a directory that exists but cannot be
// read, or one on the way to it that cannot be searched, or listed where
// the area's spelling is to be found, fails with the error its host error
// maps to (70 when permission is refused), as the area may well be there.
// A path that names no directory on a working drive is no failure, as the
// check then rightly finds none of the area's files there, but it is
// warned of.
AreaDirectory checkAreaDirectory(Check& check, int row) {
  const AreaEntry& area = check.areas.row(row);
  Files& files = check.services.files;
  // A drive the host does not provide would report the whole area gone.
  std::string problem = files.driveProblem(area.path);
  if (!problem.empty()) fail(kPathNotFound, area.path + " of " + areaRowName(area.letter, row) + ": " + problem);
  AreaDirectory directory = listAreaDirectory(files, area.path);
  if (!directory.found && directory.error != 0)
    fail(directory.error, area.path + " of " + areaRowName(area.letter, row) + ": " + directory.refused);
  else if (!directory.found)
    check.services.warnings.warn("the path of " + areaRowName(area.letter, row) +
                                     " names no directory; CHCKFILE.TXT reports each of its files NOT FOUND",
                                 area.path);
  else if (directory.error != 0)
    fail(directory.error, area.path + " of " + areaRowName(area.letter, row) + ": the directory cannot be read");
  return directory;
}

// Creates CHCKFILE.TXT with its one-blank first line.
void startCheckReport(Check& check) {
  clearScreen(check.services.console);
  Files& files = check.services.files;
  Report& report = check.report;
  report.file.emplace(files.open(kCheckReportName, OpenMode::kCreate));
  report.path = files.resolve(kCheckReportName);
  report.status = report.file->file().status();
  check.output = OutputTextFile(report.file->handle(), 0);
  writeText(check.output, " ", true);
  closeTextFile(check.output);
}

// CHCKFILE.TXT opened to take an area's lines after what the check wrote
// before. The file held open serves while its name still reaches it and it
// ends where the check's writes ended; else the name now stands for another
// file, or another program wrote to it, and it is opened again by its name.
OutputTextFile openCheckReport(Check& check) {
  Files& files = check.services.files;
  Report& report = check.report;
  std::string path = files.resolve(kCheckReportName);
  FileStatus now = files.disk().status(path);
  uint64_t end = report.file->writtenEnd();
  if (path == report.path && sameFile(now, report.status) && now.size == end)
    return OutputTextFile(report.file->handle(), end);
  return appendTextFile(files, kCheckReportName);
}

// Fills the check table for one area row: its catalogue names (mark 1),
// then the names its directory listing shows (mark 9999). Returns N.
int captureArea(Check& check, int row) {
  const Services& services = check.services;
  const AreaEntry& area = check.areas.row(row);
  moveCursor(services.console, 15, 22);
  writeText(services.console, "GETTING DIRECTORY OF FILE AREA ", false);
  writeText(services.console, std::string(1, area.letter), true);

  enterPart(check, row, kCatalogueNames);
  int count = 0;
  const Catalogue& catalogue = check.catalogue;
  for (int entry : check.entriesByLetter.of(area.letter))
    addEntry(check.table, count, catalogue.name(entry), kNameLength, area.letter, kFromCatalogue, row);

  enterPart(check, row, kListing);
  if (area.pathLength > kLongestAreaPath)
    fail(kIllegalFunctionCall, "the path of " + areaRowName(area.letter, row) + " is " + std::to_string(area.pathLength) +
                                   " characters, over " + std::to_string(kLongestAreaPath) + ": " + area.path);
  AreaDirectory directory = checkAreaDirectory(check, row);
  // The listing is read back through the file it was written to.
  std::unique_ptr<HostFile> listing =
      writeDirectoryListing(services.files, area.path, std::move(directory), kListingName, check.output);

  enterPart(check, row, kReadingHead);
  check.input = TextReader(std::move(listing), std::string(kListingName));
  for (int head = 0; head < kListingHeadLines; ++head) readTextLine(check.input);
  enterPart(check, row, kReadingEntries);
  while (!atEndOfText(check.input)) {
    // The program's own lines, far shorter than what is kept of a line.
    TextLine line = readTextLine(check.input);
    if (std::optional<std::string> name = listingLineName(line.text))
      addEntry(check.table, count, name->data(), name->size(), area.letter, kFromDirectory, row);
  }
  check.input.close();
  services.files.erase(kListingName);
  return count;
}

// Sorts, cancels the pairs of equal names and appends the area's lines.
void reportArea(Check& check, int row, int count) {
  const Services& services = check.services;
  enterPart(check, row, kReporting);
  const AreaEntry& area = check.areas.row(row);
  moveCursor(services.console, 18, 22);
  writeText(services.console, "Organizing Directory and File Area ", false);
  writeText(services.console, std::string(1, area.letter), true);
  sortByName(check.table, count);
  writeSortProgress(services.console, count);

  check.output = openCheckReport(check);
  moveCursor(services.console, 21, 14);
  writeText(services.console, "WRITING MISSING FILES AND EXTRA FILES TO CHCKFILE.TXT", true);
  cancelPairs(check.table, count);
  writeReportLines(check, count, true);
  writeReportLines(check, count, false);
  clearScreen(services.console);
  closeTextFile(check.output);
}

}  // namespace

void cancelPairs(CheckTable& table, int count) {
  // A cancelled name equals no other, so each name pairs at most once and a
  // run of equal names loses them two by two.
  for (int i = 1; i < count; ++i) {
    if (std::memcmp(table.name(i), table.name(i + 1), kNameLength) != 0) continue;
    std::memcpy(table.name(i), kCancelledName, kNameLength);
    std::memcpy(table.name(i + 1), kCancelledName, kNameLength);
  }
}

void runDirectoryCheck(const Services& services, const Catalogue& catalogue, const AreaTable& areas,
                       CheckTable& table, OutputTextFile& output, TextReader& input) {
  Check check{services, catalogue, areas, table, output, input, Report(), EntriesByLetter(catalogue)};
  startCheckReport(check);
  for (int row = 1; row <= areas.areaCount; ++row) {
    // Unlike the listings, the check stops at the first row without a letter.
    if (!isValidAreaLetter(areas.row(row).letter)) return;
    int count = captureArea(check, row);
    reportArea(check, row, count);
  }
}

}  // namespace velmorix
