// make-full-board <directory> [records]: writes a board as large as the
// program allows (4000 catalogue records by default, fewer when asked) into
// the directory: FILEINFO.DAT spread over 26 areas, SORT.DTA naming all 26
// with descriptions, and a directory per area under AREAS holding most of
// its catalogue's files, some files the catalogue does not know and one
// subdirectory. The same records and directory come out on every run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using velmorix::FileInfoValues;

constexpr int kMostRecords = 4000;
constexpr int kAreas = 26;
// Every ninth file of the catalogue is missing from its directory.
constexpr int kMissingEvery = 9;
constexpr int kExtraFilesPerArea = 6;

// The areas' directories under AREAS and their descriptions, A to Z.
struct AreaPlan {
  const char* directory;
  const char* description;
};
constexpr AreaPlan kAreaPlans[kAreas] = {
    {"UTILS", "General utilities"},        {"COMMS", "Communications and terminals"},
    {"GAMES", "Games and puzzles"},        {"DOORS", "Door programs for the board"},
    {"EDITORS", "Text editors and viewers"}, {"FONTS", "Printer and screen fonts"},
    {"GRAPHICS", "Graphics and pictures"}, {"HAMRADIO", "Amateur radio"},
    {"ARCHIVE", "Archivers and packers"},  {"BUSINESS", "Business and finance"},
    {"CAD", "Drawing and design"},         {"DATABASE", "Databases and lists"},
    {"EDUCATE", "Education and learning"}, {"HOME", "Home and hobby"},
    {"LANGS", "Programming languages"},    {"MUSIC", "Music and sound"},
    {"NEWS", "Newsletters and magazines"}, {"OS2", "OS/2 programs"},
    {"PRINT", "Printer utilities"},        {"SCIENCE", "Science and engineering"},
    {"SECURITY", "Virus scanners and security"}, {"SPREAD", "Spreadsheets"},
    {"TEXTS", "Text files and articles"},  {"VIDEO", "Video drivers and tests"},
    {"WINDOWS", "Programs for Windows"},   {"WORDPROC", "Word processors"},
};

constexpr const char* kPrefixes[] = {"ARC", "DSK", "GAM", "GIF", "TRM", "QWK", "UTL", "VIR",
                                     "FNT", "SND", "DOR", "EDT", "PRN", "CAD", "DB", "LNG"};
constexpr const char* kExtensions[] = {"ZIP", "ZIP", "ZIP", "ARC", "LZH", "EXE", "TXT", "GIF"};
constexpr const char* kWords[] = {"archive", "tool",   "for",    "the",    "XT",     "AT",    "EGA",
                                  "VGA",     "driver", "viewer", "shareware", "game", "with", "mouse",
                                  "support", "fast",   "small",  "version", "update", "fixes", "new"};
constexpr const char* kUploaders[] = {"SYSOP",       "JIM BRADLEY", "SUSAN ORTEGA", "TOM WHITAKER",
                                      "ALAN PERCY",  "RUTH KESSLER", "DAVE MORROW", "KEN YAMADA",
                                      "LISA MARTIN", "ANN LEE"};

template <typename T, size_t N>
constexpr size_t countOf(const T (&)[N]) {
  return N;
}

// A small fixed-seed generator, so that the board is the same on every run.
class Numbers {
 public:
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t state_ = 1990;
};

// Words up to 40 characters, the width of a description line.
std::string description(Numbers& numbers, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    std::string word = kWords[numbers.below(static_cast<int>(countOf(kWords)))];
    if (text.size() + 1 + word.size() > 40) break;
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

std::string twoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// File k of the catalogue, 1-based. The first file of each area is its
// README.TXT, so that equal names stand in different areas.
FileInfoValues plannedFile(Numbers& numbers, int k) {
  FileInfoValues values;
  if (k <= kAreas) {
    values.name = "README.TXT";
    values.areaLetter = static_cast<char>('A' + k - 1);
  } else {
    std::string base = kPrefixes[numbers.below(static_cast<int>(countOf(kPrefixes)))];
    std::string digits = std::to_string(k);
    base += std::string(8 - base.size() - digits.size(), '0') + digits;
    values.name = base + "." + kExtensions[numbers.below(static_cast<int>(countOf(kExtensions)))];
    values.areaLetter = static_cast<char>('A' + numbers.below(kAreas));
  }
  values.counted = numbers.below(4) != 0;
  values.date = twoDigits(1 + numbers.below(12)) + "-" + twoDigits(1 + numbers.below(28)) + "-" +
                twoDigits(88 + numbers.below(3));
  values.description1 = description(numbers, 3 + numbers.below(8));
  if (numbers.below(3) != 0) values.description2 = description(numbers, 2 + numbers.below(8));
  values.uploader = kUploaders[numbers.below(static_cast<int>(countOf(kUploaders)))];
  values.downloads = static_cast<int16_t>(numbers.below(1200));
  values.size = 500 + numbers.below(1200000);
  return values;
}

bool writeWhole(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) std::cerr << "make-full-board: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int records = kMostRecords;
  if (argc == 3) records = std::atoi(argv[2]);
  if (argc < 2 || argc > 3 || records < kAreas || records > kMostRecords) {
    std::cerr << "usage: make-full-board <directory> [records, 26 to 4000]\n";
    return 2;
  }
  std::filesystem::path board = argv[1];

  Numbers numbers;
  std::vector<FileInfoValues> files;
  for (int k = 1; k <= records; ++k) files.push_back(plannedFile(numbers, k));
  // The catalogue holds the files in upload order, not in name order, so the
  // sort has all its work to do.
  for (int i = records - 1; i > 0; --i)
    std::swap(files[static_cast<size_t>(i)], files[static_cast<size_t>(numbers.below(i + 1))]);

  std::vector<std::string> recordBytes;
  for (const FileInfoValues& values : files) recordBytes.push_back(velmorix::fileInfoRecord(values));
  if (!writeWhole(board / "FILEINFO.DAT", velmorix::fileInfoFile(recordBytes))) return 1;

  std::string sortDta = "THE LARGEST BOARD IN TOWN\r\n";
  for (int a = 0; a < kAreas; ++a) {
    sortDta += std::string(1, static_cast<char>('A' + a)) + " AREAS\\" + kAreaPlans[a].directory + " " +
               kAreaPlans[a].description + "\r\n";
  }
  if (!writeWhole(board / "SORT.DTA", sortDta)) return 1;

  std::error_code error;
  std::filesystem::remove_all(board / "AREAS", error);
  for (int a = 0; a < kAreas; ++a) {
    std::filesystem::path directory = board / "AREAS" / kAreaPlans[a].directory;
    std::filesystem::create_directories(directory / "OLD");
    for (int extra = 1; extra <= kExtraFilesPerArea; ++extra) {
      std::string name = "NEW" + std::string(1, static_cast<char>('A' + a)) + "000" + std::to_string(extra);
      name += ".ZIP";
      if (!writeWhole(directory / name, "")) return 1;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (i % kMissingEvery == kMissingEvery - 1) continue;
    const FileInfoValues& values = files[i];
    std::filesystem::path directory = board / "AREAS" / kAreaPlans[values.areaLetter - 'A'].directory;
    if (!writeWhole(directory / values.name, "")) return 1;
  }
  return 0;
}
