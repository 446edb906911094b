#include "host/names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/failure.h"

namespace velmorix {

namespace {

// Every byte from a to z of a word upper-cased, where every byte is below
// 128, as a DOS name's are: a byte's top bit, set by the additions without
// a carry into the next byte, marks it at least "a" and not above "z".
template <typename Word>
Word dosUpperBytes(Word bytes) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101);
  Word fromA = bytes + kOnes * (0x80 - 'a');
  Word aboveZ = bytes + kOnes * (0x80 - 'z' - 1);
  Word lower = fromA & ~aboveZ & kOnes * 0x80;
  return bytes - (lower >> 2);
}

// The DOS entry of an entry with a DOS file name.
DosEntry dosEntryOf(const DirectoryEntry& entry) {
  const std::string& name = entry.name;
  uint64_t head = 0;
  uint32_t tail = 0;
  std::memcpy(&head, name.data(), std::min<size_t>(name.size(), 8));
  if (name.size() > 8) std::memcpy(&tail, name.data() + 8, std::min<size_t>(name.size() - 8, 4));
  return {bigEndian(dosUpperBytes(head)), bigEndian(dosUpperBytes(tail)), &entry};
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || isSeparator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}


// What checkDosName accepts, for a name that is not empty.
bool isValidDosName(std::string_view name) {
  std::string_view path = hasDrive(name) ? name.substr(2) : name;
  for (char c : path)
    if (!isSeparator(c) && isForbiddenInDosName(static_cast<unsigned char>(c))) return false;
  std::vector<std::string_view> parts = components(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // A leading separator starts at the root; a bare drive names its directory.
    if (part.empty() && (i == 0 || (parts.size() == 1))) continue;
    if (part.empty()) return false;
    if (part == "." || part == "..") continue;
    if (std::count(part.begin(), part.end(), '.') > 1) return false;
  }
  return true;
}

// The existing entry a component stands for: of the entries whose names
// match it without regard to case, the first in byte order. That is the one
// spelled in upper case when there is one, since every upper-case letter
// sorts before every lower-case one; so a stray lower-case copy never
// shadows the name as DOS spells it. Null when nothing matches.
const DirectoryEntry* matchListedEntry(const std::vector<DirectoryEntry>& entries, std::string_view component) {
  const DirectoryEntry* first = nullptr;
  for (const DirectoryEntry& entry : entries)
    if (sameDosName(entry.name, component) && (first == nullptr || entry.name < first->name)) first = &entry;
  return first;
}

// Notes in the refusal, when one is asked for, that a status could not be
// taken; true when it could not.
bool refusedStatus(PathRefusal* refusal, const FileStatus& status, const std::string& path) {
  if (refusal == nullptr || status.error == 0) return false;
  refusal->number = status.error;
  refusal->cause = status.error == kPermissionDenied ? "a directory on the way to " + path + " cannot be searched"
                                                     : path + " cannot be looked at";
  return true;
}

// Notes in the refusal, when one is asked for, that a directory that does
// not hold a component in upper case cannot be listed to find it in
// another case; true when it cannot.
bool refusedListing(Disk& disk, PathRefusal* refusal, const std::string& directory, const std::string& upper) {
  if (refusal == nullptr) return false;
  int number = disk.directoryError(directory);
  if (number == 0 || number == kPathNotFound) return false;
  refusal->number = number;
  refusal->cause = directory + " cannot be listed and holds no " + upper + " in upper case";
  return true;
}

// The host path of a valid DOS name, or nothing when its drive is unmapped
// or a directory on the way is missing. With a refusal the name must
// exist: a last component that matches nothing gives nothing too, and what
// kept a directory on the way from being looked at is noted there.
std::optional<std::string> findDosName(Disk& disk, const Drives& drives, std::string_view name,
                                       DirectoryMemory* memory, PathRefusal* refusal) {
  std::string directory;  // empty: the current directory
  std::string_view path = name;
  if (hasDrive(name)) {
    const std::string& mapped = drives.directory[dosUpper(name[0]) - 'A'];
    if (mapped.empty()) return std::nullopt;
    directory = mapped;
    path = name.substr(2);
  }
  if (!path.empty() && isSeparator(path[0])) {
    if (!hasDrive(name)) directory.assign(1, '/');
    path.remove_prefix(1);
  }
  if (path.empty()) return directory.empty() ? "." : directory;

  std::vector<std::string_view> parts = components(path);
  bool isDirectory = false;  // `directory` is known to be one
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    bool last = i + 1 == parts.size();
    if (part == "." || part == "..") {
      directory = pathInDirectory(directory, part);
      isDirectory = false;
      continue;
    }
    std::string here = directory.empty() ? "." : directory;
    std::string upper = dosUpper(part);
    // With a memory, a directory is listed the first time a name is looked
    // for in it, and every later name there costs no call to the host.
    if (memory != nullptr && memory->listed(here) == nullptr &&
        (isDirectory || memory->isDirectory(here) || disk.status(here).kind == FileStatus::kDirectory)) {
      memory->markDirectory(here);
      isDirectory = true;
      if (std::optional<std::vector<DirectoryEntry>> entries = disk.entries(here))
        memory->remember(here, std::move(*entries));
    }
    // A directory listed before answers from its entries as its listing
    // would: the match the rule picks, else the spelling DOS creates.
    if (const std::vector<DirectoryEntry>* listed = memory != nullptr ? memory->listed(here) : nullptr) {
      const DirectoryEntry* match = matchListedEntry(*listed, part);
      if (match == nullptr && (!last || refusal != nullptr)) return std::nullopt;
      DirectoryEntry::Kind kind = match != nullptr ? match->kind : DirectoryEntry::kFile;
      directory =
          pathInDirectory(directory, match != nullptr ? std::string_view(match->name) : std::string_view(upper));
      if (kind == DirectoryEntry::kDirectory) memory->markDirectory(directory);
      if (last) break;
      if (kind == DirectoryEntry::kUnknown) {
        FileStatus status = disk.status(directory);
        if (status.kind == FileStatus::kDirectory) {
          memory->markDirectory(directory);
          kind = DirectoryEntry::kDirectory;
        }
        refusedStatus(refusal, status, directory);
      }
      if (kind != DirectoryEntry::kDirectory) return std::nullopt;
      isDirectory = true;
      continue;
    }
    if (!isDirectory && !(memory != nullptr && memory->isDirectory(here))) {
      FileStatus status = disk.status(here);
      if (status.kind != FileStatus::kDirectory) {
        refusedStatus(refusal, status, here);
        return std::nullopt;
      }
      if (memory != nullptr) memory->markDirectory(here);
    }
    // A name spelled in upper case that exists is the one DOS means, found
    // without listing the directory; any other spelling needs the list. A
    // directory that cannot be listed leaves only the name as given, and
    // where that is missing, whether another spelling exists is not known.
    FileStatus exact = disk.status(pathInDirectory(directory, part));
    std::string entry;
    if (exact.kind != FileStatus::kMissing && part == upper) {
      entry = std::string(part);
    } else if (std::optional<std::vector<DirectoryEntry>> entries = disk.entries(here)) {
      if (const DirectoryEntry* match = matchListedEntry(*entries, part)) entry = match->name;
      if (memory != nullptr) memory->remember(here, std::move(*entries));
    } else if (exact.kind != FileStatus::kMissing) {
      entry = std::string(part);
    } else if (refusedStatus(refusal, exact, pathInDirectory(directory, part)) ||
               refusedListing(disk, refusal, here, upper)) {
      return std::nullopt;
    }
    if (entry.empty()) {
      if (!last || refusal != nullptr) return std::nullopt;
      // A file the program creates gets the spelling DOS gives it.
      entry = upper;
    }
    bool asGiven = entry == part;
    directory = pathInDirectory(directory, entry);
    if (last) break;
    FileStatus status = asGiven ? exact : disk.status(directory);
    if (status.kind != FileStatus::kDirectory) {
      refusedStatus(refusal, status, directory);
      return std::nullopt;
    }
    if (memory != nullptr) memory->markDirectory(directory);
    isDirectory = true;
  }
  return directory;
}

}  // namespace

bool isForbiddenInDosName(unsigned char c) {
  if (c < 32 || c >= 127) return true;
  switch (c) {
    case '"': case '+': case ',': case ';': case '<': case '=': case '>':
    case '[': case ']': case '|': case '*': case '?': case ':':
      return true;
  }
  return false;
}

namespace {

// The characters the base or extension of a DOS file name can hold: none
// that DOS names forbid, no separator, and no blank; the full stop is the
// separator of base and extension and is tested apart. Asked of every
// character of every name in a directory, so answered from a table made
// once.
const std::array<bool, 256> kDosNameCharacters = [] {
  std::array<bool, 256> allowed{};
  for (int b = 0; b < 256; ++b) {
    auto u = static_cast<unsigned char>(b);
    allowed[b] = u != ' ' && u != '.' && u != '/' && u != '\\' && !isForbiddenInDosName(u);
  }
  return allowed;
}();

}  // namespace

bool isDosFileName(std::string_view name) {
  // One pass: up to 8 name characters, then optionally a full stop and 1 to
  // 3 more.
  size_t base = 0;
  while (base < name.size() && kDosNameCharacters[static_cast<unsigned char>(name[base])]) ++base;
  if (base == 0 || base > 8) return false;
  if (base == name.size()) return true;
  if (name[base] != '.') return false;
  size_t extension = name.size() - base - 1;
  if (extension == 0 || extension > 3) return false;
  for (size_t i = base + 1; i < name.size(); ++i)
    if (!kDosNameCharacters[static_cast<unsigned char>(name[i])]) return false;
  return true;
}

std::string dosUpper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = dosUpper(c);
  return upper;
}

bool isFileEntry(Disk& disk, const std::string& directory, const DirectoryEntry& entry) {
  if (entry.kind != DirectoryEntry::kUnknown) return entry.kind == DirectoryEntry::kFile;
  return disk.status(pathInDirectory(directory, entry.name)).kind == FileStatus::kFile;
}

std::vector<DosEntry> dosEntries(const std::vector<DirectoryEntry>& entries) {
  // Each DOS name beside the entry it came from, in order of the DOS name
  // and, within names that upper-case alike, of the host name, so that the
  // first of each run is the one that stands for it.
  std::vector<DosEntry> shown;
  shown.reserve(entries.size());
  for (const DirectoryEntry& entry : entries)
    if (isDosFileName(entry.name)) shown.push_back(dosEntryOf(entry));
  std::sort(shown.begin(), shown.end(), [](const DosEntry& a, const DosEntry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.tail != b.tail) return a.tail < b.tail;
    return a.entry->name < b.entry->name;
  });
  auto sameName = [](const DosEntry& a, const DosEntry& b) { return a.head == b.head && a.tail == b.tail; };
  shown.erase(std::unique(shown.begin(), shown.end(), sameName), shown.end());
  return shown;
}

bool isDosDeviceName(std::string_view name) {
  size_t start = name.find_last_of("\\/:");
  std::string base = dosUpper(name.substr(start == std::string_view::npos ? 0 : start + 1));
  base = base.substr(0, base.find('.'));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
         base[3] <= '9';
}

bool sameDosName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return dosUpper(x) == dosUpper(y); });
}

Drives drivesFromEnvironment() {
  Drives drives;
  for (int i = 0; i < 26; ++i) {
    std::string variable = "VELMORIX_DRIVE_";
    variable += static_cast<char>('A' + i);
    drives.directory[i] = hostPathVariable(variable.c_str());
    if (drives.directory[i].empty()) {
      drives.directory[i] = nativeDrive(static_cast<char>('A' + i));
      drives.native[i] = !drives.directory[i].empty();
    }
  }
  return drives;
}

void checkDosName(std::string_view name) {
  if (name.empty()) fail(kBadFileNameOrNumber);
  if (!isValidDosName(name)) fail(kBadFileName, std::string(name));
}

std::string pathInDirectory(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (directory != "/") path += '/';
  path.append(name);
  return path;
}

std::pair<std::string, std::string_view> splitHostPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), std::string_view(path).substr(slash + 1)};
}

const std::vector<DirectoryEntry>* DirectoryMemory::listed(const std::string& directory) const {
  auto found = listed_.find(directory);
  return found != listed_.end() ? &found->second : nullptr;
}

void DirectoryMemory::remember(const std::string& directory, std::vector<DirectoryEntry> entries) {
  listed_[directory] = std::move(entries);
}

void DirectoryMemory::created(const std::string& path, bool replaced) {
  auto [directory, name] = splitHostPath(path);
  auto found = listed_.find(directory);
  if (found == listed_.end()) return;
  for (DirectoryEntry& entry : found->second) {
    if (entry.name != name) continue;
    if (replaced) entry.kind = DirectoryEntry::kFile;
    return;
  }
  found->second.push_back({std::string(name), DirectoryEntry::kFile, 0});
}

void DirectoryMemory::removed(const std::string& path) {
  const auto [directory, name] = splitHostPath(path);
  // A lambda may not name a structured binding in every compiler the
  // project builds with (clang 14), so the name is held by a plain variable.
  const auto& removedName = name;
  directories_.erase(path);
  for (auto listing = listed_.begin(); listing != listed_.end();) {
    std::vector<DirectoryEntry>& entries = listing->second;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const DirectoryEntry& e) { return e.name == removedName; });
    if (listing->first == directory) {
      if (entry != entries.end()) entries.erase(entry);
    } else if (entry != entries.end()) {
      listing = listed_.erase(listing);
      continue;
    }
    ++listing;
  }
}

std::string resolveDosName(Disk& disk, const Drives& drives, std::string_view name, DirectoryMemory* memory) {
  checkDosName(name);
  std::optional<std::string> path = findDosName(disk, drives, name, memory, nullptr);
  if (!path) fail(kPathNotFound, std::string(name));
  return *path;
}

std::string driveProblem(Disk& disk, const Drives& drives, std::string_view name) {
  if (!hasDrive(name)) return {};
  char letter = dosUpper(name[0]);
  std::string variable = std::string("VELMORIX_DRIVE_") + letter;
  const std::string& mapped = drives.directory[letter - 'A'];
  if (mapped.empty()) return variable + " is unset or empty";
  // A directory that cannot be looked at is not known to be missing.
  FileStatus status = disk.status(mapped);
  if (status.kind != FileStatus::kDirectory && status.error == 0)
    return drives.native[letter - 'A'] ? std::string("drive ") + letter + ": is not there"
                                       : variable + " names no directory: " + mapped;
  return {};
}

std::optional<std::string> findDosDirectory(Disk& disk, const Drives& drives, std::string_view name,
                                            DirectoryMemory* memory, PathRefusal* refusal) {
  if (name.empty()) return ".";
  // D:\UPLOADS\ names the directory as D:\UPLOADS does; a root is its
  // separator alone.
  size_t rootEnd = hasDrive(name) ? 3 : 1;
  bool root = name.size() == rootEnd && isSeparator(name.back());
  if (name.size() > rootEnd && isSeparator(name.back())) name.remove_suffix(1);
  if (!root && !isValidDosName(name)) return std::nullopt;
  std::optional<std::string> path = findDosName(disk, drives, name, memory, refusal);
  if (!path) return std::nullopt;
  if (memory != nullptr && memory->isDirectory(*path)) return path;
  FileStatus status = disk.status(*path);
  if (status.kind != FileStatus::kDirectory) {
    refusedStatus(refusal, status, *path);
    return std::nullopt;
  }
  if (memory != nullptr) memory->markDirectory(*path);
  return path;
}

}  // namespace velmorix
