// The host file system as the program sees it: a few narrow operations on
// host paths, with a real implementation and an in-memory one for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmorix {

// What a host path names, following links.
struct FileStatus {
  enum Kind { kMissing, kFile, kDirectory, kOther };
  Kind kind = kMissing;
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch, UTC
  uint64_t device = 0;   // device and inode identify a file whatever its name
  uint64_t inode = 0;
};

// True when both statuses name one and the same existing file.
bool sameFile(const FileStatus& a, const FileStatus& b);

// One open host file, read and written by byte position.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // The file's current length in bytes.
  virtual uint64_t size() = 0;
  // Reads up to n bytes at offset; fewer come back at the end of the file.
  virtual size_t readAt(uint64_t offset, char* buffer, size_t n) = 0;
  // Writes all n bytes at offset, or fails with error 61 after a partial write.
  virtual void writeAt(uint64_t offset, const char* data, size_t n) = 0;
};

// How a file is opened.
enum class OpenMode {
  kRead,        // existing file, read only
  kReadCreate,  // read only; a missing file is created empty first
  kCreate,      // written anew: an existing file loses its content
  kAppend,      // written after its content; a missing file is created
};

// The host file system. Failures are thrown as error numbers.
class Disk {
 public:
  virtual ~Disk() = default;
  // The status of a path; kMissing when nothing is there.
  virtual FileStatus status(const std::string& path) = 0;
  // The names in a directory, without "." and "..", in no particular order;
  // nothing when there is no directory there or it cannot be read.
  virtual std::optional<std::vector<std::string>> names(const std::string& directory) = 0;
  // Opens a file in the given mode.
  virtual std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) = 0;
  // Removes a file; a missing file is no failure.
  virtual void remove(const std::string& path) = 0;
  // 0 when a directory can be listed, else the error number of what keeps
  // it from being listed (see errorForDirectory).
  virtual int directoryError(const std::string& directory) = 0;
};

// The error number for an operating-system error code met while opening a
// file in the given mode: the one table through which host failures pass.
int errorForOpen(int osError, OpenMode mode);

// The error number for an operating-system error code met while listing a
// directory: 70 when permission is refused.
int errorForDirectory(int osError);

// The error number for an operating-system error code met while writing.
int errorForWrite(int osError);

// The real file system of the host.
std::unique_ptr<Disk> makeRealDisk();

}  // namespace velmorix
