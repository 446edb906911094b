// Arbitrary SORT.DTA contents through the line reader and the area table.
#include <cstdint>
#include <string>
#include <vector>

#include "areas/area_file.h"
#include "fuzz_check.h"
#include "support/phase_run.h"

using namespace velmorix;

namespace {

// Only ASCII a to z count, so bytes above 127 pass as having no lower case.
bool hasLowerCase(const std::string& text) {
  for (char c : text)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit size keeps zero bytes inside the input, which a C string would cut short.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  PhaseRun phase;
  phase.disk.writeFile("SORT.DTA", bytes);

  // The lines as the reader gives them, read on their own.
  std::vector<std::string> lines;
  {
    // The inner block destroys this reader before the table loader opens the same file.
    TextReader reader(phase.disk.open("SORT.DTA", OpenMode::kRead), "SORT.DTA");
    while (!atEndOfText(reader)) {
      std::string line = readTextLine(reader).text;
      FUZZ_CHECK(line.find('\0') == std::string::npos);
      FUZZ_CHECK(line.find('\x1A') == std::string::npos);
      lines.push_back(line);
    }
    try {
      readTextLine(reader);
      FUZZ_CHECK(false, "a line read past the end");
    } catch (const Failure& failure) {
      expectFailure(failure, {kInputPastEnd});
    }
  }

  try {
    loadAreaTable(phase.services, phase.input, phase.title, phase.areas, phase.areaNotes);
  } catch (const Failure& failure) {
    // Line counts split three ways: none must fail here, 1 to 1 + kAreaCapacity must load, and
    // more must fail with the subscript error. The extra one is the title line.
    if (failure.number() == kInputPastEnd)
      FUZZ_CHECK(lines.empty());
    else
      FUZZ_CHECK(failure.number() == kSubscriptOutOfRange && lines.size() > 1 + kAreaCapacity,
                 "error %d after %zu lines", failure.number(), lines.size());
    return 0;
  }
  FUZZ_CHECK(!lines.empty() && lines.size() <= 1 + kAreaCapacity);
  FUZZ_CHECK(phase.title.text == lines[0]);
  const AreaTable& areas = phase.areas;
  // lines[0] is the title and rows count from 1, so row n comes from lines[n]; four lines give
  // three areas.
  FUZZ_CHECK(areas.areaCount == static_cast<int>(lines.size()) - 1);
  for (int row = 1; row <= areas.areaCount; ++row) {
    const AreaEntry& area = areas.row(row);
    FUZZ_CHECK(area.letter != '\t' && !(area.letter >= 'a' && area.letter <= 'z'));
    FUZZ_CHECK(area.path.find_first_of(" \t") == std::string::npos && !hasLowerCase(area.path));
    FUZZ_CHECK(!hasLowerCase(area.description));
    FUZZ_CHECK(area.description.empty() || (area.description[0] != ' ' && area.description[0] != '\t'));
    // No word is lost: a line's non-blank bytes all reach its row.
    size_t kept = 0, given = 0;
    for (char c : lines[row]) given += c != ' ' && c != '\t';
    for (char c : area.path + area.description) kept += c != ' ' && c != '\t';
    // The letter uses up one non-blank byte, hence the plus one: "A GAMES Chess" gives 11, and
    // path and description keep 10. A blank letter is accepted only for a line without non-blank
    // bytes, whose path and description must then hold none either.
    FUZZ_CHECK(kept <= given && (area.letter == ' ' ? given == 0 : kept + 1 <= given));
  }
  return 0;
}
