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

std::string readTextLine(TextReader& reader) {
  if (atEndOfText(reader)) fail(kInputPastEnd, reader.name());
  std::string line;
  // A CR right after a bare LF belongs to the line, and the line goes on.
  // Dropped NUL bytes do not stand between the two.
  bool afterLineFeed = false;
  for (;;) {
    // Bytes that end, cut or join no line go into it as they stand, as
    // many at once as are read ahead.
    std::string_view ahead = reader.ahead();
    size_t plain = 0;
    while (plain < ahead.size() && !isLineControl(ahead[plain])) ++plain;
    if (plain > 0) {
      line.append(ahead.data(), plain);
      reader.skip(plain);
      afterLineFeed = false;
      continue;
    }
    if (atEndOfText(reader)) break;
    int c = reader.take();
    if (c == 0) continue;
    if (c == kCarriageReturn && !afterLineFeed) {
      if (reader.peek() == kLineFeed) reader.take();
      return line;
    }
    line += static_cast<char>(c);
    afterLineFeed = c == kLineFeed;
  }
  return line;
}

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

bool isValidAreaLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }

void loadAreaTable(Run& run) {
  moveCursor(run.console, 18, 25);
  writeText(run.console, "READING SORT.DTA FILE", true);

  run.location.detail = kOpening;
  run.input = TextReader(run.files.open("SORT.DTA", OpenMode::kRead), "SORT.DTA");

  run.location.detail = kReadingTitle;
  run.listingTitle = readTextLine(run.input);

  run.location.detail = kReadingAreas;
  AreaTable& areas = run.areas;
  areas.areaCount = 0;
  while (!atEndOfText(run.input)) {
    std::array<std::string, 3> words = splitAreaLine(readTextLine(run.input));
    if (areas.areaCount == kAreaCapacity) fail(kSubscriptOutOfRange, "SORT.DTA");
    AreaEntry& row = areas.row(areas.areaCount + 1);
    // A line without a word has the blank for its letter, which no listing
    // takes as an area.
    row.letter = words[0].empty() ? ' ' : words[0][0];
    row.path = std::move(words[1]);
    row.description = std::move(words[2]);
    ++areas.areaCount;
  }
  run.input.close();
  if (areas.areaCount == 0) run.host.warnings.warn("SORT.DTA holds no area line; the listings hold no area");
}

}  // namespace velmorix
