#include "areas/area_file.h"

#include <gtest/gtest.h>

#include <random>

#include "support/phase_run.h"

namespace velmorix {
namespace {

TEST(SplitAreaLine, ThirdWordTakesTheRestOfTheLine) {
  struct Case {
    std::string line;
    std::array<std::string, 3> words;
  } cases[] = {
      {"  g  d:\\bbs\\games   Games  and   fun  ", {"G", "D:\\BBS\\GAMES", "GAMES  AND   FUN  "}},
      {"", {"", "", ""}},
      {" \t  \t", {"", "", ""}},
      {"ab", {"AB", "", ""}},
      {"a c:\\files", {"A", "C:\\FILES", ""}},
      {"a c:\\files   ", {"A", "C:\\FILES", ""}},
      {"a\tc:\\x\tone\ttwo\t", {"A", "C:\\X", "ONE\tTWO\t"}},
      {"a b c d e  f ", {"A", "B", "C D E  F "}},
      // Only a to z change case.
      {"q p \xE4\x84 \xE9t\xE9 {x}", {"Q", "P", "\xE4\x84 \xE9T\xE9 {X}"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.words, splitAreaLine(c.line)) << testing::PrintToString(c.line);
}

TEST(IsValidAreaLetter, OnlyAToZ) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(c >= 'A' && c <= 'Z', isValidAreaLetter(static_cast<char>(c))) << c;
}

// The lines a whole file reads as: readTextLine until atEndOfText. Each is
// what is kept of it, then its length when more was read than kept.
std::vector<std::string> linesOf(const std::string& content) {
  MemoryDisk disk;
  disk.writeFile("T", content);
  TextReader reader(disk.open("T", OpenMode::kRead), "T");
  std::vector<std::string> lines;
  while (!atEndOfText(reader)) {
    TextLine line = readTextLine(reader);
    lines.push_back(line.text);
    if (line.length != line.text.size()) lines.back() += "... " + std::to_string(line.length);
  }
  return lines;
}

TEST(ReadTextLine, LineEndsAndOddBytes) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string content;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},            // a final CR LF makes no empty line
      {"one\rtwo\r", {"one", "two"}},                // CR alone ends a line
      {"one\r\ntwo", {"one", "two"}},                // a last line without its end
      {"\r\n\r\n  x\r\n", {"", "", "  x"}},          // empty lines and leading blanks
      {"one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},  // bare LF is a character
      {"a\n\rb\r\nc", {"a\n\rb", "c"}},              // so is a CR right after it
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\n\nb\r\n", {"a", "\nb"}},                // only one LF goes with the CR
      {std::string("a\0b\r\n\0\r\n", 8), {"ab", ""}},  // NUL bytes are dropped
      {std::string("a\n\0\rb", 5), {"a\n\rb"}},
      {"one\r\ntwo\x1Athree\r\n", {"one", "two"}},  // Ctrl-Z ends the file
      {"one\r\x1A\n", {"one"}},
      {"one\r\n\x1A", {"one"}},
      {"\x1A" "after", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, linesOf(c.content)) << testing::PrintToString(c.content);
}

TEST(ReadTextLine, NoByteLeftIsInputPastEnd) {
  struct Case {
    std::string content;
    int linesBefore;
  } cases[] = {{"", 0}, {"\x1A", 0}, {"x\r\n", 1}, {"x\r\n\x1A\r\n", 1}};
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.writeFile("T", c.content);
    TextReader reader(disk.open("T", OpenMode::kRead), "T");
    for (int i = 0; i < c.linesBefore; ++i) readTextLine(reader);
    EXPECT_EQ(kInputPastEnd, errorOf([&] { readTextLine(reader); })) << testing::PrintToString(c.content);
  }
}

// Lines longer than any buffer keep their first bytes and their length; a
// CR LF split across two buffer fills still ends one line.
TEST(ReadTextLine, LongLinesAcrossBuffers) {
  std::string huge(300000, 'x');
  for (size_t i = 0; i < huge.size(); i += 997) huge[i] = static_cast<char>('a' + i % 26);
  const std::string kept = huge.substr(0, kKeptBytes) + "... 300000";
  EXPECT_EQ(std::vector<std::string>{kept}, linesOf(huge));
  EXPECT_EQ((std::vector<std::string>{kept, "tail"}), linesOf(huge + "\r\ntail"));
  EXPECT_EQ(std::vector<std::string>{std::string(kKeptBytes, 'z')}, linesOf(std::string(kKeptBytes, 'z')));
  for (size_t split : {65535u, 65536u, 131071u}) {
    std::string first(split, 'y');
    EXPECT_EQ((std::vector<std::string>{first.substr(0, kKeptBytes) + "... " + std::to_string(split), "next"}),
              linesOf(first + "\r\nnext"))
        << split;
  }
}

// SORT.DTA loaded into a phase run's own title and area table.
void loadAreas(PhaseRun& run) { loadAreaTable(run.services, run.input, run.title, run.areas, run.areaNotes); }

class LoadAreaTable : public testing::Test {
 protected:
  void load(const std::string& content) {
    phase.disk.writeFile("SORT.DTA", content);
    loadAreas(phase);
  }
  int count() const { return phase.areas.areaCount; }
  const AreaEntry& row(int number) const { return phase.areas.row(number); }

  PhaseRun phase;
};

TEST_F(LoadAreaTable, TitleAndRowsInFileOrder) {
  moveCursor(phase.console, 16, 1);
  load("  The Night Owl\tBoard  \r\n"
       "g d:\\bbs\\games Games and fun\r\n"
       "\r\n"
       "a c:\\util\r\n"
       " \t \r\n"
       "1digits c:\\num Numbers\r\n"
       "g e:\\more  More games\t\r\n");
  EXPECT_EQ("  The Night Owl\tBoard  ", phase.title.text);
  ASSERT_EQ(6, count());
  // The notes keep each letter as the line writes it, before upper-casing.
  struct Row {
    char letter;
    std::string path, description;
    char written;
  } rows[] = {{'G', "D:\\BBS\\GAMES", "GAMES AND FUN", 'g'}, {' ', "", "", ' '}, {'A', "C:\\UTIL", "", 'a'},
              {' ', "", "", ' '}, {'1', "C:\\NUM", "NUMBERS", '1'}, {'G', "E:\\MORE", "MORE GAMES\t", 'g'}};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(rows[i - 1].letter, row(i).letter) << i;
    EXPECT_EQ(rows[i - 1].path, row(i).path) << i;
    EXPECT_EQ(rows[i - 1].description, row(i).description) << i;
    EXPECT_EQ(rows[i - 1].written, phase.areaNotes.writtenLetter(i)) << i;
  }
  EXPECT_EQ(std::string(24, ' ') + "READING SORT.DTA FILE" + std::string(35, ' '), phase.row(18));
  EXPECT_EQ(19, phase.console.screen.cursorRow());
  EXPECT_FALSE(phase.input.isOpen());
}

// A line of any length costs what is kept of it: the words are found
// wherever they stand in it, a short word is kept whole, a long one in part
// with its true length.
TEST_F(LoadAreaTable, LongLinesKeepTheirWordsAndLengths) {
  const std::string far(200000, ' ');
  const std::string longWord(300000, 'p');
  load(std::string(500000, 't') + "\r\n" + far + "g" + far + "d:\\x" + far + "desc" + far + "\r\n" + "a " + longWord +
       " x\r\nb c:\\b " + longWord + "\r\n");
  EXPECT_EQ(std::string(kKeptBytes, 't'), phase.title.text);
  EXPECT_EQ(500000u, phase.title.length);
  ASSERT_EQ(3, count());
  EXPECT_EQ('G', row(1).letter);
  EXPECT_EQ("D:\\X", row(1).path);
  EXPECT_EQ(4u, row(1).pathLength);
  EXPECT_EQ("DESC" + std::string(kKeptBytes - 4, ' '), row(1).description);
  EXPECT_EQ(4 + far.size(), row(1).descriptionLength);
  EXPECT_EQ(std::string(kKeptBytes, 'P'), row(2).path);
  EXPECT_EQ(longWord.size(), row(2).pathLength);
  EXPECT_EQ("X", row(2).description);
  EXPECT_EQ("C:\\B", row(3).path);
  EXPECT_EQ(std::string(kKeptBytes, 'P'), row(3).description);
  EXPECT_EQ(longWord.size(), row(3).descriptionLength);
}

TEST_F(LoadAreaTable, TitleOnly) {
  for (const char* content : {"Title", "Title\r\n", "Title\r\n\x1A"}) {
    PhaseRun fresh;
    fresh.disk.writeFile("sort.dta", content);  // found whatever its case
    loadAreas(fresh);
    EXPECT_EQ("Title", fresh.title.text);
    EXPECT_EQ(0, fresh.areas.areaCount) << testing::PrintToString(content);
  }
}

TEST_F(LoadAreaTable, BareLineFeedsMakeOneTitle) {
  load("Title\nA c:\\a One\nB c:\\b Two\n");
  EXPECT_EQ("Title\nA c:\\a One\nB c:\\b Two\n", phase.title.text);
  EXPECT_EQ(0, count());
}

TEST_F(LoadAreaTable, TwentySixRowsFitAndATwentySeventhFails) {
  std::string full = "Title\r\n";
  for (char c = 'A'; c <= 'Z'; ++c) full += std::string(1, c) + " C:\\" + c + "\r\n";
  load(full);
  EXPECT_EQ(26, count());
  EXPECT_EQ('Z', row(26).letter);

  // An empty line counts as a row too.
  for (const std::string extra : {"\r\n", "Q C:\\Q\r\n", " "}) {
    PhaseRun fresh;
    fresh.disk.writeFile("SORT.DTA", full + extra);
    EXPECT_EQ(kSubscriptOutOfRange, errorOf([&] { loadAreas(fresh); })) << testing::PrintToString(extra);
    EXPECT_EQ(26, fresh.areas.areaCount);
  }
}

TEST_F(LoadAreaTable, MissingIsFileNotFoundAndEmptyIsInputPastEnd) {
  EXPECT_EQ(kFileNotFound, errorOf([&] { loadAreas(phase); }));
  EXPECT_FALSE(phase.disk.exists("SORT.DTA"));
  for (const char* content : {"", "\x1A" "Title\r\n"}) {
    PhaseRun fresh;
    fresh.disk.writeFile("SORT.DTA", content);
    EXPECT_EQ(kInputPastEnd, errorOf([&] { loadAreas(fresh); })) << testing::PrintToString(content);
  }
}

// SORT.DTA of any bytes either loads or ends with one of its own errors.
TEST(LoadAreaTableAnyBytes, LoadsOrFailsCleanly) {
  std::mt19937 random(26);
  const char common[] = {'\r', '\n', ' ', '\t', '\0', 'a', 'Z', '\x1A'};
  for (int round = 0; round < 200; ++round) {
    std::string content(random() % 400, '\0');
    for (char& c : content) c = random() % 2 ? common[random() % sizeof common] : static_cast<char>(random());
    PhaseRun phase;
    phase.disk.writeFile("SORT.DTA", content);
    int error = errorOf([&] { loadAreas(phase); });
    EXPECT_TRUE(error == 0 || error == kInputPastEnd || error == kSubscriptOutOfRange) << error;
    EXPECT_LE(phase.areas.areaCount, kAreaCapacity);
    EXPECT_EQ(content, phase.disk.content("SORT.DTA"));
  }
}

}  // namespace
}  // namespace velmorix
