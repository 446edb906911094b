/*
 * Carries out disk work with POSIX calls and turns their errno values into the program's own error
 * numbers. The disk object holds no state: opening yields a file object that owns one descriptor
 * and keeps the path for its error reports. The kind of call decides which mapping function reads
 * errno, since one cause gets different numbers when opening, listing or writing.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/disk.h"
#include "run/failure.h"

namespace velmorix {

// Device and inode decide, so two spellings of a path, or a link and its target, compare equal. A
// missing file equals nothing, not even another missing one.
bool sameFile(const FileStatus& a, const FileStatus& b) {
  return a.kind != FileStatus::kMissing && b.kind != FileStatus::kMissing &&
         a.device == b.device && a.inode == b.inode;
}

int errorForOpen(int osError, OpenMode mode) {
  switch (osError) {
    case ENOENT:
      // Modes other than kRead create the file, so for them ENOENT means that a directory on the
      // way is missing.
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
    case EDQUOT:
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
    case ENAMETOOLONG:
      return kBadFileName;
  }
  return mode == OpenMode::kRead ? kFileNotFound : kPathFileAccessError;
}

int errorForDirectory(int osError) {
  switch (osError) {
    case EACCES:
    case EPERM:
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

// Every cause but lack of memory, an I/O error included, counts as a full disk.
int errorForWrite(int osError) {
  return osError == ENOMEM ? kOutOfMemory : kDiskFull;
}

namespace {

FileStatus fromStat(const struct stat& st) {
  FileStatus status;
  if (S_ISREG(st.st_mode))
    status.kind = FileStatus::kFile;
  else if (S_ISDIR(st.st_mode))
    status.kind = FileStatus::kDirectory;
  else
    status.kind = FileStatus::kOther;
  status.size = static_cast<uint64_t>(st.st_size);
  status.modified = st.st_mtime;
  status.device = st.st_dev;
  status.inode = st.st_ino;
  return status;
}

class RealFile : public HostFile {
 public:
  RealFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~RealFile() override { ::close(fd_); }

  uint64_t size() override {
    struct stat st;
    // Asked afresh on each call, so writes show up at once. A failed fstat gives 0, the same as an
    // empty file.
    if (fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
  }

  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    size_t done = 0;
    // One pread may return less than asked, so the loop runs until n bytes or the end of the file.
    // Asking for 100 bytes at offset 50 of a 120-byte file gets 70, then 0, and returns 70.
    while (done < n) {
      ssize_t got = pread(fd_, buffer + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(errno == ENOMEM ? kOutOfMemory : kPathFileAccessError, path_);
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

  void writeAt(uint64_t offset, const char* data, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ssize_t put = pwrite(fd_, data + done, n - done, static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      // A return of 0 sets no errno, so ENOSPC is supplied in its place. Pieces written before a
      // failure stay in the file.
      if (put <= 0) fail(errorForWrite(put < 0 ? errno : ENOSPC), path_);
      done += static_cast<size_t>(put);
    }
  }

 private:
  int fd_;
  std::string path_;
};

class RealDisk : public Disk {
 public:
  FileStatus status(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FileStatus{};
    return fromStat(st);
  }

  std::optional<std::vector<std::string>> names(const std::string& directory) override {
    std::vector<std::string> result;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr && errno == ENOMEM) fail(kOutOfMemory, directory);
    // No value means the directory could not be opened; an empty one gives an empty list. Names
    // come in readdir's order, unsorted.
    if (dir == nullptr) return std::nullopt;
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") result.push_back(std::move(name));
    }
    closedir(dir);
    return result;
  }

  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kRead: flags |= O_RDONLY; break;
      case OpenMode::kReadCreate: flags |= O_RDONLY | O_CREAT; break;
      case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
      // Existing contents are kept, and the caller passes the offset to write at. With O_APPEND,
      // Linux would make pwrite ignore that offset.
      case OpenMode::kAppend: flags |= O_RDWR | O_CREAT; break;
    }
    // A named pipe or device would block or misbehave as a board file; only
    // regular files (or a new one) are accepted.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      fail(kPathFileAccessError, path);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) fail(errorForOpen(errno, mode), path);
    return std::make_unique<RealFile>(fd, path);
  }

  void remove(const std::string& path) override { ::unlink(path.c_str()); }

  int directoryError(const std::string& directory) override {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return errorForDirectory(errno);
    closedir(dir);
    return 0;
  }
};

}  // namespace

std::unique_ptr<Disk> makeRealDisk() { return std::make_unique<RealDisk>(); }

}  // namespace velmorix
