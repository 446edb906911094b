/*
 * Works out a web address per catalogue entry once, at construction, for of() to hand out. An area
 * row first has its letter, entries and address checked, before the disk is touched, and is
 * skipped silently if one of these is lacking. After that a row that fails a check gets a warning
 * and the loop goes on. For a row that passes, the way from the served directory to its own is
 * added to the address, and the names under its letter are looked up in a single listing.
 */
#include "listings/download_links.h"

#include <algorithm>
#include <optional>
#include <span>

#include "areas/area_file.h"
#include "base/failure.h"
#include "host/names.h"
#include "output/glyph_table.h"

namespace velmorix {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && dosUpper(path[0]) >= 'A' && dosUpper(path[0]) <= 'Z';
}

// The parts of a host path below the host path of a served directory, or
// nothing when it does not lie below it: "." parts are dropped, and ".."
// takes back the part before it. The served directory "." is the current
// one, below which lie the paths that do not start at a root.
std::optional<std::vector<std::string_view>> partsBelow(std::string_view root, std::string_view path) {
  std::string_view rest = path;
  if (root == ".") {
    if (!path.empty() && isSeparator(path[0])) return std::nullopt;
  } else {
    if (path.substr(0, root.size()) != root) return std::nullopt;
    rest = path.substr(root.size());
    // The match must end at a part's end: below /srv/d, the path /srv/d/Games leaves /Games, while
    // /srv/data leaves ata and is refused.
    if (!rest.empty() && !isSeparator(root.back()) && !isSeparator(rest[0])) return std::nullopt;
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end, so that a last part without a separator after it is taken too.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !isSeparator(rest[i])) continue;
    std::string_view part = rest.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.empty()) {
      return std::nullopt;
    } else {
      parts.pop_back();
    }
  }
  return parts;
}

// The entry among a directory's DOS entries (see dosEntries) that DOS
// finds for a name, or null.
const DirectoryEntry* findDosFile(const std::vector<DosEntry>& shown, const std::string& upperName) {
  // The binary search needs the entries in order of their upper-case names; of several that are
  // equal it gives the first.
  auto found = std::lower_bound(shown.begin(), shown.end(), upperName,
                                [](const DosEntry& e, const std::string& key) { return dosUpper(e.entry->name) < key; });
  if (found == shown.end() || dosUpper(found->entry->name) != upperName) return nullptr;
  return found->entry;
}

}  // namespace

DownloadLinks::DownloadLinks(Files& files, Warnings& warnings, const Board& board, const WebAddresses& addresses) {
  const Catalogue& catalogue = board.catalogue;
  const EntriesByLetter byLetter(catalogue);
  for (int row = 1; row <= board.areas.areaCount; ++row) {
    const AreaEntry& area = board.areas.row(row);
    if (!isValidAreaLetter(area.letter)) continue;
    std::span<const int> entries = byLetter.of(area.letter);
    if (entries.empty()) continue;
    const std::string_view path = area.path;
    const bool onDrive = hasDrive(path);
    const std::string& address = onDrive ? addresses.drive[dosUpper(path[0]) - 'A'] : addresses.board;
    if (address.empty()) continue;

    const std::string variable = onDrive ? std::string("VELMORIX_URL_") + dosUpper(path[0]) : "VELMORIX_URL";
    auto withoutLinks = [&](const std::string& what) {
      warnings.warn(what + "; its files are listed without download links", path);
    };
    const std::string rowName = areaRowName(area.letter, row);
    // A path cut short could name some other directory, so it is not looked up.
    if (area.pathLength > area.path.size()) {
      withoutLinks("the path of " + rowName + " is longer than a path may be");
      continue;
    }
    if (std::string problem = files.driveProblem(path); !problem.empty()) {
      withoutLinks("the path of " + rowName + " is on a drive that does not work (" + problem + ")");
      continue;
    }
    std::optional<std::string> root;
    std::optional<std::string> directory;
    std::optional<std::vector<DirectoryEntry>> listed;
    // A failure caught here costs this row its links, not the whole run.
    try {
      root = files.findDirectory(onDrive ? std::string(path.substr(0, 2)) + "\\" : std::string());
      directory = files.findDirectory(path);
      if (directory) listed = files.disk().entries(*directory);
    } catch (const Failure& failure) {
      withoutLinks("the directory of " + rowName + " cannot be listed (error " + std::to_string(failure.number()) +
                   ")");
      continue;
    }
    if (!root || !directory) {
      withoutLinks("the path of " + rowName + " names no directory");
      continue;
    }
    // The parts are views into *directory, which must stay unchanged until the base address is
    // built.
    std::optional<std::vector<std::string_view>> parts = partsBelow(*root, *directory);
    if (!parts) {
      withoutLinks("the directory of " + rowName + " is not below the one " + variable + " serves");
      continue;
    }
    if (!listed) {
      withoutLinks("the directory of " + rowName + " cannot be listed");
      continue;
    }

    std::string base = address;
    for (std::string_view part : *parts) base.append(percentEncoded(part)).append("/");
    const std::vector<DosEntry> shown = dosEntries(*listed);
    if (links_.empty()) links_.resize(static_cast<size_t>(catalogue.catalogueCount) + 1);
    for (int entry : entries) {
      std::string& link = links_[static_cast<size_t>(entry)];
      // A link from an earlier row of the same letter stays; an entry not found there is tried
      // again in this row.
      if (!link.empty()) continue;
      std::string_view name = withoutTrailingBlanks(std::string_view(catalogue.name(entry), kNameLength));
      if (!isDosFileName(name)) continue;
      const DirectoryEntry* found = findDosFile(shown, dosUpper(name));
      if (found != nullptr && isFileEntry(files.disk(), *directory, *found)) link = base + percentEncoded(found->name);
    }
  }
}

std::string_view DownloadLinks::of(int entry) const {
  // There is no range check: once links exist, the entry must be 1 to the catalogue's count. The
  // view lasts as long as this object's links.
  return links_.empty() ? std::string_view() : std::string_view(links_[static_cast<size_t>(entry)]);
}

}  // namespace velmorix
