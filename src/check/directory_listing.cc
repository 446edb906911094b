#include "check/directory_listing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalogue/name_table.h"
#include "host/clock.h"
#include "run/failure.h"

namespace velmorix {

namespace {

// One line of the listing: the name as shown, and what lies under it.
struct ListedEntry {
  std::string name;  // upper-cased, BASE.EXT or BASE
  FileStatus status;
};

// A character the base or extension of a DOS file name can hold: none that
// DOS names forbid, no separator, and no blank; the full stop is the
// separator of base and extension and is tested apart.
bool isDosNameCharacter(unsigned char c) {
  return c != ' ' && c != '.' && c != '/' && c != '\\' && !isForbiddenInDosName(c);
}

bool allDosNameCharacters(std::string_view part) {
  return std::all_of(part.begin(), part.end(),
                     [](char c) { return isDosNameCharacter(static_cast<unsigned char>(c)); });
}

// A base of 1 to 8 characters, then optionally a full stop and an extension
// of 1 to 3. Board programs reach no other name, so no other is listed.
bool isDosFileName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !allDosNameCharacters(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && allDosNameCharacters(extension);
}

std::string inDirectory(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

// The subdirectories and files a DOS program sees in a directory, in byte
// order of their names, "." and ".." first; none when it cannot be read. Of
// host names that upper-case alike the first in byte order stands for them
// all, as the board's file services pick it; the listing file itself is
// left out.
std::vector<ListedEntry> entriesOf(Disk& disk, const std::string& directory, const FileStatus& listing) {
  std::optional<std::vector<std::string>> names = disk.names(directory);
  if (!names) return {};
  std::sort(names->begin(), names->end());

  std::vector<ListedEntry> entries;
  entries.push_back({".", disk.status(directory)});
  entries.push_back({"..", disk.status(inDirectory(directory, ".."))});
  // Each DOS name beside the host name it came from; sorting by the DOS
  // name alone keeps byte order within names that upper-case alike, so the
  // first of each run is the one that stands for it.
  std::vector<std::pair<std::string, const std::string*>> candidates;
  for (const std::string& name : *names)
    if (isDosFileName(name)) candidates.emplace_back(dosUpper(name), &name);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0 && candidates[i].first == candidates[i - 1].first) continue;
    FileStatus status = disk.status(inDirectory(directory, *candidates[i].second));
    if (sameFile(status, listing)) continue;
    if (status.kind == FileStatus::kFile || status.kind == FileStatus::kDirectory)
      entries.push_back({candidates[i].first, status});
  }
  return entries;
}

std::string rightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Two columns of a number from 0 to 99: a blank or a zero first below 10.
void putTwoColumns(std::string& text, int value, char pad) {
  text += value < 10 ? pad : static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

// The date and time a DOS listing shows: " 5-12-87   9:15p" (UTC).
std::string stamp(int64_t modified) {
  Date date = dateOfEpoch(modified);
  int64_t seconds = ((modified % 86400) + 86400) % 86400;
  int hour = static_cast<int>(seconds / 3600);
  int minute = static_cast<int>(seconds / 60 % 60);
  std::string text;
  putTwoColumns(text, date.month, ' ');
  text += '-';
  putTwoColumns(text, date.day, '0');
  text += '-';
  putTwoColumns(text, (date.year % 100 + 100) % 100, '0');
  text += "  ";
  putTwoColumns(text, hour % 12 == 0 ? 12 : hour % 12, ' ');
  text += ':';
  putTwoColumns(text, minute, '0');
  text += hour < 12 ? 'a' : 'p';
  return text;
}

// Columns 1 to 8 the base, 9 a blank, 10 to 12 the extension; then the size
// right-aligned in columns 13 to 22, or <DIR> in columns 14 to 18; then the
// date from column 24 and the time.
std::string entryLine(const ListedEntry& entry) {
  std::string line;
  if (entry.name == "." || entry.name == "..") {
    line = entry.name + std::string(12 - entry.name.size(), ' ');
  } else {
    size_t dot = entry.name.find('.');
    std::string base = entry.name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot + 1);
    line = base + std::string(9 - base.size(), ' ') + extension + std::string(3 - extension.size(), ' ');
  }
  if (entry.status.kind == FileStatus::kDirectory)
    line += " <DIR>    ";
  else
    line += rightAligned(std::to_string(entry.status.size), 10);
  line += ' ';
  line += stamp(entry.status.modified);
  return line;
}

// The path as the head names it; a control character there could end or cut
// a line as it is read back, so it is shown as "?".
std::string shownPath(std::string_view areaPath) {
  if (areaPath.empty()) return ".";
  std::string shown(areaPath);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

// The head line that names the path's drive.
std::string volumeLine(std::string_view areaPath) {
  std::string upper = dosUpper(areaPath.substr(0, 2));
  if (upper.size() == 2 && upper[0] >= 'A' && upper[0] <= 'Z' && upper[1] == ':')
    return " Volume in drive " + upper.substr(0, 1) + " has no label";
  return " Volume in current drive has no label";
}

}  // namespace

void writeDirectoryListing(Files& files, std::string_view areaPath, std::string_view listingName,
                           OutputTextFile& channel) {
  channel = createTextFile(files, listingName);
  FileStatus listing = files.disk().status(files.resolve(listingName));
  // A path that cannot name a directory lists nothing, as DOS lists nothing
  // for it; the check then finds none of the area's files there.
  std::vector<ListedEntry> entries;
  if (std::optional<std::string> directory = files.findDirectory(areaPath))
    entries = entriesOf(files.disk(), *directory, listing);

  writeText(channel, "", true);
  writeText(channel, volumeLine(areaPath), true);
  writeText(channel, " Directory of  " + shownPath(areaPath), true);
  writeText(channel, "", true);

  uint64_t bytes = 0;
  for (const ListedEntry& entry : entries) {
    writeText(channel, entryLine(entry), true);
    if (entry.status.kind == FileStatus::kFile) bytes += entry.status.size;
  }
  // The summary begins with a blank whatever the count, so it names no file.
  writeText(channel,
            " " + rightAligned(std::to_string(entries.size()), 8) + " File(s)" +
                rightAligned(std::to_string(bytes), 11) + " bytes",
            true);
  closeTextFile(channel);
}

std::optional<std::string> listingLineName(std::string_view line) {
  // Columns 15 to 17: a subdirectory, "." or "..".
  if (line.size() >= 17 && line.substr(14, 3) == "DIR") return std::nullopt;
  if (line.empty()) fail(kIllegalFunctionCall, std::string(kListingName));
  // A full stop, a blank or a control character first: a head, summary or
  // message line. Any other first character may begin a file name.
  unsigned char first = static_cast<unsigned char>(line[0]);
  if (first == '.' || first == ' ' || first < 32 || first == 127) return std::nullopt;
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) fail(kIllegalFunctionCall, std::string(kListingName));
  // The first blank is never in column 1 here; beyond column 14 the first
  // word is too long for a name.
  if (blank > 13) return std::nullopt;
  std::string_view base = line.substr(0, blank);
  std::string_view extension = line.size() > 9 ? line.substr(9, 3) : std::string_view();
  std::string name(base);
  if (extension != "   ") {
    name += '.';
    name += extension;
  }
  name.resize(kNameLength, ' ');
  return name;
}

}  // namespace velmorix
