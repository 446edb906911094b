#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <optional>

#include "host/disk.h"
#include "host/posix/file_view.h"
#include "host/posix/stand_in.h"
#include "base/failure.h"

namespace velmorix {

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

// What a directory entry's type says; a link, or a file system that leaves
// the type out, must be asked with a status.
DirectoryEntry::Kind kindOf(unsigned char type) {
  switch (type) {
    case DT_REG: return DirectoryEntry::kFile;
    case DT_DIR: return DirectoryEntry::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN: return DirectoryEntry::kUnknown;
  }
  return DirectoryEntry::kOther;
}

class RealFile : public HostFile {
 public:
  RealFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~RealFile() override { ::close(fd_); }

  uint64_t size() override {
    if (known_) return known_->size;
    struct stat st;
    if (fstat(fd_, &st) != 0) return 0;
    known_ = fromStat(st);
    return known_->size;
  }

  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ssize_t got = pread(fd_, buffer + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(errno == ENOMEM ? kOutOfMemory : kPathFileAccessError, path_);
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

  std::unique_ptr<FileView> view(size_t n) override { return viewOfRealFile(fd_, size(), n, path_); }

  int descriptor() const { return fd_; }
  const std::string& path() const { return path_; }

  FileStatus status() override {
    if (known_) return *known_;
    struct stat st;
    if (fstat(fd_, &st) != 0) fail(kPathFileAccessError, path_);
    known_ = fromStat(st);
    return *known_;
  }

  void truncate() override {
    known_.reset();
    if (ftruncate(fd_, 0) != 0) fail(errno == ENOMEM ? kOutOfMemory : kPathFileAccessError, path_);
  }

  void writeAt(uint64_t offset, const char* data, size_t n) override {
    known_.reset();
    size_t done = 0;
    while (done < n) {
      ssize_t put = pwrite(fd_, data + done, n - done, static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) fail(errorForWrite(put < 0 ? errno : ENOSPC), path_);
      done += static_cast<size_t>(put);
    }
  }

 private:
  int fd_;
  std::string path_;
  // The status last taken of the open file. What it is never changes while
  // it is open, and its size and time change only as it is written here
  // (or by another program, which a file just opened leaves no time for),
  // so one status serves from the open until the first write.
  std::optional<FileStatus> known_;
};

// The host path a name finally stands for, each link followed however far
// they lead; a link that leads to nothing gives the missing path it names,
// where a new file is then made.
std::string followLinks(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows in one path.
  for (int hops = 0; hops < 40; ++hops) {
    char target[4096];
    ssize_t length = ::readlink(at.c_str(), target, sizeof target);
    if (length < 0) return at;  // not a link, or nothing there
    if (static_cast<size_t>(length) == sizeof target) fail(kBadFileName, path);
    std::string to(target, static_cast<size_t>(length));
    size_t slash = at.rfind('/');
    at = to[0] == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
  }
  fail(kPathNotFound, path);
}

// Repeats a call that a signal interrupted.
template <typename Call>
int untilDone(Call call) {
  int result;
  do result = call();
  while (result != 0 && errno == EINTR);
  return result;
}

class RealNewVersion : public NewVersionOf<RealFile> {
 public:
  RealNewVersion(int fd, std::string path, std::string made, std::string target, bool ownerKept)
      : NewVersionOf(fd, std::move(path)), made_(std::move(made)), target_(std::move(target)), ownerKept_(ownerKept) {}
  ~RealNewVersion() override {
    if (!placed_) ::unlink(made_.c_str());
  }

  void finish() override {
    // A file system that keeps nothing to flush (EINVAL) has nothing to lose.
    if (untilDone([&] { return ::fsync(file_.descriptor()); }) != 0 && errno != EINVAL)
      fail(errorForWrite(errno), file_.path());
  }

  void putInPlace() override {
    // Only this version is put in place: another program that has taken its
    // name since, as a second run writing the same file, fails it.
    struct stat made;
    FileStatus written = file_.status();
    if (::lstat(made_.c_str(), &made) != 0 || made.st_dev != written.device || made.st_ino != written.inode)
      fail(kFileAlreadyOpen, file_.path() + ": its new version was replaced by another program");
    if (::rename(made_.c_str(), target_.c_str()) != 0) fail(errorForOpen(errno, OpenMode::kCreate), file_.path());
    placed_ = true;
    // The rename itself is made durable with the directory. The file is in
    // place whatever comes of it: a crash before the directory reaches the
    // disk leaves the old file, whole.
    size_t slash = target_.rfind('/');
    std::string directory = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    untilDone([&] { return ::fsync(fd); });
    ::close(fd);
  }

  bool ownerKept() const override { return ownerKept_; }

 private:
  std::string made_;    // the new version's own name
  std::string target_;  // the file it replaces, past every link
  bool ownerKept_;
  bool placed_ = false;
};

class RealLock : public DirectoryLock {
 public:
  explicit RealLock(int fd) : fd_(fd) {}
  ~RealLock() override { ::close(fd_); }

 private:
  int fd_;
};

// Creates a file to be read that is missing, empty, but only where no
// entry has the name: never through a link, which would make a file
// wherever the link points, as on a data volume that is not mounted. A
// name that is taken yet opens nothing is such a link, and fails with 53
// naming where it leads. Returns the descriptor, or -1 with errno set.
int createToRead(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd >= 0 || errno != EEXIST) return fd;
  // Another program may have made the file in between.
  fd = ::open(path.c_str(), flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  char target[PATH_MAX];  // the longest path, and so the longest link, the system takes
  ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  if (length < 0) fail(kFileNotFound, path);
  fail(kFileNotFound,
       path + ": a link to " + std::string(target, static_cast<size_t>(length)) + ", which leads to no file");
}

class RealDisk : public Disk {
 public:
  FileStatus status(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return fromStat(st);
    // A missing name, or a missing directory or a file on the way, leads
    // to nothing; anything else leaves the path unknown.
    FileStatus missing;
    int number = errorForDirectory(errno);
    if (number != kPathNotFound) missing.error = number;
    return missing;
  }

  std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) override {
    std::vector<DirectoryEntry> result;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr && errno == ENOMEM) fail(kOutOfMemory, directory);
    if (dir == nullptr) return std::nullopt;
    while (struct dirent* entry = readdir(dir)) {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      result.push_back({name, kindOf(entry->d_type), static_cast<uint64_t>(entry->d_ino)});
    }
    closedir(dir);
    return result;
  }

  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    // Never waiting on a named pipe, never taking a terminal; what was
    // opened is then checked on the open file itself, so no name can be
    // swapped between a check and the open.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
      case OpenMode::kRead:
      case OpenMode::kReadCreate: flags |= O_RDONLY; break;
      case OpenMode::kCreate:
      case OpenMode::kAppend: flags |= O_RDWR | O_CREAT; break;
      case OpenMode::kScratch:
        flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    // The program erases its scratch file after each use, so the name is
    // nearly always free and the exclusive create makes the file at once.
    // Whatever holds the name else goes first: a link planted there, not
    // what it points to; a directory of that name stays and the create
    // fails again.
    if (fd < 0 && errno == EEXIST && mode == OpenMode::kScratch) {
      ::unlink(path.c_str());
      fd = ::open(path.c_str(), flags, 0666);
    }
    if (fd < 0 && errno == ENOENT && mode == OpenMode::kReadCreate) fd = createToRead(path, flags);
    if (fd < 0) fail(errorForOpen(errno, mode), path);
    std::unique_ptr<RealFile> file = std::make_unique<RealFile>(fd, path);
    if (file->status().kind != FileStatus::kFile) fail(kPathFileAccessError, path);
    return file;
  }

  std::unique_ptr<NewVersion> createNewVersion(const std::string& path) override {
    std::string target = followLinks(path);
    struct stat old;
    bool replacing = ::stat(target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) fail(errorForOpen(errno, OpenMode::kCreate), path);
    // What could not be written in place is not replaced either: a
    // directory, a device, a file kept read-only.
    if (replacing && !S_ISREG(old.st_mode)) fail(kPathFileAccessError, path);
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      fail(errorForOpen(errno, OpenMode::kCreate), path);
    std::string made = newVersionPath(target, "/");
    // Made exclusively, never through a link: whatever holds the name, as a
    // version left by a run that was killed or a link planted there, goes
    // first, and a directory of that name stays and fails the create.
    int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(made.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST) {
      ::unlink(made.c_str());
      fd = ::open(made.c_str(), flags, 0666);
    }
    if (fd < 0) fail(errorForOpen(errno, OpenMode::kCreate), made);
    // The new file is the old one's to a reader: the same permissions, and
    // the same owner and group where the system lets this process give them.
    bool ownerKept = true;
    if (replacing) {
      struct stat now {};
      bool same = ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
      if (!same && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        ownerKept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 && now.st_uid == old.st_uid;
      if (::fchmod(fd, old.st_mode & 0777) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(made.c_str());
        fail(errorForOpen(error, OpenMode::kCreate), made);
      }
    }
    return std::make_unique<RealNewVersion>(fd, path, made, target, ownerKept);
  }

  void remove(const std::string& path) override { ::unlink(path.c_str()); }


  int directoryError(const std::string& directory) override {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return errorForDirectory(errno);
    closedir(dir);
    return 0;
  }

  FileStatus streamStatus(Stream stream) override {
    struct stat st;
    if (fstat(stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO, &st) != 0) return FileStatus{};
    return fromStat(st);
  }

  void detachStream(Stream stream) override {
    int fd = stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
    int standIn = openStandIn(fd);
    // With no descriptor to spare the stream is closed: the run fails at
    // once and opens no file after this that could take its number.
    if (standIn < 0) {
      ::close(fd);
      return;
    }
    dup2(standIn, fd);
    ::close(standIn);
  }

  LockResult lock(const std::string& directory) override {
    LockResult result;
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return result;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      result.state = LockResult::kHeld;
      result.lock = std::make_unique<RealLock>(fd);
      return result;
    }
    if (errno == EWOULDBLOCK) result.state = LockResult::kHeldElsewhere;
    ::close(fd);
    return result;
  }
};

}  // namespace

std::unique_ptr<Disk> makeRealDisk() { return std::make_unique<RealDisk>(); }

}  // namespace velmorix
