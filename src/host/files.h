// The DOS file services of a run: DOS names resolved on the host, and the
// board's input files kept safe from every write.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "host/names.h"
#include "host/warnings.h"

namespace velmorix {

// Names are resolved against what the run has already learnt of each
// directory (see DirectoryMemory), so a change that another program makes
// to a directory during the run may go unseen; the run's own changes never do.
class Files {
 public:
  Files(Disk& disk, Drives drives) : disk_(disk), drives_(std::move(drives)) {}

  Disk& disk() { return disk_; }
  // The host path of a DOS name (see resolveDosName).
  std::string resolve(std::string_view dosName);
  // What keeps a DOS name's drive from working, or empty (see driveProblem).
  std::string driveProblem(std::string_view dosName);
  // The host directory a DOS path names, or nothing, and with a refusal
  // what kept the way to it from being looked at (see findDosDirectory).
  std::optional<std::string> findDirectory(std::string_view dosPath, PathRefusal* refusal = nullptr);
  // Opens a file by its DOS name in the given mode. A DOS device name
  // (see isDosDeviceName) fails with 64, on every host. A file to be written
  // that is one of the protected inputs, under any name or link, fails
  // with 55 before anything of it changes.
  std::unique_ptr<HostFile> open(std::string_view dosName, OpenMode mode);
  // Begins a new version of a file by its DOS name (see NewVersion), to
  // take the file's place when the run publishes what it made. A protected
  // input, under any name or link, or a file of which a version is already
  // held, fails with 55 before anything is made; a DOS device name with 64.
  std::unique_ptr<NewVersion> createNewVersion(std::string_view dosName);
  // Keeps a finished new version of the file of a DOS name until publish().
  void hold(std::unique_ptr<NewVersion> version, std::string_view dosName);
  // Puts every version held in its file's place, in the order held, and
  // warns of each whose old file's owner and group it could not keep.
  void publish(Warnings& warnings);
  // Removes every version held: each file stays as it was.
  void dropHeld() { held_.clear(); }
  // True when two DOS names stand for one file: the same host name, or two
  // names of one existing file.
  bool isSameFile(std::string_view dosName, std::string_view otherName);
  // True when two DOS names are one name to write to, whether or not a
  // file is there: the same last component, without regard to case, in one
  // directory however each reaches it (drive, path, link). Never fails: a
  // name whose directory is not found is the same as no other.
  bool isSameName(std::string_view dosName, std::string_view otherName);
  // Erases a file by its DOS name; a missing file is no failure.
  void erase(std::string_view dosName);
  // Keeps the file a DOS name stands for, and every host file whose name
  // differs from it only in case, from ever being written. Returns the host
  // names of those other spellings, which a read of the name never reaches.
  std::vector<std::string> protect(std::string_view dosName);

 private:
  bool isProtected(const FileStatus& status) const;

  Disk& disk_;
  Drives drives_;
  // Directories listed while resolving names; every file this class
  // creates or erases is reported to it.
  DirectoryMemory memory_;
  std::vector<FileStatus> protected_;
  struct Held {
    std::unique_ptr<NewVersion> version;
    std::string dosName;
  };
  std::vector<Held> held_;
};

// Protects an input (see Files::protect) and warns of each other spelling
// of its name on the host, which the run does not read.
void protectInput(Files& files, std::string_view dosName, Warnings& warnings);

}  // namespace velmorix
