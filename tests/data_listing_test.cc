// The catalogue as data, read back by a second parser: Python's json module
// (tests/support/json_values.py) prints every value with its path, and the
// values are compared with the catalogue's. Skipped, saying why, without
// python3.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

const std::map<std::string, std::string> kJune2nd1990 = {{"SOURCE_DATE_EPOCH", "644328000"}};
const std::string kJsonValues = VELMORIX_SOURCE_DIR "/tests/support/json_values.py";
const std::string kSchemaCheck = VELMORIX_SOURCE_DIR "/tests/support/schema_check.py";
const std::string kSchema = VELMORIX_SOURCE_DIR "/doc/allfiles.schema.json";

FileInfoValues file(char letter, const std::string& name, const std::string& date, double size) {
  FileInfoValues values = fileIn(letter, name);
  values.date = date;
  values.size = size;
  return values;
}

// A final newline adds no empty entry, but empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b". A last line without a newline is kept too.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The lines json_values.py prints for one file.
std::vector<std::string> fileLines(int index, int record, const std::string& name, const std::string& area,
                                   bool listed, const std::string& size, const std::string& storedSize,
                                   const std::string& uploadDate,
                                   const std::string& isoDate, int downloads, const std::string& uploader,
                                   const std::string& line1, const std::string& line2) {
  std::string at = "files[" + std::to_string(index) + "].";
  return {at + "record " + std::to_string(record),
          at + "name \"" + name + "\"",
          at + "area \"" + area + "\"",
          at + "listed " + (listed ? "true" : "false"),
          at + "size " + size,
          at + "storedSize " + storedSize,
          at + "uploadDate \"" + uploadDate + "\"",
          at + "isoDate " + isoDate,
          at + "downloads " + std::to_string(downloads),
          at + "uploader \"" + uploader + "\"",
          at + "description[0] \"" + line1 + "\"",
          at + "description[1] \"" + line2 + "\""};
}

// Every record, listed or not, in name order with its number in the file;
// dates read with the 80/00 pivot; texts decoded and without their
// trailing blanks; sizes rounded as listed and exactly as stored, a
// negative one listed as its magnitude.
TEST(DataListing, PythonReadsTheCatalogueValues) {
  SKIP_ON_WINDOWS("python3, a program of the Linux host");
  std::vector<FileInfoValues> files = {
      file('B', "ZETA.ZIP", "05-30-90", 45678),
      file('Q', "NOWHERE.ZIP", "01-02-03", 2.5),
      file('a', "LOWER.ZIP", "02-29-00", 0),
      file(' ', "BLANK.ZIP", "02-29-01", -1048576),
      file('A', "BOXES.ZIP", "13-01-90", 123456),
      file('A', "EMPTY.ZIP", std::string(8, '\0'), 7),
  };
  files[0].description1 = "Quotes \"and\" \\ backslash  ";
  files[0].description2 = "second line";
  files[0].uploader = "O'NEIL & SONS";
  files[0].downloads = -3;
  files[4].description1 = "\xC4\xB3\xDA caf\x82";
  files[4].uploader = "\x01 SMILEY";
  files[4].downloads = 1204;

  std::string board = makeScratchDirectory();
  writeFile(board + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(board + "/SORT.DTA", "Data \"Board\" Title  \r\nA C:\\BBS\\A First area\r\nB D:\\B\r\n1 C:\\ONE Numbered\r\n");
  ProcessResult run = runVelmorix(board, {"NO", "JS"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;

  ProcessResult parsed;
  try {
    parsed = runCommand(board, {VELMORIX_PYTHON, kJsonValues, board + "/ALLFILES.JSON"});
  } catch (const std::exception&) {
    GTEST_SKIP() << "python3 is not installed (Debian: python3)";
  }
  ASSERT_EQ(0, parsed.status) << parsed.err;

  std::vector<std::string> expected = {
      "format 1",
      "title \"Data \"Board\" Title\"",
      "generated \"1990-06-02\"",
      "areas[0].letter \"A\"",
      "areas[0].directory \"C:\\BBS\\A\"",
      "areas[0].description \"FIRST AREA\"",
      "areas[1].letter \"B\"",
      "areas[1].directory \"D:\\B\"",
      "areas[1].description \"\"",
      "areas[2].letter \"1\"",
      "areas[2].directory \"C:\\ONE\"",
      "areas[2].description \"NUMBERED\"",
  };
  const std::vector<std::vector<std::string>> fileValues = {
      fileLines(0, 4, "BLANK.ZIP", " ", false, "1048576", "-1048576", "02-29-01", "null", 0, "", "", ""),
      fileLines(1, 5, "BOXES.ZIP", "A", true, "123456", "123456", "13-01-90", "null", 1204, "☺ SMILEY", "─│┌ café", ""),
      fileLines(2, 6, "EMPTY.ZIP", "A", true, "7", "7", "", "null", 0, "", "", ""),
      fileLines(3, 3, "LOWER.ZIP", "a", false, "0", "0", "02-29-00", "\"2000-02-29\"", 0, "", "", ""),
      fileLines(4, 2, "NOWHERE.ZIP", "Q", false, "3", "2.5", "01-02-03", "\"2003-01-02\"", 0, "", "", ""),
      fileLines(5, 1, "ZETA.ZIP", "B", true, "45678", "45678", "05-30-90", "\"1990-05-30\"", -3, "O'NEIL & SONS",
                "Quotes \"and\" \\ backslash", "second line"),
  };
  for (const auto& lines : fileValues) expected.insert(expected.end(), lines.begin(), lines.end());
  std::vector<std::string> values = linesOf(parsed.out);
  for (size_t i = 0; i < std::max(expected.size(), values.size()); ++i)
    EXPECT_EQ(i < expected.size() ? expected[i] : "", i < values.size() ? values[i] : "") << "line " << i + 1;
}

// The data of a board, written with NO JS, as a file of its own.
std::string dataOf(const std::string& board, const std::string& name) {
  ProcessResult run = runVelmorix(board, {"NO", "JS"}, kJune2nd1990);
  EXPECT_EQ(0, run.status) << run.err;
  std::string kept = board + "/" + name + ".json";
  writeFile(kept, readFile(board + "/ALLFILES.JSON"));
  return kept;
}

// A board of every byte where the record has text, with sizes at the ends
// of what six bytes hold and the stored exponent 0 under other bytes; and
// records of random bytes, whose every field is what chance made it.
std::string hostileFileInfo() {
  std::vector<std::string> records;
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  for (size_t at = 0, letter = 0; at < everyByte.size(); at += 40, ++letter) {
    FileInfoValues values = fileIn(static_cast<char>('A' + letter), everyByte.substr(at, 13));
    values.description1 = everyByte.substr(at, 40);
    values.description2 = "]]> <script>\x01\x1f\x7f";
    values.uploader = everyByte.substr(at + 10, 30);
    values.date = everyByte.substr(at, 8);
    values.downloads = static_cast<int16_t>(letter % 2 == 0 ? -32768 : 32767);
    records.push_back(fileInfoRecord(values));
  }
  const std::string sizes[] = {
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6),  // the largest, below 0
      std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6),  // the largest
      std::string("\x01\x00\x00\x00\x00\x00", 6),  // the smallest
      std::string("\x00\x12\x34\x56\x78\x9A", 6),  // zero, its other bytes set
      std::string("\x80\x00\x00\x00\x00\x80", 6),  // -0.5
  };
  for (const std::string& size : sizes) {
    std::string record = fileInfoRecord(fileIn('A', "SIZE.ZIP"));
    record.replace(149, 6, size);
    records.push_back(record);
  }
  std::mt19937 random(27);
  for (int i = 0; i < 40; ++i) {
    std::string record(162, '\0');
    for (char& byte : record) byte = static_cast<char>(random());
    records.push_back(record);
  }
  return fileInfoFile(records);
}

// The data of the sample board and of hostile boards meets the schema in
// doc/, which itself names, types and describes every key and admits no
// other.
TEST(DataListing, SampleAndHostileBoardsMeetTheSchema) {
  SKIP_ON_WINDOWS("python3, a program of the Linux host");
  std::string sample = makeSampleBoard();

  std::string hostile = makeScratchDirectory();
  writeFile(hostile + "/FILEINFO.DAT", hostileFileInfo());
  writeFile(hostile + "/SORT.DTA",
            "\x01\x1b[2J\" <Board>\x7f\r\nA C:\\A \x01\x1f\xff\r\nb\r\n\xDB D:\\X\\ </>\r\n \r\nZ\tE:\\Z\r\n");

  std::vector<std::string> command = {VELMORIX_PYTHON, kSchemaCheck, kSchema, dataOf(sample, "sample"),
                                      dataOf(hostile, "hostile")};
  ProcessResult checked;
  try {
    checked = runCommand(hostile, command);
  } catch (const std::exception&) {
    GTEST_SKIP() << "python3 is not installed (Debian: python3)";
  }
  if (checked.status == 77) GTEST_SKIP() << checked.err;
  EXPECT_EQ(0, checked.status) << checked.out << checked.err;
  EXPECT_EQ("", checked.out);
}

}  // namespace
}  // namespace velmorix
