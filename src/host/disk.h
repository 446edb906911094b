// The host file system as the program sees it: a few narrow operations on
// host paths, with a real implementation and an in-memory one for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "host/file_view.h"

namespace velmorix {

// What a host path names, following links.
struct FileStatus {
  enum Kind { kMissing, kFile, kDirectory, kOther };
  Kind kind = kMissing;
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch, UTC
  // The device (on Windows the volume's serial number) and the file's number
  // on it (the inode; on Windows the file index) identify a file whatever its
  // name. A file number of 0 is unknown.
  uint64_t device = 0;
  uint64_t inode = 0;
  // When kMissing: 0 when the path leads to nothing, else the error number
  // of what kept it from being looked at (70 when a directory on the way
  // refuses to be searched), so that nothing may still be there.
  int error = 0;
};

// True when both statuses name one and the same existing file, known by
// its file number.
bool sameFile(const FileStatus& a, const FileStatus& b);

// A name in a directory and what the directory itself says it is, so that a
// listing needs no status of its own for most names.
struct DirectoryEntry {
  // kUnknown: a link, whose target only a status tells, or a file system
  // that gives no kind in its directories.
  enum Kind { kFile, kDirectory, kOther, kUnknown };
  std::string name;
  Kind kind = kUnknown;
  uint64_t inode = 0;  // as the directory gives it (0 where it gives none); for a link, the link's own
};

// One open host file, read and written by byte position.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // The file's current length in bytes.
  virtual uint64_t size() = 0;
  // Reads up to n bytes at offset; fewer come back at the end of the file.
  virtual size_t readAt(uint64_t offset, char* buffer, size_t n) = 0;
  // The first n bytes of the file held as memory, NUL past its end; the
  // view stays readable after the file is closed.
  virtual std::unique_ptr<FileView> view(size_t n) = 0;
  // Writes all n bytes at offset, or fails with error 61 after a partial write.
  virtual void writeAt(uint64_t offset, const char* data, size_t n) = 0;
  // What the open file is, whatever name it was opened by.
  virtual FileStatus status() = 0;
  // Empties a file open for writing.
  virtual void truncate() = 0;
};

// A new version of a file, written whole before it takes the file's place.
// It is made exclusively, never through a link, under a name of its own
// (see newVersionName) beside the file, or beside what the file's name
// finally links to, so that a link stays a link and leads to the new file.
// Until it is put in place the file stays as it was; a version destroyed
// before then is removed, and the file keeps its bytes.
class NewVersion : public HostFile {
 public:
  // Makes the bytes written durable, on the disk and not only in the
  // system's cache, so that a crash after this leaves the old file or the
  // new one whole, never a part. Fails with 61 when the disk cannot take them.
  virtual void finish() = 0;
  // Puts the finished version in the file's place in one step, a rename
  // over it: a reader opens the old file or the new one.
  virtual void putInPlace() = 0;
  // False when the old file's owner or group could not be given to the new
  // version: only the superuser may give a file away, and an owner may give
  // it only a group of its own. Its permissions are kept in any case.
  virtual bool ownerKept() const = 0;
};

// A new version read and written through a file of the disk's own kind,
// held by the version: each disk adds only how it is finished and put in
// place.
template <typename File>
class NewVersionOf : public NewVersion {
 public:
  uint64_t size() override { return file_.size(); }
  size_t readAt(uint64_t offset, char* buffer, size_t n) override { return file_.readAt(offset, buffer, n); }
  std::unique_ptr<FileView> view(size_t n) override { return file_.view(n); }
  void writeAt(uint64_t offset, const char* data, size_t n) override { file_.writeAt(offset, data, n); }
  FileStatus status() override { return file_.status(); }
  void truncate() override { file_.truncate(); }

 protected:
  // Makes the file from what its constructor takes.
  template <typename... Args>
  explicit NewVersionOf(Args&&... args) : file_(std::forward<Args>(args)...) {}

  File file_;
};

// The name under which a new version of a file of the given name is made
// beside it: hidden, never a DOS name, so that it meets no file of the
// board, and the same for each run, so that one left by a run that was
// killed is removed by the next.
std::string newVersionName(std::string_view name);
// The path of a new version of the file at path: newVersionName of its last
// part, in the same directory. The separators are the host's.
std::string newVersionPath(const std::string& path, std::string_view separators);

// How a file is opened. Only a regular file is ever opened: a named pipe, a
// device or a directory fails with 75, and opening never waits on one.
enum class OpenMode {
  kRead,        // existing file, read only
  kReadCreate,  // read only; a missing file is created empty first, only
                // where no entry has the name: a link that leads to no
                // file fails with 53 and is never followed to create one
  kCreate,      // to be written anew: opened with its content, so that what
                // was opened can be checked before truncate() empties it
  kAppend,      // written after its content; a missing file is created
  kScratch,     // the program's own scratch file: whatever has the name is
                // removed, and the file is created exclusively, never
                // through a link
};

// An exclusive advisory lock on a directory, held until it is destroyed. It
// is a lock on the directory itself: no lock file is made or left.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

// What came of asking for a directory's lock.
struct LockResult {
  enum State {
    kHeld,           // taken: `lock` holds it
    kHeldElsewhere,  // another holder has it
    kUnavailable,    // the directory cannot be locked (not opened, or its
                     // file system has no such locks)
  };
  State state = kUnavailable;
  std::unique_ptr<DirectoryLock> lock;
};

// The process's standard output and standard error, which a shell may
// have made files of the board.
enum class Stream { kOutput, kError };

// The host file system. Failures are thrown as a Failure with its error number.
class Disk {
 public:
  virtual ~Disk() = default;
  // The status of a path; kMissing when nothing is there.
  virtual FileStatus status(const std::string& path) = 0;
  // The entries of a directory, without "." and "..", in no particular
  // order; nothing when there is no directory there or it cannot be read.
  virtual std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) = 0;
  // The names of the same entries.
  std::optional<std::vector<std::string>> names(const std::string& directory);
  // Opens a file in the given mode.
  virtual std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) = 0;
  // Begins a new version of the file at a path (see NewVersion). An
  // existing file must be one this process could write in place, else 75,
  // as opening it to write would; a missing one is made where the name, or
  // the link it is, leads.
  virtual std::unique_ptr<NewVersion> createNewVersion(const std::string& path) = 0;
  // Removes a file; a missing file is no failure.
  virtual void remove(const std::string& path) = 0;
  // 0 when a directory can be listed, else the error number of what keeps
  // it from being listed (see errorForDirectory).
  virtual int directoryError(const std::string& directory) = 0;
  // Takes the exclusive lock of a directory at once, never waiting for it.
  virtual LockResult lock(const std::string& directory) = 0;
  // What a stream of the process is, as a file is known whatever its name:
  // kFile only for a regular file; kMissing when the stream is closed.
  virtual FileStatus streamStatus(Stream stream) = 0;
  // Points a stream away from the file it is, so that nothing more the run
  // shows or says lands in it: the file is kept as it stands.
  virtual void detachStream(Stream stream) = 0;
};

// The error number for an operating-system error met while opening a file
// in the given mode: the one table through which host failures pass. Errors
// are given as POSIX error numbers (errno); a host side whose system has
// codes of its own turns them into these first.
ErrorNumber errorForOpen(int osError, OpenMode mode);

// The error number for an operating-system error code met while listing a
// directory: 70 when permission is refused.
ErrorNumber errorForDirectory(int osError);

// The error number for an operating-system error code met while writing.
ErrorNumber errorForWrite(int osError);

// The real file system of the host.
std::unique_ptr<Disk> makeRealDisk();

}  // namespace velmorix
