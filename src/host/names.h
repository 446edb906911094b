// DOS file names on the host: drive letters, either separator, and names
// matched without regard to case against what exists.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/disk.h"

namespace velmorix {

// Host directories standing in for drive letters A to Z; empty = unmapped.
struct Drives {
  std::array<std::string, 26> directory;
  // True where the directory is the host's own drive of that letter, which
  // no variable mapped.
  std::array<bool, 26> native{};
};

// A character as DOS upper-cases it in names: a to z only.
inline char dosUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// A name as DOS spells it: every a to z upper-cased.
std::string dosUpper(std::string_view name);

// True for a character no DOS name may hold anywhere: control characters,
// bytes of 127 and more, and " + , ; < = > [ ] | * ? :. The separators, the
// full stop and the blank are left to the rules of each use.
bool isForbiddenInDosName(unsigned char c);

// True for a DOS 8.3 file name: a base of 1 to 8 characters, then
// optionally a full stop and an extension of 1 to 3, none of them forbidden,
// a separator or a blank. Board programs reach no other name.
bool isDosFileName(std::string_view name);

// A DOS name a directory listing shows, and the host entry that stands for
// it. The upper-cased name is held as a key that orders as its bytes do:
// NUL-padded to 12 bytes (a DOS name is at most 12 and holds no NUL), read
// as two big-endian numbers.
struct DosEntry {
  uint64_t head;
  uint32_t tail;
  const DirectoryEntry* entry;
};

// The entries of a directory that a DOS directory listing shows: those with
// a DOS 8.3 file name, one for each DOS name, in byte order of the
// upper-cased names. Of host names that upper-case alike the first in byte
// order stands for them all, as the board's file services pick it. What
// each entry is (file, directory or other) is left to the caller.
std::vector<DosEntry> dosEntries(const std::vector<DirectoryEntry>& entries);

// True when an entry of a host directory is a file, a link to one included:
// as the directory says, or where it does not say, as the entry's status.
bool isFileEntry(Disk& disk, const std::string& directory, const DirectoryEntry& entry);

// True when the last component of a DOS name is one of DOS's device names
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) in any case, with or
// without an extension: DOS, and Windows after it, opens the device for
// such a name in every directory, so it never names a file of the board.
bool isDosDeviceName(std::string_view name);

// True when two names are one name to DOS: equal but for the case of a to z.
bool sameDosName(std::string_view a, std::string_view b);

// The host path of a name in a host directory ("/" for the root); a name in
// the current directory ("") stays bare, so failures name it as given.
std::string pathInDirectory(const std::string& directory, std::string_view name);

// The directory part of a host path that resolution formed, as a
// DirectoryMemory keys it ("." for the current directory, "/" for the root),
// and the name in it, which views `path`.
std::pair<std::string, std::string_view> splitHostPath(const std::string& path);

// What a run has learnt of host directories while resolving names: the
// entries of each directory it had to list, and the paths found to be
// directories. A run resolves the same few names in the same few directories
// again and again, and with this each directory is listed once. The run
// reports each file it creates or removes, so that every name it resolves
// afterwards is resolved as the directory now stands. Directories are keyed
// by the host path resolution forms for them ("." for the current one).
class DirectoryMemory {
 public:
  // The remembered entries of a directory, or null when it was not listed.
  const std::vector<DirectoryEntry>* listed(const std::string& directory) const;
  void remember(const std::string& directory, std::vector<DirectoryEntry> entries);
  bool isDirectory(const std::string& path) const { return directories_.count(path) != 0; }
  void markDirectory(const std::string& path) { directories_.insert(path); }
  // A file the run made at a resolved host path: a name that was missing
  // joins its directory's entries. With `replaced`, what had the name
  // before is gone and the entry is now that of a plain file.
  void created(const std::string& path, bool replaced);
  // A file the run removed: its entry leaves its directory's entries, and a
  // listing under any other key that holds a name of the same spelling,
  // which may be the same directory reached another way, is forgotten.
  void removed(const std::string& path);

 private:
  std::map<std::string, std::vector<DirectoryEntry>> listed_;
  std::set<std::string> directories_;
};

// The drives named by VELMORIX_DRIVE_A to VELMORIX_DRIVE_Z; a letter that
// none of them maps is the host's own drive where the host has drive
// letters (see nativeDrive).
Drives drivesFromEnvironment();

// Each host side gives these two.
// The value of an environment variable that names a host path, spelt as the
// program spells host paths; empty when it is unset.
std::string hostPathVariable(const char* name);
// The host directory of a drive letter that no variable maps: on Windows
// the drive itself ("D:", whose root D:\ is the drive's directory), on
// other systems none (empty).
std::string nativeDrive(char letter);

// Checks a DOS name for what DOS names cannot hold: error 52 when empty,
// 64 for a forbidden character, a second dot in a component or an empty one.
void checkDosName(std::string_view name);

// Resolves a DOS name to a host path. Every component but the last must be
// an existing directory (else 76). Each component stands for the first in
// byte order of the host names that match it without regard to case, which
// is the upper-case spelling when there is one; a last component that
// matches nothing gets the upper-case spelling, as DOS would create it.
// With a memory, a directory already listed is not listed or asked about
// again, and what is learnt is kept there.
std::string resolveDosName(Disk& disk, const Drives& drives, std::string_view name,
                           DirectoryMemory* memory = nullptr);

// What keeps the drive of a DOS name from naming a host directory: its
// letter mapped by no VELMORIX_DRIVE_x, or the variable naming no
// directory. Empty when the name has no drive letter or its drive works.
std::string driveProblem(Disk& disk, const Drives& drives, std::string_view name);

// What kept a directory on the way of a DOS path from being looked at, so
// that whether the path names a directory cannot be told.
struct PathRefusal {
  int number = 0;     // the error number of why (70 when permission is
                      // refused); 0 when nothing was refused
  std::string cause;  // the host path and what could not be done with it
};

// The host directory a DOS path names, without failing: nothing when the path
// cannot be a name or no directory is there. An empty path is the current
// directory, and a trailing separator is allowed. With a refusal, nothing
// is also the answer when a directory on the way refuses to be searched,
// or to be listed where a name is not there in upper case and only the
// listing would find it in another case; the refusal then says so, and is
// left as it was when nothing was refused.
std::optional<std::string> findDosDirectory(Disk& disk, const Drives& drives, std::string_view name,
                                            DirectoryMemory* memory = nullptr, PathRefusal* refusal = nullptr);

}  // namespace velmorix
