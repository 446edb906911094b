/*
 * Serves the Disk calls from one map of normalized paths to nodes, with the empty key as the root.
 * The bytes of a file sit behind a shared pointer, so open handles, views and linked names work on
 * one string, which outlives the erasing of its name. The inode number tells whether a name still
 * stands for the same file. Refusals come from flags on the nodes, a full disk from the capacity
 * that writeAt checks.
 */
#include "support/memory_disk.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"

namespace velmorix {

// A view of a file in memory: a copy of its bytes as the view was made. It
// is cut short when the file, read afresh, no longer holds them all.
class MemoryView : public FileView {
 public:
  // data_ is declared first and so is set before held_ reads it; the parameter is already moved
  // from by then. With n 10 on a file of 6 bytes, held_ is 6 and the last four bytes of the copy
  // stay zero.
  MemoryView(std::shared_ptr<std::string> data, size_t n)
      : data_(std::move(data)), copy_(n, '\0'), held_(std::min<size_t>(n, data_->size())) {
    std::memcpy(copy_.data(), data_->data(), held_);
  }
  const char* bytes() const override { return copy_.data(); }
  // Measured against held_, not the length asked for, so a view longer than its file does not
  // count as cut short from the start.
  bool cutShort() const override { return data_->size() < held_; }

 private:
  std::shared_ptr<std::string> data_;
  std::string copy_;
  size_t held_;
};

class MemoryFile : public HostFile {
 public:
  MemoryFile(MemoryDisk& disk, std::shared_ptr<std::string> data, uint64_t inode, bool writable, std::string path)
      : disk_(disk), data_(std::move(data)), inode_(inode), writable_(writable), path_(std::move(path)) {}

  uint64_t size() override { return data_->size(); }

  // Gives the same device and inode as MemoryDisk::status does for the name, so an open file can
  // be matched with a path.
  FileStatus status() override {
    FileStatus status;
    status.kind = FileStatus::kFile;
    status.size = data_->size();
    status.device = 1;
    status.inode = inode_;
    return status;
  }

  void truncate() override {
    if (!writable_) fail(kPathFileAccessError, path_);
    data_->clear();
  }

  // Returns 0 at or past the end, which also keeps the subtraction from wrapping. In a file of 10
  // bytes, asking for 5 at offset 8 gives 2.
  size_t readAt(uint64_t offset, char* buffer, size_t n) override {
    if (offset >= data_->size()) return 0;
    size_t got = std::min<uint64_t>(n, data_->size() - offset);
    std::memcpy(buffer, data_->data() + offset, got);
    return got;
  }

  std::unique_ptr<FileView> view(size_t n) override { return std::make_unique<MemoryView>(data_, n); }

  void writeAt(uint64_t offset, const char* data, size_t n) override {
    if (!writable_) fail(kPathFileAccessError, path_);
    uint64_t size = data_->size();
    // The inner min makes the room 0, not a huge wrapped number, when the capacity is set below
    // what is already held.
    uint64_t room = disk_.capacity_ - std::min(disk_.capacity_, disk_.usedBytes());
    // Like a full disk: take what fits, then fail.
    uint64_t limit = size + room;
    // With capacity 100, 70 bytes in other files and 20 here, the room is 10 and the limit 30:
    // writing 15 bytes at offset 20 stores 10, then fails. Overwriting bytes within the present
    // size needs no room.
    size_t fits = offset + n <= limit ? n : (offset >= limit ? 0 : static_cast<size_t>(limit - offset));
    if (offset + fits > data_->size()) data_->resize(offset + fits);
    std::memcpy(data_->data() + offset, data, fits);
    if (fits < n) fail(kDiskFull, path_);
  }

 private:
  MemoryDisk& disk_;
  std::shared_ptr<std::string> data_;
  uint64_t inode_;
  bool writable_;
  std::string path_;
};

// A new version held under its own name in the tree until it is put in
// place; removed when dropped before.
class MemoryNewVersion : public NewVersionOf<MemoryFile> {
 public:
  // Shares its string with the node under the made name, so what is written counts as used bytes
  // before it is put in place. The base gets a copy of path before the last initializer moves it.
  MemoryNewVersion(MemoryDisk& disk, std::string made, std::string target, const MemoryDisk::Node& node,
                   std::string path)
      : NewVersionOf(disk, node.data, node.inode, true, path),
        disk_(disk),
        made_(std::move(made)),
        target_(std::move(target)),
        inode_(node.inode),
        path_(std::move(path)) {}
  // The inode check spares a newer node that has since been put under the same made name, as a
  // second createNewVersion for the path does.
  ~MemoryNewVersion() override {
    auto it = disk_.nodes_.find(made_);
    if (!placed_ && it != disk_.nodes_.end() && it->second.inode == inode_) disk_.nodes_.erase(it);
  }

  void finish() override {}
  void putInPlace() override {
    auto it = disk_.nodes_.find(made_);
    if (it == disk_.nodes_.end() || it->second.inode != inode_)
      fail(kFileAlreadyOpen, path_ + ": its new version was replaced by another program");
    // The target takes over the new inode and string, while handles opened on the old file keep
    // the old bytes. The copy must come before the erase, which ends the node it reads.
    disk_.nodes_[target_] = it->second;
    disk_.nodes_.erase(made_);
    placed_ = true;
  }
  bool ownerKept() const override { return true; }

 private:
  MemoryDisk& disk_;
  std::string made_;
  std::string target_;
  uint64_t inode_;
  std::string path_;
  bool placed_ = false;
};

// The root must be there from the start: makeDirectory climbs until it meets an existing node.
MemoryDisk::MemoryDisk() {
  Node root;
  root.directory = true;
  root.inode = nextInode_++;
  nodes_[""] = root;
}

// Works on the text alone: "/a/./b//../c" becomes "a/c", and a ".." at the root is dropped.
std::string MemoryDisk::normalize(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : "/") + part;
  return result;
}

// A name without a slash has the root as its parent, and so has the root itself, so a climbing
// loop must stop at the empty path.
std::string MemoryDisk::parentOf(const std::string& normalized) {
  size_t slash = normalized.rfind('/');
  return slash == std::string::npos ? "" : normalized.substr(0, slash);
}

uint64_t MemoryDisk::usedBytes() const {
  uint64_t used = 0;
  for (const auto& [path, node] : nodes_)
    if (node.data) used += node.data->size();
  return used;
}

// Looks only at the directories above: for "a/b/c" these are "a/b", "a" and the root. The path's
// own flag does not count, so an unsearchable directory can still be listed.
bool MemoryDisk::unreachable(const std::string& normalized) const {
  if (normalized.empty()) return false;
  for (std::string above = parentOf(normalized);; above = parentOf(above)) {
    auto it = nodes_.find(above);
    if (it != nodes_.end() && it->second.unsearchable) return true;
    if (above.empty()) return false;
  }
}

// A missing path returns the default status with no error set here; only an unsearchable directory
// above gives kPermissionDenied.
FileStatus MemoryDisk::status(const std::string& path) {
  std::string key = normalize(path);
  FileStatus status;
  if (unreachable(key)) {
    status.error = kPermissionDenied;
    return status;
  }
  auto it = nodes_.find(key);
  if (it == nodes_.end()) return status;
  status.kind = it->second.directory ? FileStatus::kDirectory : FileStatus::kFile;
  status.size = it->second.data ? it->second.data->size() : 0;
  status.device = 1;
  status.inode = it->second.inode;
  return status;
}

// An empty directory gives an empty list; nullopt means that it could not be listed at all.
std::optional<std::vector<DirectoryEntry>> MemoryDisk::entries(const std::string& directory) {
  std::string dir = normalize(directory);
  auto it = nodes_.find(dir);
  if (it == nodes_.end() || !it->second.directory || it->second.unreadable || unreachable(dir)) return std::nullopt;
  std::vector<DirectoryEntry> result;
  for (const auto& [path, node] : nodes_) {
    // The root is its own parent, so without the first test it would be listed as an entry of
    // itself.
    if (path.empty() || parentOf(path) != dir) continue;
    DirectoryEntry::Kind kind = node.directory ? DirectoryEntry::kDirectory : DirectoryEntry::kFile;
    result.push_back({dir.empty() ? path : path.substr(dir.size() + 1), noKinds_ ? DirectoryEntry::kUnknown : kind,
                      node.inode});
  }
  return result;
}

// Holding the lock means having the key in locked_, which the destructor takes out. The disk must
// outlive the lock.
class MemoryLock : public DirectoryLock {
 public:
  MemoryLock(MemoryDisk& disk, std::string directory) : disk_(disk), directory_(std::move(directory)) {}
  ~MemoryLock() override { disk_.locked_.erase(directory_); }

 private:
  MemoryDisk& disk_;
  std::string directory_;
};

LockResult MemoryDisk::lock(const std::string& directory) {
  std::string key = normalize(directory);
  auto it = nodes_.find(key);
  LockResult result;
  if (it == nodes_.end() || !it->second.directory || it->second.unreadable || unreachable(key)) return result;
  // The normalized key makes "a" and "./a" compete for one lock. The loser gets no lock object, so
  // dropping its result cannot release the holder's.
  if (!locked_.insert(key).second) {
    result.state = LockResult::kHeldElsewhere;
    return result;
  }
  result.state = LockResult::kHeld;
  result.lock = std::make_unique<MemoryLock>(*this, key);
  return result;
}

// Reachability is tested first, so a missing directory below an unsearchable one gives a denial,
// not kPathNotFound.
int MemoryDisk::directoryError(const std::string& directory) {
  std::string key = normalize(directory);
  if (unreachable(key)) return kPermissionDenied;
  auto it = nodes_.find(key);
  if (it == nodes_.end() || !it->second.directory) return kPathNotFound;
  return it->second.unreadable ? kPermissionDenied : 0;
}

std::unique_ptr<HostFile> MemoryDisk::open(const std::string& path, OpenMode mode) {
  std::string key = normalize(path);
  if (unreachable(key)) fail(kPathFileAccessError, path);
  auto it = nodes_.find(key);
  // Scratch mode drops the old name and goes on as for a missing file, so the new one gets its own
  // inode and earlier handles keep the old bytes.
  if (it != nodes_.end() && mode == OpenMode::kScratch && !it->second.directory) {
    nodes_.erase(it);
    it = nodes_.end();
  }
  if (it != nodes_.end()) {
    Node& node = it->second;
    if (node.directory || mode == OpenMode::kScratch) fail(kPathFileAccessError, path);
    // kCreate leaves existing content as it is; emptying the file takes a call of truncate. The
    // other modes that get here give a handle that refuses writes.
    bool writing = mode == OpenMode::kCreate || mode == OpenMode::kAppend;
    if (writing && node.readOnly) fail(kPathFileAccessError, path);
    return std::make_unique<MemoryFile>(*this, node.data, node.inode, writing, path);
  }
  // The parent is tested before the mode, so a missing directory gives kPathNotFound even when
  // reading.
  auto parent = nodes_.find(parentOf(key));
  if (parent == nodes_.end() || !parent->second.directory) fail(kPathNotFound, path);
  if (mode == OpenMode::kRead) fail(kFileNotFound, path);
  Node node;
  node.inode = nextInode_++;
  node.data = std::make_shared<std::string>();
  nodes_[key] = node;
  return std::make_unique<MemoryFile>(*this, node.data, node.inode, mode != OpenMode::kReadCreate, path);
}

// The file at the path may be missing, and stays untouched until putInPlace.
std::unique_ptr<NewVersion> MemoryDisk::createNewVersion(const std::string& path) {
  std::string key = normalize(path);
  if (unreachable(key)) fail(kPathFileAccessError, path);
  auto it = nodes_.find(key);
  if (it != nodes_.end() && (it->second.directory || it->second.readOnly)) fail(kPathFileAccessError, path);
  std::string parent = parentOf(key);
  auto above = nodes_.find(parent);
  if (above == nodes_.end() || !above->second.directory) fail(kPathNotFound, path);
  // For a name at the root rfind gives npos, and npos + 1 wraps to 0, so the whole key is taken.
  std::string made = (parent.empty() ? "" : parent + "/") + newVersionName(key.substr(key.rfind('/') + 1));
  auto held = nodes_.find(made);
  if (held != nodes_.end() && held->second.directory) fail(kPathFileAccessError, made);
  Node node;
  node.inode = nextInode_++;
  node.data = std::make_shared<std::string>();
  nodes_[made] = node;
  return std::make_unique<MemoryNewVersion>(*this, made, key, node, path);
}

// Does nothing for a missing path, a directory or an unreachable file.
void MemoryDisk::remove(const std::string& path) {
  std::string key = normalize(path);
  auto it = nodes_.find(key);
  if (it != nodes_.end() && !it->second.directory && !unreachable(key)) nodes_.erase(it);
}

void MemoryDisk::makeDirectory(const std::string& path) {
  std::string key = normalize(path);
  if (key.empty() || nodes_.count(key)) return;
  makeDirectory(parentOf(key));
  Node node;
  node.directory = true;
  node.inode = nextInode_++;
  nodes_[key] = node;
}

// An existing file keeps its inode and string, so its links and open handles see the new content.
// Neither the capacity nor the readOnly flag is asked.
void MemoryDisk::writeFile(const std::string& path, const std::string& content) {
  std::string key = normalize(path);
  makeDirectory(parentOf(key));
  Node& node = nodes_[key];
  if (!node.data) {
    node.inode = nextInode_++;
    node.data = std::make_shared<std::string>();
  }
  *node.data = content;
}

FileStatus MemoryDisk::streamStatus(Stream stream) { return streams_[static_cast<int>(stream)]; }

void MemoryDisk::detachStream(Stream stream) { streams_[static_cast<int>(stream)] = FileStatus{}; }

// Keeps a copy of the status, so the recorded size does not follow later writes.
void MemoryDisk::redirect(Stream stream, const std::string& path) {
  if (!exists(path)) writeFile(path, "");
  streams_[static_cast<int>(stream)] = status(path);
}

std::string MemoryDisk::content(const std::string& path) const {
  auto it = nodes_.find(normalize(path));
  return it == nodes_.end() || !it->second.data ? std::string() : *it->second.data;
}

bool MemoryDisk::exists(const std::string& path) const { return nodes_.count(normalize(path)) > 0; }

// The existing path must be there, or at() throws. Inode and bytes are shared, but flags belong to
// each name.
void MemoryDisk::link(const std::string& existing, const std::string& path) {
  Node node = nodes_.at(normalize(existing));
  node.readOnly = false;
  nodes_[normalize(path)] = node;
}

// The path must exist already in these three setters, since indexing adds a blank node for an
// unknown one.
void MemoryDisk::setReadOnly(const std::string& path) { nodes_[normalize(path)].readOnly = true; }

void MemoryDisk::setUnreadable(const std::string& path) { nodes_[normalize(path)].unreadable = true; }

void MemoryDisk::setUnsearchable(const std::string& path) { nodes_[normalize(path)].unsearchable = true; }

void MemoryDisk::setCapacity(uint64_t bytes) { capacity_ = bytes; }

}  // namespace velmorix
