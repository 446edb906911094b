#include "areas/area_file.h"

#include "base/failure.h"
#include "host/names.h"

namespace velmorix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void AreaLineWords::take(std::string_view bytes) {
  for (char c : bytes) {
    if (word_ != 3) {
      if (isBlank(c)) {
        inWord_ = false;
        continue;
      }
      if (!inWord_) {
        ++word_;
        inWord_ = true;
        if (word_ == 1) writtenLetter_ = c;
      }
    }
    // From the third word on every byte belongs to it, blanks included.
    std::string& word = words_[word_ - 1];
    if (word.size() < kKeptBytes) word += dosUpper(c);
    ++lengths_[word_ - 1];
  }
}

std::array<std::string, 3> splitAreaLine(std::string_view line) {
  AreaLineWords words;
  words.take(line);
  return {words.word(1), words.word(2), words.word(3)};
}

std::string areaRowName(char letter, int row) {
  return "area " + std::string(1, letter) + " (SORT.DTA line " + std::to_string(lineOfRow(row)) + ")";
}

bool isValidAreaLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

void loadAreaTable(const Services& services, TextReader& channel, TextLine& title, AreaTable& areas,
                   AreaFileNotes& notes) {
  moveCursor(services.console, 18, 25);
  writeText(services.console, "READING SORT.DTA FILE", true);

  services.location.at(kOpeningAreaFile);
  channel = TextReader(services.files.open("SORT.DTA", OpenMode::kRead), "SORT.DTA");

  services.location.at(kReadingTitle);
  title = readTextLine(channel);

  services.location.at(kReadingAreaLines);
  areas.areaCount = 0;
  notes = AreaFileNotes();
  while (!atEndOfText(channel)) {
    // The words are split as the line is read, so a long line is never
    // held whole.
    AreaLineWords words;
    LineBytes line(channel);
    for (std::string_view bytes = line.next(); !bytes.empty(); bytes = line.next()) words.take(bytes);
    if (areas.areaCount == kAreaCapacity)
      fail(kSubscriptOutOfRange, "SORT.DTA line " + std::to_string(lineOfRow(kAreaCapacity + 1)) + ": over " +
                                     std::to_string(kAreaCapacity) + " area lines");
    AreaEntry& row = areas.row(areas.areaCount + 1);
    // A line without a word has the blank for its letter, which no listing
    // takes as an area.
    row.letter = words.word(1).empty() ? ' ' : words.word(1)[0];
    notes.writtenLetters[areas.areaCount] = words.writtenLetter();
    row.path = words.word(2);
    row.pathLength = words.length(2);
    row.description = words.word(3);
    row.descriptionLength = words.length(3);
    ++areas.areaCount;
  }
  channel.close();
  if (areas.areaCount == 0) services.warnings.warn("SORT.DTA holds no area line; the listings hold no area");
}

}  // namespace velmorix
