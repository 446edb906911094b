// The input of a whole run in memory, as the whole-run fuzz target and the
// build comparison read it: one flags byte, then sections separated by
// "\n@@\n": the command tail, FILEINFO.DAT, SORT.DTA, then one section per
// file, its path up to the first line feed and its content after it (a path
// ending in "/" is a directory). A missing section leaves its file missing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"

namespace velmorix {
namespace whole_run {

inline constexpr std::string_view kSeparator = "\n@@\n";

enum Flag : uint8_t {
  kReadOnlyCatalogue = 1,
  kSmallDisk = 2,          // room for 512 bytes per step of bits 5 to 7
  kDriveC = 4,             // C: is the directory CDRIVE
  kUnreadableFirst = 8,    // the first file's directory cannot be listed
  kLowerCaseInputs = 16,   // the inputs are named fileinfo.dat and sort.dta
};

inline std::vector<std::string> sections(std::string_view input) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = input.find(kSeparator, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(input.substr(start));
      return parts;
    }
    parts.emplace_back(input.substr(start, end - start));
    start = end + kSeparator.size();
  }
}

inline std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// The names in the root that upper-case to the given name.
inline std::vector<std::string> rootNamesLike(MemoryDisk& disk, const std::string& upper) {
  std::vector<std::string> found;
  for (const std::string& name : disk.names("").value_or(std::vector<std::string>()))
    if (upperCased(name) == upper) found.push_back(name);
  return found;
}

// Every file under a directory, by path, with its content.
inline void collectFiles(MemoryDisk& disk, const std::string& directory, std::map<std::string, std::string>& files) {
  for (const std::string& name : disk.names(directory).value_or(std::vector<std::string>())) {
    std::string path = directory.empty() ? name : directory + "/" + name;
    if (disk.status(path).kind == FileStatus::kDirectory)
      collectFiles(disk, path, files);
    else
      files[path] = disk.content(path);
  }
}

// Puts an input's board on the run's disk; returns its command tail. The
// input must not be empty.
inline std::string putBoard(MemoryRun& run, const uint8_t* data, size_t size) {
  uint8_t flags = data[0];
  std::vector<std::string> parts = sections(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  std::string catalogueName = flags & kLowerCaseInputs ? "fileinfo.dat" : "FILEINFO.DAT";
  std::string areaFileName = flags & kLowerCaseInputs ? "sort.dta" : "SORT.DTA";
  uint64_t used = 0;
  std::optional<std::string> catalogue, areaFile;
  if (parts.size() > 1) catalogue = parts[1];
  if (parts.size() > 2) areaFile = parts[2];

  std::string firstDirectory;
  for (size_t i = 3; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    size_t lineEnd = part.find('\n');
    std::string path = part.substr(0, lineEnd);
    std::string content = lineEnd == std::string::npos ? "" : part.substr(lineEnd + 1);
    if (path.empty() || path.find('\0') != std::string::npos) continue;
    // The inputs are given by their own sections, not overwritten here;
    // names that differ from them only in case may be made.
    std::string top = path.substr(0, path.find('/'));
    if (top == catalogueName || top == areaFileName) continue;
    // Only a consistent tree is made: no file under a file, no file where
    // a directory stands.
    bool parentsAreDirectories = true;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
      if (run.disk.status(path.substr(0, slash)).kind == FileStatus::kFile) parentsAreDirectories = false;
    if (!parentsAreDirectories || run.disk.status(path).kind == FileStatus::kDirectory) continue;
    if (path.back() == '/') {
      if (run.disk.exists(path)) continue;
      run.disk.makeDirectory(path);
    } else {
      run.disk.writeFile(path, content);
      used += content.size();
    }
    if (firstDirectory.empty()) {
      size_t slash = path.rfind('/');
      firstDirectory = slash == std::string::npos ? "" : path.substr(0, slash);
    }
  }
  if (catalogue) {
    run.disk.writeFile(catalogueName, *catalogue);
    used += catalogue->size();
    if (flags & kReadOnlyCatalogue) run.disk.setReadOnly(catalogueName);
  }
  if (areaFile) {
    run.disk.writeFile(areaFileName, *areaFile);
    used += areaFile->size();
  }
  if (flags & kDriveC) {
    run.disk.makeDirectory("CDRIVE");
    run.drives.directory[2] = "CDRIVE";
  }
  if ((flags & kUnreadableFirst) && !firstDirectory.empty()) run.disk.setUnreadable(firstDirectory);
  if (flags & kSmallDisk) run.disk.setCapacity(used + 512u * (flags >> 5));
  return parts[0];
}

}  // namespace whole_run
}  // namespace velmorix
