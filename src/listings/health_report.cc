#include "listings/health_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/failure.h"
#include "catalogue/record.h"
#include "catalogue/upload_date.h"
#include "host/names.h"
#include "listings/listing_pages.h"

namespace velmorix {

namespace {

// The kinds of finding, in the order the report gives them: the records
// first, then the lines of SORT.DTA.
enum Kind {
  kNoArea,
  kTwiceInArea,
  kInTwoAreas,
  kNoDosName,
  kCleanedName,
  kNoDate,
  kWrappedDownloads,
  kZeroSize,
  kNegativeSize,
  kApproximateSize,
  kLineControls,
  kPartialRecord,
  kLetterTwice,
  kBadLetter,
  kNoDirectory,
  kSharedDirectory,
  kLongTitle,
  kLongDescription,
  kLongPath,
  kNearCapacity,
  kBareLineFeed,
  kKindCount
};

// The heading of a kind, in the summary and above its section.
std::string heading(Kind kind) {
  switch (kind) {
    case kNoArea: return "Records in no area listing";
    case kTwiceInArea: return "Names held twice in one area";
    case kInTwoAreas: return "Names held in more than one area";
    case kNoDosName: return "Names no DOS directory can hold";
    case kCleanedName: return "Names the loader had to clean";
    case kNoDate: return "Upload dates that are no date";
    case kWrappedDownloads: return "Download counts below 0";
    case kZeroSize: return "Sizes of 0";
    case kNegativeSize: return "Sizes stored below 0";
    case kApproximateSize: return "Sizes listed only approximately";
    case kLineControls: return "Descriptions holding CR, LF, form feed or Ctrl-Z";
    case kPartialRecord: return "Partial last record";
    case kLetterTwice: return "SORT.DTA letters used twice";
    case kBadLetter: return "SORT.DTA letters lower case, blank or no letter";
    case kNoDirectory: return "SORT.DTA areas without a directory";
    case kSharedDirectory: return "SORT.DTA areas on one directory";
    case kLongTitle: return "SORT.DTA title longer than " + std::to_string(kLongestTitle);
    case kLongDescription: return "SORT.DTA descriptions longer than " + std::to_string(kLongestDescription);
    case kLongPath: return "SORT.DTA directories longer than " + std::to_string(kLongestAreaPath);
    case kNearCapacity:
      return "SORT.DTA areas near the " + std::to_string(kCheckCapacity) + " names FC takes";
    case kBareLineFeed: return "SORT.DTA lines joined by a bare line feed";
    case kKindCount: break;
  }
  return {};
}

// What the report reads, in one place for the steps that look at it: the
// loaded board and what its loads noted.
struct ReportInputs : Board {
  const CatalogueFileNotes& catalogueNotes;
  const AreaFileNotes& areaNotes;
};

// One finding: the record number or area row it is about, which orders the
// section, and its line.
struct Finding {
  int32_t about;
  std::string line;
};
using Findings = std::array<std::vector<Finding>, kKindCount>;

// One byte of board text named in a finding: itself where it can stand in
// a line, else its code.
std::string byteText(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  if (code < 32 || code == 127) return "code " + std::to_string(code);
  return std::string(1, c);
}

std::string letterText(char letter) { return letter == ' ' ? "blank" : byteText(letter); }

// A size as a whole number; one too large to be a file's in exponent form,
// so that the line keeps its width.
std::string wholeText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, std::fabs(value) < 1e12 ? "%.0f" : "%.4g", value);
  return text;
}

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string recordLine(int32_t record, const char* name, const std::string& detail) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", record);
  return "  record " + std::string(number) + "  " + controlsAsQuestionMarks({name, kNameLength}) + "  " + detail;
}

std::string areaLine(int row, const std::string& detail) {
  char number[16];
  std::snprintf(number, sizeof number, "%2d", lineOfRow(row));
  return "  line " + std::string(number) + "  " + detail;
}

// Why no area listing shows a record of this letter, or nothing when one
// does: only a letter A to Z that a line of SORT.DTA gives is listed.
std::optional<std::string> unlisted(char letter, const std::array<bool, 256>& listed) {
  if (letter >= 'a' && letter <= 'z') return "area letter " + byteText(letter) + " in lower case";
  if (letter == ' ') return "area letter blank";
  if (!isValidAreaLetter(letter)) return "area letter " + byteText(letter) + " is no letter";
  if (!listed[static_cast<unsigned char>(letter)])
    return "area " + byteText(letter) + ", which no line of SORT.DTA names";
  return std::nullopt;
}

// Why a catalogue name cannot be a file of a DOS directory, or nothing when
// it can.
std::optional<std::string> noDosName(std::string_view cell) {
  std::string_view name = cell.substr(0, cell.find_last_not_of(' ') + 1);
  if (name.empty()) return "no name at all";
  for (char c : name)
    if (isForbiddenInDosName(static_cast<unsigned char>(c)) || c == '/' || c == '\\')
      return "holds " + byteText(c) + ", which DOS names forbid";
  if (isDosFileName(name)) return std::nullopt;
  size_t dot = name.find('.');
  if (name.find(' ') != std::string_view::npos) return "not 8.3: holds a blank";
  if (dot == std::string_view::npos)
    return "not 8.3: " + plural(static_cast<int>(name.size()), "character", "characters") + " and no dot";
  if (name.find('.', dot + 1) != std::string_view::npos) return "not 8.3: two dots";
  if (dot == 0) return "not 8.3: nothing before the dot";
  if (dot == name.size() - 1) return "not 8.3: nothing after the dot";
  return "not 8.3: " + plural(static_cast<int>(dot), "character", "characters") + " before the dot";
}

// The bytes a listing passes on from a description as they stand, but
// that a reader takes as commands: a line or a page ended and, for a DOS
// reader, the file ended (Ctrl-Z).
constexpr std::array<std::pair<char, const char*>, 4> kReaderControls = {
    {{'\r', "CR"}, {'\n', "LF"}, {'\f', "form feed"}, {'\x1a', "Ctrl-Z"}}};

// Which of those bytes a record's descriptions hold, and where; nothing when
// they hold none.
std::optional<std::string> readerControls(const FileInfoRecord& record) {
  const std::string_view lines[] = {record.descriptionLine1(), record.descriptionLine2()};
  bool inLine[2] = {};
  std::vector<const char*> held;
  for (const auto& [byte, name] : kReaderControls) {
    bool found = false;
    for (int line = 0; line < 2; ++line)
      if (lines[line].find(byte) != std::string_view::npos) inLine[line] = found = true;
    if (found) held.push_back(name);
  }
  if (held.empty()) return std::nullopt;
  std::string text = inLine[0] && inLine[1] ? "descriptions hold "
                     : inLine[0]             ? "description 1 holds "
                                             : "description 2 holds ";
  for (size_t i = 0; i < held.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == held.size() ? " and " : ", ") + held[i];
  return text;
}

// The faults each record shows by itself, one record at a time in
// catalogue order, each record as the listings read it.
void findRecordFaults(const Services& services, const ReportInputs& board,
                      Findings& findings) {
  const Catalogue& catalogue = board.catalogue;
  const CatalogueFileNotes& notes = board.catalogueNotes;
  std::array<bool, 256> listed{};
  for (int row = 1; row <= board.areas.areaCount; ++row) {
    char letter = board.areas.row(row).letter;
    if (isValidAreaLetter(letter)) listed[static_cast<unsigned char>(letter)] = true;
  }

  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) {
    services.location.at(entry);
    int32_t number = catalogue.recordNumber(entry);
    const FileInfoRecord& record = board.records.fetch(number);
    auto add = [&](Kind kind, const std::string& detail) {
      findings[kind].push_back({number, recordLine(number, catalogue.name(entry), detail)});
    };

    if (std::optional<std::string> why = unlisted(static_cast<char>(catalogue.areaLetter(entry)), listed))
      add(kNoArea, *why);
    if (std::optional<std::string> why = noDosName({catalogue.name(entry), kNameLength})) add(kNoDosName, *why);
    if (int dropped = notes.dropped(number))
      add(kCleanedName, std::string(notes.counted(number) ? "counted" : "plain") + " form, " +
                            plural(dropped, "byte", "bytes") + " after the name dropped");
    if (!readUploadDate(record.uploadDate()))
      add(kNoDate, "upload date \"" + controlsAsQuestionMarks(record.uploadDate()) + "\" is no date");
    if (record.downloadCount() < 0)
      add(kWrappedDownloads, "download count " + std::to_string(record.downloadCount()) + ": the counter wrapped");
    // The sizes as the listings print them: rounded to whole numbers.
    // A size stored below 0 is listed as its magnitude, which is what
    // "approximately" compares against.
    double listedSize = std::round(record.fileSize());
    double storedSize = std::round(record.storedFileSize());
    if (listedSize == 0) add(kZeroSize, "size 0");
    if (storedSize < 0)
      add(kNegativeSize, "stored as " + wholeText(storedSize) + ", listed as " + wholeText(listedSize));
    if (listedSize != std::fabs(storedSize))
      add(kApproximateSize, "listed as " + wholeText(listedSize) + ", stored as " + wholeText(std::fabs(storedSize)));
    if (std::optional<std::string> held = readerControls(record)) add(kLineControls, *held);
    if (notes.partialRecordBytes > 0 && number == catalogue.catalogueCount)
      add(kPartialRecord, "cut short: the file holds " + std::to_string(notes.partialRecordBytes) + " of its " +
                              std::to_string(kRecordSize) + " bytes");
  }
  services.location.at(0);
}

// The names more than one record holds, as DOS takes names, without regard
// to case: each record after the first of its name is a finding, in one
// area when an earlier record of its area holds the name, else across areas.
void findSharedNames(const Catalogue& catalogue, Findings& findings) {
  struct Held {
    std::string name;  // upper-cased
    int32_t record;
    char letter;
    int entry;
  };
  std::vector<Held> held;
  for (int entry = 1; entry <= catalogue.catalogueCount; ++entry) {
    std::string name = dosUpper({catalogue.name(entry), kNameLength});
    if (name.find_first_not_of(' ') == std::string::npos) continue;  // no name, reported as such
    held.push_back(
        {std::move(name), catalogue.recordNumber(entry), static_cast<char>(catalogue.areaLetter(entry)), entry});
  }
  std::sort(held.begin(), held.end(),
            [](const Held& a, const Held& b) { return a.name != b.name ? a.name < b.name : a.record < b.record; });

  for (size_t first = 0, end; first < held.size(); first = end) {
    for (end = first + 1; end < held.size() && held[end].name == held[first].name; ++end) {
      const Held& later = held[end];
      const Held* sameArea = nullptr;
      for (size_t before = first; before < end && sameArea == nullptr; ++before)
        if (held[before].letter == later.letter) sameArea = &held[before];
      std::string detail = "area " + letterText(later.letter) + ", as record ";
      if (sameArea != nullptr)
        detail += std::to_string(sameArea->record);
      else
        detail += std::to_string(held[first].record) + " in area " + letterText(held[first].letter);
      findings[sameArea != nullptr ? kTwiceInArea : kInTwoAreas].push_back(
          {later.record, recordLine(later.record, catalogue.name(later.entry), detail)});
    }
  }
}

// A directory as DOS names it: either separator, with or without one at the
// end.
std::string directoryKey(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  bool root = path.size() == 1 || (path.size() == 3 && path[1] == ':');
  if (!root && path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

// An area is near the check's capacity from a tenth below it: a few
// uploads more fail the check with error 9.
constexpr int kNearCheckCapacity = kCheckCapacity - kCheckCapacity / 10;

// The files the check would find in an area's directory, or why it would
// find none.
struct DirectoryCount {
  enum State { kCounted, kNoDirectory, kUnreadable };
  State state = kCounted;
  int files = 0;
  int error = 0;  // kUnreadable: the error number, when the disk gives one
};

// Counts the files of an area's directory as the check lists them: the
// entries a DOS listing shows (see dosEntries) that are files. Fails on nothing: a directory that cannot be read is
// counted as such, and the check, not this count, fails the run for it.
DirectoryCount countDirectoryFiles(Files& files, std::string_view areaPath) {
  DirectoryCount count;
  try {
    if (!files.driveProblem(areaPath).empty()) return {DirectoryCount::kUnreadable, 0, kPathNotFound};
    PathRefusal refusal;
    std::optional<std::string> directory = files.findDirectory(areaPath, &refusal);
    if (!directory && refusal.number != 0) return {DirectoryCount::kUnreadable, 0, refusal.number};
    if (!directory) return {DirectoryCount::kNoDirectory};
    Disk& disk = files.disk();
    std::optional<std::vector<DirectoryEntry>> entries = disk.entries(*directory);
    if (!entries) return {DirectoryCount::kUnreadable, 0, disk.directoryError(*directory)};
    for (const DosEntry& shown : dosEntries(*entries))
      if (isFileEntry(disk, *directory, *shown.entry)) ++count.files;
  } catch (const Failure& failure) {
    return {DirectoryCount::kUnreadable, 0, failure.number()};
  }
  return count;
}

// An area whose catalogue names and directory files together come near
// what the check takes, or nothing. An area whose directory cannot be read
// is counted by its catalogue names alone, and the finding says so.
std::optional<std::string> nearCheckCapacity(Files& files, const AreaEntry& area, int catalogueNames) {
  DirectoryCount directory = countDirectoryFiles(files, area.path);
  int total = catalogueNames + directory.files;
  if (total < kNearCheckCapacity) return std::nullopt;
  std::string text = "area " + std::string(1, area.letter) + ": " + std::to_string(catalogueNames) + " catalogue";
  switch (directory.state) {
    case DirectoryCount::kCounted:
      return text + " and " + std::to_string(directory.files) + " directory names, " + std::to_string(total) +
             " of " + std::to_string(kCheckCapacity);
    case DirectoryCount::kNoDirectory:
      return text + " names of " + std::to_string(kCheckCapacity) + ", no directory found";
    case DirectoryCount::kUnreadable:
      text += " names of " + std::to_string(kCheckCapacity) + "; directory not read";
      return directory.error != 0 ? text + " (error " + std::to_string(directory.error) + ")" : text;
  }
  return std::nullopt;
}

// The faults of SORT.DTA, line by line: what a listing or the check would
// do with each line that the sysop may not expect.
void findAreaFaults(const Services& services, const ReportInputs& board, Findings& findings) {
  const AreaTable& areas = board.areas;
  auto add = [&](Kind kind, int row, const std::string& detail) {
    findings[kind].push_back({row, areaLine(row, detail)});
  };
  if (board.title.length > static_cast<uint64_t>(kLongestTitle))
    add(kLongTitle, 0,
        "title of " + std::to_string(board.title.length) + " characters: headers take " +
            std::to_string(kLongestTitle) + " (error 5 unless NH)");

  // The directories of two areas are compared where both areas are listed;
  // a path kept only in part is far too long for the check anyway, and may
  // not be told from another by what is kept of it.
  auto comparable = [](const AreaEntry& entry) {
    return isValidAreaLetter(entry.letter) && !entry.path.empty() && entry.pathLength == entry.path.size();
  };
  // A line feed without a carriage return ends no line: a SORT.DTA saved
  // with LF line ends reads as one long title.
  const std::string joined = "a line feed without a CR joins the lines after it to this one";
  if (board.title.text.find('\n') != std::string::npos) add(kBareLineFeed, 0, joined);

  std::array<int, 256> namesOfLetter{};
  for (int entry = 1; entry <= board.catalogue.catalogueCount; ++entry)
    ++namesOfLetter[board.catalogue.areaLetter(entry)];

  bool checkStopped = false;
  for (int row = 1; row <= areas.areaCount; ++row) {
    const AreaEntry& area = areas.row(row);
    if (area.path.find('\n') != std::string::npos || area.description.find('\n') != std::string::npos)
      add(kBareLineFeed, row, joined);
    if (!isValidAreaLetter(area.letter)) {
      std::string detail = area.letter == ' ' ? "no letter: the line is blank"
                                              : "letter " + byteText(area.letter) + " is no letter A to Z";
      // The check ends at the first such line; the later ones change nothing more.
      if (!checkStopped) detail += "; FC checks no area from here";
      checkStopped = true;
      add(kBadLetter, row, detail);
      continue;
    }
    std::string letter(1, area.letter);
    char written = board.areaNotes.writtenLetter(row);
    if (written >= 'a' && written <= 'z')
      add(kBadLetter, row, "letter " + std::string(1, written) + " in lower case, read as " + letter);
    for (int before = 1; before < row; ++before) {
      if (areas.row(before).letter != area.letter) continue;
      add(kLetterTwice, row, "letter " + letter + ", as on line " + std::to_string(lineOfRow(before)));
      break;
    }
    if (area.path.empty()) {
      add(kNoDirectory, row, "area " + letter + " has no directory (FC lists the current one)");
    } else if (comparable(area)) {
      for (int before = 1; before < row; ++before) {
        const AreaEntry& earlier = areas.row(before);
        if (!comparable(earlier) || directoryKey(earlier.path) != directoryKey(area.path)) continue;
        add(kSharedDirectory, row,
            "area " + letter + ", on the directory of line " + std::to_string(lineOfRow(before)) + " (area " +
                earlier.letter + ")");
        break;
      }
    }
    if (area.descriptionLength > static_cast<uint64_t>(kLongestDescription))
      add(kLongDescription, row,
          "area " + letter + ": description of " + std::to_string(area.descriptionLength) + " characters; DES takes " +
              std::to_string(kLongestDescription) + " (error 5)");
    if (area.pathLength > static_cast<uint64_t>(kLongestAreaPath))
      add(kLongPath, row,
          "area " + letter + ": directory of " + std::to_string(area.pathLength) + " characters; FC takes " +
              std::to_string(kLongestAreaPath) + " (error 5)");
    // The areas the check reaches and lists; a path too long fails it first.
    else if (!checkStopped) {
      int catalogueNames = namesOfLetter[static_cast<unsigned char>(area.letter)];
      if (std::optional<std::string> near = nearCheckCapacity(services.files, area, catalogueNames))
        add(kNearCapacity, row, *near);
    }
  }
}

void writeReport(OutputTextFile& file, const ReportInputs& board, Findings& findings) {
  writeText(file, "Board health of FILEINFO.DAT and SORT.DTA", true);
  writeText(file, "", true);
  writeText(file, "Records: " + std::to_string(board.catalogue.catalogueCount), true);
  writeText(file, "Areas: " + std::to_string(board.areas.areaCount), true);
  size_t total = 0;
  for (const std::vector<Finding>& kind : findings) total += kind.size();
  if (total == 0) {
    writeText(file, "no findings", true);
    return;
  }
  writeText(file, "Findings: " + std::to_string(total), true);
  for (int kind = 0; kind < kKindCount; ++kind)
    if (!findings[kind].empty())
      writeText(file, "  " + heading(static_cast<Kind>(kind)) + ": " + std::to_string(findings[kind].size()), true);

  for (int kind = 0; kind < kKindCount; ++kind) {
    std::vector<Finding>& lines = findings[kind];
    if (lines.empty()) continue;
    std::stable_sort(lines.begin(), lines.end(), [](const Finding& a, const Finding& b) { return a.about < b.about; });
    writeText(file, "", true);
    writeText(file, heading(static_cast<Kind>(kind)) + " (" + std::to_string(lines.size()) + ")", true);
    for (const Finding& finding : lines) writeText(file, finding.line, true);
  }
}

}  // namespace

void writeHealthReport(const Services& services, const Board& loaded, const CatalogueFileNotes& catalogueNotes,
                       const AreaFileNotes& areaNotes, OutputTextFile& channel) {
  moveCursor(services.console, 20, 25);
  writeText(services.console, "WRITING HEALTH.TXT", true);

  channel = createTextFile(services.files, kHealthReportName);
  const ReportInputs board{loaded, catalogueNotes, areaNotes};
  Findings findings;
  findRecordFaults(services, board, findings);
  findSharedNames(board.catalogue, findings);
  findAreaFaults(services, board, findings);
  writeReport(channel, board, findings);
  closeTextFile(channel);
}

}  // namespace velmorix
