#include "areas/area_file.h"

#include "host/names.h"
#include "output/text_output.h"
#include "run/failure.h"
#include "run/run.h"

namespace velmorix {

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kCtrlZ = 26;

// The parts of the load the trap's location tells apart.
enum LoadStep { kOpening = 1, kReadingTitle = 2, kReadingAreas = 3 };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// NUL, line feed, carriage return and Ctrl-Z: the bytes the line rule
// looks at.
bool isLineControl(char c) { return c == 0 || c == kLineFeed || c == kCarriageReturn || c == kCtrlZ; }

}  // namespace

bool atEndOfText(TextReader& reader) {
  int next = reader.peek();
  return next < 0 || next == kCtrlZ;
}

LineBytes::LineBytes(TextReader& reader) : reader_(reader) {
  if (atEndOfText(reader)) fail(kInputPastEnd, reader.name());
}

std::string_view LineBytes::next() {
  while (!ended_) {
    // Bytes that end, cut or join no line go out as they stand, as many at
    // once as are read ahead.
    std::string_view ahead = reader_.ahead();
    size_t plain = 0;
    while (plain < ahead.size() && !isLineControl(ahead[plain])) ++plain;
    if (plain > 0) {
      reader_.skip(plain);
      afterLineFeed_ = false;
      return ahead.substr(0, plain);
    }
    if (atEndOfText(reader_)) break;
    int c = reader_.take();
    // Dropped NUL bytes do not stand between a bare LF and a CR after it.
    if (c == 0) continue;
    if (c == kCarriageReturn && !afterLineFeed_) {
      if (reader_.peek() == kLineFeed) reader_.take();
      break;
    }
    single_ = static_cast<char>(c);
    afterLineFeed_ = c == kLineFeed;
    return {&single_, 1};
  }
  ended_ = true;
  return {};
}

TextLine readTextLine(TextReader& reader) {
  LineBytes bytes(reader);
  TextLine line;
  for (std::string_view run = bytes.next(); !run.empty(); run = bytes.next()) {
    if (line.text.size() < kKeptBytes) line.text.append(run.substr(0, kKeptBytes - line.text.size()));
    line.length += run.size();
  }
  return line;
}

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

void loadAreaTable(Run& run) {
  moveCursor(run.console, 18, 25);
  writeText(run.console, "READING SORT.DTA FILE", true);

  run.location.detail = kOpening;
  run.input = TextReader(run.files.open("SORT.DTA", OpenMode::kRead), "SORT.DTA");

  run.location.detail = kReadingTitle;
  TextLine title = readTextLine(run.input);
  run.listingTitle = std::move(title.text);
  run.listingTitleLength = title.length;

  run.location.detail = kReadingAreas;
  AreaTable& areas = run.areas;
  areas.areaCount = 0;
  run.areaNotes = AreaFileNotes();
  while (!atEndOfText(run.input)) {
    // The words are split as the line is read, so a long line is never
    // held whole.
    AreaLineWords words;
    LineBytes line(run.input);
    for (std::string_view bytes = line.next(); !bytes.empty(); bytes = line.next()) words.take(bytes);
    if (areas.areaCount == kAreaCapacity)
      fail(kSubscriptOutOfRange, "SORT.DTA line " + std::to_string(lineOfRow(kAreaCapacity + 1)) + ": over " +
                                     std::to_string(kAreaCapacity) + " area lines");
    AreaEntry& row = areas.row(areas.areaCount + 1);
    // A line without a word has the blank for its letter, which no listing
    // takes as an area.
    row.letter = words.word(1).empty() ? ' ' : words.word(1)[0];
    run.areaNotes.writtenLetters[areas.areaCount] = words.writtenLetter();
    row.path = words.word(2);
    row.pathLength = words.length(2);
    row.description = words.word(3);
    row.descriptionLength = words.length(3);
    ++areas.areaCount;
  }
  run.input.close();
  if (areas.areaCount == 0) run.host.warnings.warn("SORT.DTA holds no area line; the listings hold no area");
}

}  // namespace velmorix
