// A disk that passes every call on to another, for tests that watch or
// change a few calls of a run and leave the rest as they are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/disk.h"

namespace velmorix {

class ForwardingDisk : public Disk {
 public:
  explicit ForwardingDisk(Disk& disk) : disk_(disk) {}

  FileStatus status(const std::string& path) override { return disk_.status(path); }
  std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) override {
    return disk_.entries(directory);
  }
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override { return disk_.open(path, mode); }
  std::unique_ptr<NewVersion> createNewVersion(const std::string& path) override {
    return disk_.createNewVersion(path);
  }
  void remove(const std::string& path) override { disk_.remove(path); }
  int directoryError(const std::string& directory) override { return disk_.directoryError(directory); }
  LockResult lock(const std::string& directory) override { return disk_.lock(directory); }
  FileStatus streamStatus(Stream stream) override { return disk_.streamStatus(stream); }
  void detachStream(Stream stream) override { disk_.detachStream(stream); }

 private:
  Disk& disk_;
};

}  // namespace velmorix
