#include "host/files.h"

#include "run/failure.h"

namespace velmorix {

std::string Files::resolve(std::string_view dosName) { return resolveDosName(disk_, drives_, dosName); }

std::optional<std::string> Files::findDirectory(std::string_view dosPath) {
  return findDosDirectory(disk_, drives_, dosPath);
}

std::unique_ptr<HostFile> Files::open(std::string_view dosName, OpenMode mode) {
  std::string path = resolve(dosName);
  if (mode == OpenMode::kCreate || mode == OpenMode::kAppend) {
    // Checked before the open, since creating would already empty the file.
    FileStatus target = disk_.status(path);
    for (const FileStatus& input : protected_)
      if (sameFile(target, input)) fail(kFileAlreadyOpen, std::string(dosName));
  }
  return disk_.open(path, mode);
}

void Files::erase(std::string_view dosName) { disk_.remove(resolve(dosName)); }

void Files::protect(std::string_view dosName) {
  FileStatus status = disk_.status(resolve(dosName));
  if (status.kind != FileStatus::kMissing) protected_.push_back(status);
}

}  // namespace velmorix
