// The directory-check listing: arbitrary lines through the line reader, and
// directories of arbitrary names written as a listing and read back.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "areas/area_file.h"
#include "catalogue/name_table.h"
#include "check/directory_listing.h"
#include "fuzz_check.h"
#include "host/files.h"
#include "support/memory_disk.h"

using namespace velmorix;

namespace {

// Only the ASCII letters a to z change, so 'a' (97) becomes 'A' (65); every other byte, those
// above 127 included, stays as it is whatever the locale.
std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// A name every DOS listing shows: letters and digits, 1 to 8 of them, then
// optionally a dot and 1 to 3 more.
bool isPlainDosName(const std::string& name) {
  // The split is at the first dot, so "A.B.C" leaves "B.C" as extension and fails on its second
  // dot. "A." fails too: a dot calls for a non-empty extension.
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto plain = [](const std::string& part, size_t most) {
    if (part.empty() || part.size() > most) return false;
    for (char c : part)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
  };
  return plain(base, 8) && (dot == std::string::npos || plain(extension, 3));
}

// One line has three accepted outcomes: no name, a name of exactly kNameLength characters that
// starts with the line's own first character, or an illegal function call, which is accepted only
// for a line that is empty or holds no space.
void oneLine(const std::string& line) {
  try {
    std::optional<std::string> name = listingLineName(line);
    if (!name) return;
    FUZZ_CHECK(name->size() == kNameLength);
    FUZZ_CHECK((*name)[0] == line[0] && (*name)[0] != ' ' && (*name)[0] != '.');
  } catch (const Failure& failure) {
    expectFailure(failure, {kIllegalFunctionCall});
    FUZZ_CHECK(line.empty() || line.find(' ') == std::string::npos);
  }
}

// Names one per input line; a name ending in "/" is a subdirectory.
void roundTrip(const std::string& names) {
  MemoryDisk disk;
  disk.makeDirectory("AREA");
  std::set<std::string> files;
  // A multiset, because the count matters: file "a" and directory "A" make "A" count 2, and the
  // last check then makes no demand on either.
  std::multiset<std::string> upperNames;  // of files and directories
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(start, end - start);
    // After a last name without a line feed this is one past the size, which ends the loop.
    start = end + 1;
    bool directory = !name.empty() && name.back() == '/';
    if (directory) name.pop_back();
    // A path already on the disk is skipped before it is counted, so a repeated name doesn't pass
    // for two names that differ in case.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || disk.exists("AREA/" + name))
      continue;
    upperNames.insert(upperCased(name));
    if (directory) {
      disk.makeDirectory("AREA/" + name);
    } else {
      disk.writeFile("AREA/" + name, name);
      files.insert(name);
    }
  }

  Files dosFiles(disk, Drives{});
  OutputTextFile channel;
  writeDirectoryListing(dosFiles, "AREA", listAreaDirectory(dosFiles, "AREA"), kListingName, channel);
  TextReader reader(disk.open(std::string(kListingName), OpenMode::kRead));
  // The head lines are read past first, so that none of them is taken for a file's name.
  for (int head = 0; head < kListingHeadLines; ++head) readTextLine(reader);
  std::set<std::string> listed;
  while (!atEndOfText(reader)) {
    std::optional<std::string> name = listingLineName(readTextLine(reader).text);
    if (!name) continue;
    // The name comes padded to a fixed width, so it is cut at its first space before it is
    // compared.
    std::string shown = name->substr(0, name->find(' '));
    FUZZ_CHECK(listed.insert(shown).second, "%s listed twice", shown.c_str());
  }

  std::set<std::string> upperFiles;
  // Directories stay out of this set, so one that is listed as a file fails the check below,
  // unless a file shares its upper-cased name.
  for (const std::string& file : files) upperFiles.insert(upperCased(file));
  for (const std::string& name : listed)
    FUZZ_CHECK(upperFiles.count(name) == 1, "%s listed, but no such file", name.c_str());
  // Of names that upper-case alike only one is shown, perhaps a directory.
  for (const std::string& file : files)
    if (isPlainDosName(file) && upperNames.count(upperCased(file)) == 1)
      FUZZ_CHECK(listed.count(upperCased(file)) == 1, "%s not listed", file.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte only picks the test, even for a single line and odd for a directory; the bytes
  // after it are the test's input.
  if (data[0] % 2 == 0)
    oneLine(rest);
  else
    roundTrip(rest);
  return 0;
}
