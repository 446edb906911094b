/*
 * Turns errno values into the program's error numbers, through one table each for opening, listing
 * and writing, because the same errno means different things in each. It also compares file
 * identities, reduces a directory listing to names and builds the path of a new version. Nothing
 * here keeps state between calls.
 */
#include "host/disk.h"

#include <cerrno>

namespace velmorix {

bool sameFile(const FileStatus& a, const FileStatus& b) {
  // A status whose file number is unknown (0) is the same as no other: two
  // such files would otherwise be one.
  return a.kind != FileStatus::kMissing && b.kind != FileStatus::kMissing && a.inode != 0 &&
         a.device == b.device && a.inode == b.inode;
}

std::optional<std::vector<std::string>> Disk::names(const std::string& directory) {
  std::optional<std::vector<DirectoryEntry>> listed = entries(directory);
  if (!listed) return std::nullopt;
  std::vector<std::string> result;
  result.reserve(listed->size());
  // The listing is local, so its strings can be moved out; their order is kept.
  for (DirectoryEntry& entry : *listed) result.push_back(std::move(entry.name));
  return result;
}

ErrorNumber errorForOpen(int osError, OpenMode mode) {
  switch (osError) {
    case ENOENT:
      // A mode that creates the file meets ENOENT only when a directory on the way is missing.
      return mode == OpenMode::kRead ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kPathFileAccessError;
    case EAGAIN:
    case EBUSY:
      return kPermissionDenied;
    case EMFILE:
    case ENFILE:
    case ENOSPC:
#ifdef EDQUOT  // a quota, which not every system's error numbers have
    case EDQUOT:
#endif
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
    case ENAMETOOLONG:
      return kBadFileName;
  }
  // Any other code depends on the mode: EIO gives 53 for kRead, 75 otherwise.
  return mode == OpenMode::kRead ? kFileNotFound : kPathFileAccessError;
}

ErrorNumber errorForDirectory(int osError) {
  switch (osError) {
    case EACCES:
    case EPERM:
      // Refusal is 70 here, though errorForOpen gives 75 for the same codes.
      return kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
  }
  return kPathFileAccessError;
}

ErrorNumber errorForWrite(int osError) {
  return osError == ENOMEM ? kOutOfMemory : kDiskFull;
}

std::string newVersionName(std::string_view name) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of the same
  // joined with +.
  std::string made = ".";
  made += name;
  made += ".velmorix-new";
  return made;
}

std::string newVersionPath(const std::string& path, std::string_view separators) {
  size_t slash = path.find_last_of(separators);
  if (slash == std::string::npos) return newVersionName(path);
  // Keeps the separator: "web/PAGE.HTM" with "/" splits after index 3 and gives
  // "web/.PAGE.HTM.velmorix-new".
  return path.substr(0, slash + 1) + newVersionName(std::string_view(path).substr(slash + 1));
}

}  // namespace velmorix
