#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "host/disk.h"
#include "host/windows/wide.h"

namespace velmorix {

namespace {

// Every kind of access is shared with other programs when a file is only
// looked at or read: the board's own programs go on reading and updating
// its files during a run, as they may on any system.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What an open handle is. Only a file on a disk is a file or a directory:
// a console, a pipe or a device (CON, AUX, a serial port) is something else.
FileStatus statusOfHandle(HANDLE handle) {
  FileStatus status;
  status.kind = FileStatus::kOther;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) return status;
  status.kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileStatus::kDirectory : FileStatus::kFile;
  status.size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  status.modified = unixSeconds(info.ftLastWriteTime);
  // The volume and the file's index on it are what the inode is elsewhere:
  // the same for every name and every link of one file.
  status.device = info.dwVolumeSerialNumber;
  status.inode = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return status;
}

class RealFile : public HostFile {
 public:
  RealFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~RealFile() override { CloseHandle(handle_); }

  uint64_t size() override { return status().size; }

  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    size_t done = 0;
    while (done < n) {
      OVERLAPPED at = positioned(offset + done);
      DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(handle_, buffer + done, want, &got, &at)) {
        DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        fail(posixError(error) == ENOMEM ? kOutOfMemory : kPathFileAccessError, path_);
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  // The bytes are read into memory: a file of the board is read whole once
  // a run, and a copy cannot be cut short by another program.
  std::unique_ptr<FileView> view(size_t n) override {
    auto view = std::make_unique<CopiedView>(n == 0 ? 1 : n);
    if (n > 0) readAt(0, view->data(), static_cast<size_t>(std::min<uint64_t>(size(), n)));
    return view;
  }

  void writeAt(uint64_t offset, const char* data, size_t n) override {
    known_.reset();
    size_t done = 0;
    while (done < n) {
      OVERLAPPED at = positioned(offset + done);
      DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, data + done, want, &put, &at)) fail(errorForWrite(posixError(GetLastError())), path_);
      if (put == 0) fail(errorForWrite(ENOSPC), path_);
      done += put;
    }
  }

  FileStatus status() override {
    if (!known_) known_ = statusOfHandle(handle_);
    return *known_;
  }

  void truncate() override {
    known_.reset();
    FILE_END_OF_FILE_INFO end{};
    if (!SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end))
      fail(posixError(GetLastError()) == ENOMEM ? kOutOfMemory : kPathFileAccessError, path_);
  }

 private:
  static OVERLAPPED positioned(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
  }

  HANDLE handle_;
  std::string path_;
  friend class RealNewVersion;
  // As on every system: what an open file is never changes, and its size
  // and time only as it is written here, so one status serves until then.
  std::optional<FileStatus> known_;
};

HANDLE openHandle(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Renames an open file to a native path, over the file there.
// With POSIX semantics (Windows 10 from 1709 on) a reader that holds the
// old file keeps reading it, as on every other system; where the system
// has no such rename, a plain rename over the file, which fails while
// another program holds it open.
bool renameOver(HANDLE file, const std::wstring& name) {
  std::vector<char> room(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);
  rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  // FileRenameInfoEx, which the compiler's headers name only for a newer
  // target than the program's.
  constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
  if (SetFileInformationByHandle(file, kRenameInfoEx, rename, static_cast<DWORD>(room.size()))) return true;
  DWORD error = GetLastError();
  if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
    return false;
  rename->Flags = 0;
  rename->ReplaceIfExists = TRUE;
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(room.size()));
}

// A host path as the system's native (NT) interface takes it: whole, from
// its drive, behind the \\??\\ prefix.
std::wstring nativePath(const std::string& path) {
  std::wstring wide = wideName(path);
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (length == 0 || length >= full.size()) fail(kBadFileName, path);
  full.resize(length);
  return L"\\??\\" + full;
}

class RealNewVersion : public NewVersionOf<RealFile> {
 public:
  RealNewVersion(HANDLE handle, std::string path, std::string target)
      : NewVersionOf(handle, std::move(path)), target_(std::move(target)) {}
  // Removed through its own handle: no other program can have taken its
  // name, which it holds exclusively.
  ~RealNewVersion() override {
    if (placed_) return;
    FILE_DISPOSITION_INFO remove{};
    remove.DeleteFile = TRUE;
    SetFileInformationByHandle(file_.handle_, FileDispositionInfo, &remove, sizeof remove);
  }

  void finish() override {
    if (!FlushFileBuffers(file_.handle_)) fail(errorForWrite(posixError(GetLastError())), file_.path_);
  }

  // The version's own handle renames it over the old file, so that what is
  // put in place is this version and nothing that took its name.
  void putInPlace() override {
    if (!renameOver(file_.handle_, nativePath(target_)))
      fail(errorForOpen(posixError(GetLastError()), OpenMode::kCreate), file_.path_);
    placed_ = true;
  }

  // The new version's owner and permissions are those every file made in
  // its directory inherits, as the old file's were unless someone changed
  // them by hand.
  bool ownerKept() const override { return true; }

 private:
  std::string target_;  // the file it replaces, past every link
  bool placed_ = false;
};

class RealLock : public DirectoryLock {
 public:
  explicit RealLock(HANDLE handle) : handle_(handle) {}
  ~RealLock() override { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// The search of every entry of a directory.
std::wstring everyEntry(const std::string& directory) {
  std::wstring pattern = wideName(directory);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  return pattern + L'*';
}

HANDLE findFirst(const std::string& directory, WIN32_FIND_DATAW* found) {
  return FindFirstFileExW(everyEntry(directory).c_str(), FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

DirectoryEntry::Kind kindOf(DWORD attributes) {
  // A reparse point (a symbolic link, a junction) is what its target is,
  // which only a status tells.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return DirectoryEntry::kUnknown;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return DirectoryEntry::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return DirectoryEntry::kOther;
  return DirectoryEntry::kFile;
}

// The path of the file an open handle finally is, past every link, as the
// program spells host paths.
std::string finalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  }
  if (length == 0 || length >= path.size()) fail(kBadFileName);
  path.resize(length);
  return cp437Name(path.c_str());
}

class RealDisk : public Disk {
 public:
  FileStatus status(const std::string& path) override {
    // Opened for no access at all, a file's status is read whatever the
    // share modes of those who have it open; links are followed, as a
    // directory is opened only with backup semantics.
    std::wstring wide = wideName(path);
    HANDLE handle = openHandle(wide, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle != INVALID_HANDLE_VALUE) {
      FileStatus status = statusOfHandle(handle);
      CloseHandle(handle);
      return status;
    }
    DWORD error = GetLastError();
    // Something that will not be opened at all may still say what it is,
    // but not which file it is.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
      FileStatus status;
      status.kind = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileStatus::kDirectory : FileStatus::kFile;
      status.size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
      status.modified = unixSeconds(data.ftLastWriteTime);
      return status;
    }
    FileStatus missing;
    int number = errorForDirectory(posixError(error));
    if (number != kPathNotFound) missing.error = number;
    return missing;
  }

  std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) override {
    std::vector<DirectoryEntry> result;
    WIN32_FIND_DATAW found;
    HANDLE search = findFirst(directory, &found);
    if (search == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (posixError(error) == ENOMEM) fail(kOutOfMemory, directory);
      // A directory with no entry at all, as the root of an empty drive.
      if (error == ERROR_FILE_NOT_FOUND) return result;
      return std::nullopt;
    }
    do {
      const wchar_t* name = found.cFileName;
      if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
      result.push_back({cp437Name(name), kindOf(found.dwFileAttributes), 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
  }

  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    std::wstring wide = wideName(path);
    // A file read is shared with every other program; a file written may be
    // read by others meanwhile but not written, so that two writers never
    // mix their bytes: a second run that opens an output another holds
    // meets a share violation, error 70.
    DWORD access = GENERIC_READ;
    DWORD share = kShareAll;
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
      case OpenMode::kRead:
      case OpenMode::kReadCreate: break;
      case OpenMode::kCreate:
      case OpenMode::kAppend:
        access = GENERIC_READ | GENERIC_WRITE;
        share = FILE_SHARE_READ;
        disposition = OPEN_ALWAYS;
        break;
      case OpenMode::kScratch:
        // Made new, never opened through a link or other reparse point
        // planted under its name.
        access = GENERIC_READ | GENERIC_WRITE;
        share = 0;
        disposition = CREATE_NEW;
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
        break;
    }
    HANDLE handle = openHandle(wide, access, share, disposition, flags);
    DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    // Whatever holds the scratch file's name goes first: a link itself, not
    // what it leads to; a directory of that name stays and the create fails
    // again.
    if (mode == OpenMode::kScratch && posixError(error) == EEXIST) {
      DeleteFileW(wide.c_str());
      handle = openHandle(wide, access, share, disposition, flags);
      error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    if (mode == OpenMode::kReadCreate && error == ERROR_FILE_NOT_FOUND) {
      // Created only where no entry has the name: never through a link that
      // leads to no file.
      handle = openHandle(wide, access, share, CREATE_NEW, flags | FILE_FLAG_OPEN_REPARSE_POINT);
      error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
      if (posixError(error) == EEXIST) {
        // Another program may have made the file in between.
        handle = openHandle(wide, access, share, OPEN_EXISTING, flags);
        error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
          fail(kFileNotFound, path + ": a link that leads to no file");
      }
    }
    if (handle == INVALID_HANDLE_VALUE) fail(errorForOpen(posixError(error), mode), path);
    auto file = std::make_unique<RealFile>(handle, path);
    if (file->status().kind != FileStatus::kFile) fail(kPathFileAccessError, path);
    return file;
  }

  std::unique_ptr<NewVersion> createNewVersion(const std::string& path) override {
    std::wstring wide = wideName(path);
    std::string target = path;
    HANDLE old = openHandle(wide, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (old == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) fail(errorForOpen(posixError(error), OpenMode::kCreate), path);
    } else {
      // What could not be written in place is not replaced either: a
      // directory, a device, a file kept read-only.
      FileStatus status = statusOfHandle(old);
      DWORD attributes = GetFileAttributesW(wide.c_str());
      if (status.kind != FileStatus::kFile || (attributes & FILE_ATTRIBUTE_READONLY)) {
        CloseHandle(old);
        fail(kPathFileAccessError, path);
      }
      // A link stays a link: the file it finally leads to is replaced.
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) target = finalPath(old);
      CloseHandle(old);
    }
    std::string made = newVersionPath(target, "/\\");
    // Made new, never through a link, and held exclusively until it is put
    // in place or removed: whatever else holds the name, as a version left
    // by a run that was killed, goes first; a directory of that name stays
    // and fails the create; a version another program is making now cannot
    // be removed, and fails this one with 55.
    std::wstring wideMade = wideName(made);
    DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE handle = openHandle(wideMade, access, 0, CREATE_NEW, flags);
    if (handle == INVALID_HANDLE_VALUE && posixError(GetLastError()) == EEXIST) {
      if (!DeleteFileW(wideMade.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION)
        fail(kFileAlreadyOpen, path + ": another program is making its new version");
      handle = openHandle(wideMade, access, 0, CREATE_NEW, flags);
    }
    if (handle == INVALID_HANDLE_VALUE) fail(errorForOpen(posixError(GetLastError()), OpenMode::kCreate), made);
    return std::make_unique<RealNewVersion>(handle, path, target);
  }

  void remove(const std::string& path) override { DeleteFileW(wideName(path).c_str()); }

  int directoryError(const std::string& directory) override {
    WIN32_FIND_DATAW found;
    HANDLE search = findFirst(directory, &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      return 0;
    }
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : errorForDirectory(posixError(error));
  }

  FileStatus streamStatus(Stream stream) override {
    HANDLE handle = GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileStatus{};
    return statusOfHandle(handle);
  }

  void detachStream(Stream stream) override {
    int fd = stream == Stream::kOutput ? 1 : 2;
    int standIn = _open("NUL", _O_WRONLY | _O_BINARY);
    // With nothing to stand in, the stream is closed: what the run would
    // still show there is dropped.
    if (standIn < 0) {
      _close(fd);
      SetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, nullptr);
      return;
    }
    _dup2(standIn, fd);
    _close(standIn);
    SetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE,
                 reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
  }

  LockResult lock(const std::string& directory) override {
    // A handle on the directory that asks to write it and lets others only
    // read it or delete it: a second run asking the same meets a share
    // violation, while every other program, which opens a directory only to
    // read it, goes on. Files are still made and removed in it as usual.
    LockResult result;
    HANDLE handle = openHandle(wideName(directory), GENERIC_READ | FILE_WRITE_DATA,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle != INVALID_HANDLE_VALUE) {
      result.state = LockResult::kHeld;
      result.lock = std::make_unique<RealLock>(handle);
      return result;
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION) result.state = LockResult::kHeldElsewhere;
    return result;
  }
};

}  // namespace

std::unique_ptr<Disk> makeRealDisk() { return std::make_unique<RealDisk>(); }

}  // namespace velmorix
