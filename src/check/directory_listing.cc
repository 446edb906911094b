#include "check/directory_listing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bytes.h"
#include "base/code_page.h"
#include "base/failure.h"
#include "catalogue/name_table.h"
#include "host/names.h"
#include "host/shared_file.h"

namespace velmorix {

namespace {

// One line of the listing: the name as shown, and whether it is a directory.
// A DOS name is at most 12 characters, so it is held in place.
struct ListedEntry {
  char name[12];  // upper-cased, BASE.EXT or BASE
  uint8_t length;
  bool directory;
};

// An entry whose name is spelled as it is shown, as "." and "..".
ListedEntry listedEntry(std::string_view name, bool directory) {
  ListedEntry entry{{}, static_cast<uint8_t>(name.size()), directory};
  std::memcpy(entry.name, name.data(), name.size());
  return entry;
}

// The listing file as the directory check sees it: its status, and its name
// on the host without the directory.
struct ListingFile {
  FileStatus status;
  std::string hostName;
};

// Adds the entry of a DOS name, spelled as its key holds it; formed in its
// place in the list.
void addListedEntry(std::vector<ListedEntry>& entries, const DosEntry& shown, bool directory) {
  ListedEntry& entry = entries.emplace_back();
  entry.length = static_cast<uint8_t>(shown.entry->name.size());
  entry.directory = directory;
  uint64_t head = bigEndian(shown.head);
  uint32_t tail = bigEndian(shown.tail);
  std::memcpy(entry.name, &head, 8);
  std::memcpy(entry.name + 8, &tail, 4);
}

// The subdirectories and files a DOS program sees in a directory, from its
// entries, in byte order of their names, "." and ".." first, one host name
// standing for each DOS name (see dosEntries); the listing file itself is
// left out. A name's status is taken only where the directory does not say
// what it is (a link, or a file system that gives no kinds), or where it may
// be the listing file: the same inode, or the same name. The entries may have been
// taken before the listing file was made: an entry of its name is then what
// the listing file replaced, and its status now finds the listing file.
std::vector<ListedEntry> entriesOf(Disk& disk, const AreaDirectory& area, const ListingFile& listing) {
  const std::string& directory = area.path;
  const std::vector<DirectoryEntry>* found = &area.entries;

  std::vector<ListedEntry> entries;
  entries.reserve(found->size() + 2);
  entries.push_back(listedEntry(".", true));
  entries.push_back(listedEntry("..", true));
  for (const DosEntry& shown : dosEntries(*found)) {
    const DirectoryEntry& entry = *shown.entry;
    DirectoryEntry::Kind kind = entry.kind;
    bool mayBeListing = entry.inode == listing.status.inode || entry.name == listing.hostName;
    if (kind == DirectoryEntry::kUnknown || mayBeListing) {
      FileStatus status = disk.status(pathInDirectory(directory, entry.name));
      if (sameFile(status, listing.status)) continue;
      kind = status.kind == FileStatus::kFile        ? DirectoryEntry::kFile
             : status.kind == FileStatus::kDirectory ? DirectoryEntry::kDirectory
                                                     : DirectoryEntry::kOther;
    }
    if (kind == DirectoryEntry::kFile || kind == DirectoryEntry::kDirectory)
      addListedEntry(entries, shown, kind == DirectoryEntry::kDirectory);
  }
  return entries;
}

std::string rightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Columns 1 to 8 the base, 9 a blank, 10 to 12 the extension; for a
// directory then <DIR> in columns 14 to 18. Only the names are read back,
// so sizes and dates are left out. Formed in the buffer given.
std::string_view entryLine(const ListedEntry& entry, char (&line)[18]) {
  std::memset(line, ' ', 12);
  std::string_view name(entry.name, entry.length);
  size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
  std::memcpy(line, name.data(), std::min(dot, name.size()));
  if (dot != std::string::npos) std::memcpy(line + 9, name.data() + dot + 1, name.size() - dot - 1);
  if (!entry.directory) return {line, 12};
  std::memcpy(line + 12, " <DIR>", 6);
  return {line, 18};
}

// The path as the head names it; a control character there could end or cut
// a line as it is read back, so it is shown as "?".
std::string shownPath(std::string_view areaPath) {
  if (areaPath.empty()) return ".";
  return controlsAsQuestionMarks(areaPath);
}

// The head line that names the path's drive.
std::string volumeLine(std::string_view areaPath) {
  std::string upper = dosUpper(areaPath.substr(0, 2));
  if (upper.size() == 2 && upper[0] >= 'A' && upper[0] <= 'Z' && upper[1] == ':')
    return " Volume in drive " + upper.substr(0, 1) + " has no label";
  return " Volume in current drive has no label";
}

}  // namespace

AreaDirectory listAreaDirectory(Files& files, std::string_view areaPath) {
  AreaDirectory area;
  PathRefusal refusal;
  std::optional<std::string> directory = files.findDirectory(areaPath, &refusal);
  if (!directory) {
    area.error = refusal.number;
    area.refused = std::move(refusal.cause);
    return area;
  }
  area.found = true;
  area.path = std::move(*directory);
  Disk& disk = files.disk();
  std::optional<std::vector<DirectoryEntry>> entries;
  try {
    entries = disk.entries(area.path);
  } catch (const Failure& failure) {
    area.error = failure.number();
    return area;
  }
  // Only a directory that cannot be listed is asked why.
  if (entries)
    area.entries = std::move(*entries);
  else
    area.error = disk.directoryError(area.path);
  return area;
}

std::unique_ptr<HostFile> writeDirectoryListing(Files& files, std::string_view areaPath, AreaDirectory directory,
                                                std::string_view listingName, OutputTextFile& channel) {
  // Making the listing file removes whatever had its name, which the area's
  // path may have led through: the area is then looked up and listed again.
  Disk& disk = files.disk();
  bool replacing = disk.status(files.resolve(listingName)).kind != FileStatus::kMissing;
  SharedFile listingFile(files.open(listingName, OpenMode::kScratch));
  channel = OutputTextFile(listingFile.handle(), 0);
  if (replacing) {
    directory = listAreaDirectory(files, areaPath);
    // Listed only now, a directory that cannot be read lists nothing; only
    // a lack of memory fails.
    if (directory.error == kOutOfMemory) fail(kOutOfMemory, directory.path);
  }
  std::string listingPath = files.resolve(listingName);
  ListingFile listing{listingFile.file().status(), listingPath.substr(listingPath.rfind('/') + 1)};
  // A path that cannot name a directory lists nothing, as DOS lists nothing
  // for it; the check then finds none of the area's files there.
  std::vector<ListedEntry> entries;
  if (directory.found && directory.error == 0) entries = entriesOf(disk, directory, listing);

  // Formed whole and written at once, as nothing in forming it can fail.
  std::string text;
  text.reserve(128 + entries.size() * (18 + kLineEnd.size()));
  auto addLine = [&text](std::string_view line) {
    text += line;
    text += kLineEnd;
  };
  addLine("");
  addLine(volumeLine(areaPath));
  addLine(" Directory of  " + shownPath(areaPath));
  addLine("");
  char line[18];
  for (const ListedEntry& entry : entries) addLine(entryLine(entry, line));
  // The summary begins with a blank whatever the count, so it names no file.
  addLine(std::string(" ").append(rightAligned(std::to_string(entries.size()), 8)).append(" File(s)"));
  writeText(channel, text, false);
  closeTextFile(channel);
  return listingFile.handle();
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
  // The base, then a full stop and the extension unless it is blank, cut
  // or padded with blanks to the name's 13 characters; formed in place.
  std::string_view extension = line.size() > 9 ? line.substr(9, 3) : std::string_view();
  std::string name(kNameLength, ' ');
  line.copy(name.data(), blank);
  if (extension != "   " && blank < kNameLength) {
    name[blank] = '.';
    extension.copy(name.data() + blank + 1, kNameLength - blank - 1);
  }
  return name;
}

}  // namespace velmorix
