// Whole runs in memory on random boards: a command tail, FILEINFO.DAT,
// SORT.DTA and area directories of any names, on a disk that may be full or
// hold read-only and unreadable places. Every run must end normally or with
// an error number of the table, and leave both input files as they were.
//
// Input: one flags byte, then sections separated by "\n@@\n": the command
// tail, FILEINFO.DAT, SORT.DTA, then one section per file, its path up to
// the first line feed and its content after it (a path ending in "/" is a
// directory). A missing section leaves its file missing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "run/options.h"
#include "support/harness.h"

using namespace velmorix;

namespace {

constexpr std::string_view kSeparator = "\n@@\n";

enum Flag : uint8_t {
  kReadOnlyCatalogue = 1,
  kSmallDisk = 2,          // room for 512 bytes per step of bits 5 to 7
  kDriveC = 4,             // C: is the directory CDRIVE
  kUnreadableFirst = 8,    // the first file's directory cannot be listed
  kLowerCaseInputs = 16,   // the inputs are named fileinfo.dat and sort.dta
};

std::vector<std::string> sections(std::string_view input) {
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

std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// The names in the root that upper-case to the given name.
std::vector<std::string> rootNamesLike(MemoryDisk& disk, const std::string& upper) {
  std::vector<std::string> found;
  for (const std::string& name : disk.names("").value_or(std::vector<std::string>()))
    if (upperCased(name) == upper) found.push_back(name);
  return found;
}

// Every file under a directory, by path, with its content.
void collectFiles(MemoryDisk& disk, const std::string& directory, std::map<std::string, std::string>& files) {
  for (const std::string& name : disk.names(directory).value_or(std::vector<std::string>())) {
    std::string path = directory.empty() ? name : directory + "/" + name;
    if (disk.status(path).kind == FileStatus::kDirectory)
      collectFiles(disk, path, files);
    else
      files[path] = disk.content(path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t flags = data[0];
  std::vector<std::string> parts = sections(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  MemoryRun run;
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
  bool hadListingFile = !rootNamesLike(run.disk, "TEMP2.$$$").empty();
  // Every file that stands for an input to DOS, in whatever case.
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const char* input : {"FILEINFO.DAT", "SORT.DTA"})
    for (const std::string& name : rootNamesLike(run.disk, input))
      if (run.disk.status(name).kind == FileStatus::kFile) inputs.emplace_back(name, run.disk.content(name));

  std::map<std::string, std::string> before;
  collectFiles(run.disk, "", before);

  int status = run.run(parts[0]);

  std::string errors = run.errors.str();
  FUZZ_CHECK(status == 0 || isRunError(status), "exit status %d: %s", status, errors.c_str());
  FUZZ_CHECK(standardErrorNamesTheEnd(errors, status), "%s", errors.c_str());
  if (status == 0) {
    FUZZ_CHECK(hadListingFile || rootNamesLike(run.disk, "TEMP2.$$$").empty(), "TEMP2.$$$ left behind");
    bool usageOnly = wantsHelp(parts[0]) || wantsVersion(parts[0]);
    FUZZ_CHECK(usageOnly || run.display.log().find("THANK YOU FOR USING VELMORIX") != std::string::npos);
    // A normal end leaves every file it wrote whole: nothing cut in a line.
    std::map<std::string, std::string> after;
    collectFiles(run.disk, "", after);
    for (const auto& [path, content] : after) {
      auto old = before.find(path);
      if (old != before.end() && old->second == content) continue;
      FUZZ_CHECK(content.empty() || content.ends_with("\r\n"), "%s ends in a cut line", path.c_str());
    }
  } else {
    FUZZ_CHECK(run.display.log().find("Unrecoverable error -- ") != std::string::npos);
  }
  for (const auto& [name, content] : inputs)
    FUZZ_CHECK(run.disk.exists(name) && run.disk.content(name) == content, "%s changed", name.c_str());
  return 0;
}
