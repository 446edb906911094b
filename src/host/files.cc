#include "host/files.h"

#include <algorithm>
#include <utility>

#include "base/failure.h"

namespace velmorix {

std::string Files::resolve(std::string_view dosName) { return resolveDosName(disk_, drives_, dosName, &memory_); }

std::string Files::driveProblem(std::string_view dosName) {
  return velmorix::driveProblem(disk_, drives_, dosName);
}

std::optional<std::string> Files::findDirectory(std::string_view dosPath, PathRefusal* refusal) {
  return findDosDirectory(disk_, drives_, dosPath, &memory_, refusal);
}

namespace {

// Fails with 64 for a DOS device name (see isDosDeviceName), which DOS and
// Windows open as the device, never as a file: refused on every host
// alike, before anything is looked up, so that one command line does the
// same on each.
void refuseDosDevice(std::string_view dosName) {
  if (isDosDeviceName(dosName)) fail(kBadFileName, std::string(dosName) + ": a DOS device name, not a file");
}

}  // namespace

bool Files::isProtected(const FileStatus& status) const {
  for (const FileStatus& input : protected_)
    if (sameFile(status, input)) return true;
  return false;
}

std::unique_ptr<HostFile> Files::open(std::string_view dosName, OpenMode mode) {
  refuseDosDevice(dosName);
  std::string path = resolve(dosName);
  bool writing = mode == OpenMode::kCreate || mode == OpenMode::kAppend;
  std::unique_ptr<HostFile> file;
  try {
    file = disk_.open(path, mode);
  } catch (const Failure&) {
    // A scratch file's name may be gone or replaced by now.
    if (mode == OpenMode::kScratch) memory_ = DirectoryMemory();
    // An input that refuses to be opened for writing is still named as one.
    if (writing && isProtected(disk_.status(path))) fail(kFileAlreadyOpen, std::string(dosName));
    throw;
  }
  if (mode != OpenMode::kRead) memory_.created(path, mode == OpenMode::kScratch);
  // The file opened is checked, not its name, and only then emptied.
  if (writing && isProtected(file->status())) fail(kFileAlreadyOpen, std::string(dosName));
  if (mode == OpenMode::kCreate) file->truncate();
  return file;
}

std::unique_ptr<NewVersion> Files::createNewVersion(std::string_view dosName) {
  refuseDosDevice(dosName);
  std::string path = resolve(dosName);
  // The file the name stands for now, past every link, is what is checked.
  if (isProtected(disk_.status(path))) fail(kFileAlreadyOpen, std::string(dosName));
  // Two pages that are one file, as two links to it, would each replace
  // the other.
  for (const Held& held : held_)
    if (isSameFile(dosName, held.dosName)) fail(kFileAlreadyOpen, std::string(dosName));
  return disk_.createNewVersion(path);
}

void Files::hold(std::unique_ptr<NewVersion> version, std::string_view dosName) {
  held_.push_back({std::move(version), std::string(dosName)});
}

void Files::publish(Warnings& warnings) {
  for (Held& held : held_) {
    held.version->putInPlace();
    // A name that was missing is there now; one that was there, a link
    // included, is what it was.
    memory_.created(resolve(held.dosName), false);
    if (!held.version->ownerKept())
      warnings.warn("the replaced file's owner and group could not be kept", held.dosName);
  }
  held_.clear();
}

bool Files::isSameFile(std::string_view dosName, std::string_view otherName) {
  std::string path = resolve(dosName);
  std::string other = resolve(otherName);
  return path == other || sameFile(disk_.status(path), disk_.status(other));
}

namespace {

// A DOS name's directory, with its separator or drive colon, and its last
// component: SUB\LIST.TXT gives SUB\ and LIST.TXT, C:LIST.TXT gives C:.
std::pair<std::string_view, std::string_view> splitDosName(std::string_view name) {
  size_t end = name.find_last_of("\\/:");
  end = end == std::string_view::npos ? 0 : end + 1;
  return {name.substr(0, end), name.substr(end)};
}

}  // namespace

bool Files::isSameName(std::string_view dosName, std::string_view otherName) {
  if (sameDosName(dosName, otherName)) return true;
  auto [directory, name] = splitDosName(dosName);
  auto [otherDirectory, other] = splitDosName(otherName);
  if (!sameDosName(name, other)) return false;
  std::optional<std::string> path = findDirectory(directory);
  std::optional<std::string> otherPath = findDirectory(otherDirectory);
  if (!path || !otherPath) return false;
  return *path == *otherPath || sameFile(disk_.status(*path), disk_.status(*otherPath));
}

void Files::erase(std::string_view dosName) {
  std::string path = resolve(dosName);
  try {
    disk_.remove(path);
  } catch (const Failure&) {
    memory_ = DirectoryMemory();
    throw;
  }
  memory_.removed(path);
}

std::vector<std::string> Files::protect(std::string_view dosName) {
  std::string path = resolve(dosName);
  FileStatus status = disk_.status(path);
  if (status.kind != FileStatus::kMissing) protected_.push_back(status);
  // Host names that differ only in case are all this one file to DOS, so an
  // output name may reach any of them: each is kept safe.
  auto [directory, base] = splitHostPath(path);
  std::string prefix = path.substr(0, path.size() - base.size());
  if (memory_.listed(directory) == nullptr)
    if (std::optional<std::vector<DirectoryEntry>> entries = disk_.entries(directory))
      memory_.remember(directory, std::move(*entries));
  std::vector<std::string> others;
  const std::vector<DirectoryEntry>* entries = memory_.listed(directory);
  for (const DirectoryEntry& entry : entries != nullptr ? *entries : std::vector<DirectoryEntry>()) {
    const std::string& name = entry.name;
    if (name == base || !sameDosName(name, base)) continue;
    FileStatus variant = disk_.status(prefix + name);
    if (variant.kind == FileStatus::kMissing) continue;
    protected_.push_back(variant);
    others.push_back(prefix + name);
  }
  std::sort(others.begin(), others.end());
  return others;
}

void protectInput(Files& files, std::string_view dosName, Warnings& warnings) {
  for (const std::string& other : files.protect(dosName))
    warnings.warn("a second spelling of " + std::string(dosName) + " is not read", other);
}

}  // namespace velmorix
