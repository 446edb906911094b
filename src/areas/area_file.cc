#include "areas/area_file.h"

#include "base/failure.h"
#include "host/names.h"

namespace velmorix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::array<std::string, 3> splitAreaLine(std::string_view line) {
  std::array<std::string, 3> words;
  int word = 0;
  bool inWord = false;
  for (char c : line) {
    if (word == 3) {
      words[2] += dosUpper(c);
    } else if (isBlank(c)) {
      inWord = false;
    } else {
      if (!inWord) {
        ++word;
        inWord = true;
      }
      words[word - 1] += dosUpper(c);
    }
  }
  return words;
}

std::string areaRowName(char letter, int row) {
  return "area " + std::string(1, letter) + " (SORT.DTA line " + std::to_string(row + 1) + ")";
}

bool isValidAreaLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

void loadAreaTable(const Services& services, TextReader& channel, std::string& title, AreaTable& areas) {
  moveCursor(services.console, 18, 25);
  writeText(services.console, "READING SORT.DTA FILE", true);

  services.location.at(kOpeningAreaFile);
  channel = TextReader(services.files.open("SORT.DTA", OpenMode::kRead), "SORT.DTA");

  services.location.at(kReadingTitle);
  title = readTextLine(channel);

  services.location.at(kReadingAreaLines);
  areas.areaCount = 0;
  while (!atEndOfText(channel)) {
    std::array<std::string, 3> words = splitAreaLine(readTextLine(channel));
    if (areas.areaCount == kAreaCapacity)
      fail(kSubscriptOutOfRange, "SORT.DTA line " + std::to_string(kAreaCapacity + 2) + ": over " +
                                     std::to_string(kAreaCapacity) + " area lines");
    AreaEntry& row = areas.row(areas.areaCount + 1);
    // A line without a word has the blank for its letter, which no listing
    // takes as an area.
    row.letter = words[0].empty() ? ' ' : words[0][0];
    row.path = std::move(words[1]);
    row.description = std::move(words[2]);
    ++areas.areaCount;
  }
  channel.close();
  if (areas.areaCount == 0) services.warnings.warn("SORT.DTA holds no area line; the listings hold no area");
}

}  // namespace velmorix
