// An in-memory file system for tests, with the failures of a real disk.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/disk.h"

namespace velmorix {

// A tree of directories and files held in memory. Relative paths and
// absolute ones meet in the same tree: the current directory is the root.
class MemoryDisk : public Disk {
 public:
  MemoryDisk();

  FileStatus status(const std::string& path) override;
  std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) override;
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override;
  // Made beside the file, under its own name, as on a real disk; a failure
  // as the run writes it comes of the capacity.
  std::unique_ptr<NewVersion> createNewVersion(const std::string& path) override;
  void remove(const std::string& path) override;
  int directoryError(const std::string& directory) override;
  // A directory that refuses to be listed cannot be locked either, as a
  // real one that cannot be opened.
  LockResult lock(const std::string& directory) override;
  // Closed unless redirected.
  FileStatus streamStatus(Stream stream) override;
  // Closed from then on.
  void detachStream(Stream stream) override;

  // Creates a directory and any missing parents.
  void makeDirectory(const std::string& path);
  // Creates or replaces a file with the given content, parents included.
  void writeFile(const std::string& path, const std::string& content);
  // The content of a file; empty when it does not exist.
  std::string content(const std::string& path) const;
  // True when a file or directory exists at the path.
  bool exists(const std::string& path) const;
  // Gives an existing file a second name, as a hard link does.
  void link(const std::string& existing, const std::string& path);
  // Marks a file as refusing to be written.
  void setReadOnly(const std::string& path);
  // Marks a directory as refusing to be listed (no read permission); what
  // is in it can still be reached by name.
  void setUnreadable(const std::string& path);
  // Marks a directory as refusing to be searched (no search permission):
  // it can still be listed, but nothing in it or below can be reached.
  void setUnsearchable(const std::string& path);
  // Limits the bytes all files together may hold; writes beyond fail with 61.
  void setCapacity(uint64_t bytes);
  // Makes a stream of the process the file at a path, as a shell's >>
  // does: the file is created empty when missing, and stays the stream's
  // whatever is later done to the name.
  void redirect(Stream stream, const std::string& path);
  // Makes directories give no kind for their entries, as some file systems do.
  void setNoKindsInDirectories() { noKinds_ = true; }

 private:
  struct Node {
    bool directory = false;
    bool readOnly = false;
    bool unreadable = false;
    bool unsearchable = false;
    uint64_t inode = 0;
    std::shared_ptr<std::string> data;
  };
  friend class MemoryFile;
  friend class MemoryNewVersion;
  friend class MemoryLock;

  static std::string normalize(const std::string& path);
  static std::string parentOf(const std::string& path);
  uint64_t usedBytes() const;
  // True when a directory above the normalized path refuses to be searched.
  bool unreachable(const std::string& normalized) const;

  std::map<std::string, Node> nodes_;
  uint64_t nextInode_ = 1;
  uint64_t capacity_ = UINT64_MAX;
  bool noKinds_ = false;
  std::set<std::string> locked_;
  FileStatus streams_[2];
};

}  // namespace velmorix
