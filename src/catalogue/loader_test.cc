/*
 * Checks the load of FILEINFO.DAT from single name fields up to files of random bytes. The name
 * cases call the cleaning functions directly on a hand-built record, while the load cases write a
 * file to the simulated disk of a PhaseRun, run loadCatalogue on it and read back the catalogue,
 * the notes, the screen rows and the open file. Every load needs a PhaseRun of its own, because
 * these results all stay in it. Expected counts follow from the file's length alone, as its
 * content can't make a record invalid.
 */
#include "catalogue/loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "catalogue/record.h"
#include "catalogue/sort.h"
#include "support/fixture.h"
#include "support/phase_run.h"

namespace velmorix {
namespace {

std::string nameOf(const FileName& name) { return std::string(name.data(), name.size()); }

// The text may have at most 13 characters: with more, the unsigned subtraction wraps to a huge
// length and the string constructor throws.
std::string padded(const std::string& text) { return text + std::string(13 - text.size(), ' '); }

// Each case: the field, the name, whether the field is counted and the
// bytes other than NUL and blank that the name lost.
TEST(CleanFileName, BothFormsCutAndPadded) {
  struct Case {
    // A hex escape takes in every hex digit after it, so the literals below end at the escape and
    // start again: "\x0CF" would be one character.
    std::string field;  // 13 bytes
    std::string name;
    bool counted;
    // MY.FILE.NAME keeps three characters after its first dot, giving MY.FIL, and loses the six
    // bytes E.NAME; the NUL behind them isn't counted.
    int dropped;
  } cases[] = {
      {"\x0C" "FILENAME.EXT", padded("FILENAME.EXT"), true, 0},
      {std::string("\x05" "A.ZIP\0\0\0\0\0\0\0", 13), padded("A.ZIP"), true, 0},
      {"\x05" "A.ZIPXYZ1234", padded("A.ZIP"), true, 7},
      {"\x03" "ABCDEFGHIJKL", padded("ABCDEFGHIJKL"), true, 0},  // no NUL, no dot: the stale bytes stay
      {std::string("README.TXT\0\0\0", 13), padded("README.TXT"), false, 0},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM", false, 0},
      {std::string("MY.FILE.NAME\0", 13), padded("MY.FIL"), false, 6},
      {std::string(13, '\0'), padded(""), true, 0},
      // Blanks from the NUL cut may stand among the three after the dot.
      {std::string("\x04" "AB.C\0ZZZZZZZ", 13), padded("AB.C"), true, 7},
      {std::string("X.\0" "ABCDEFGHIJ", 13), padded("X."), false, 10},
      // Blanks behind the name lose nothing: the name is padded with them.
      {std::string("A.ZIP   X\0\0\0\0", 13), padded("A.ZIP"), false, 1},
      // 149 to 255 is a count even where it could be a character; 148 and
      // the blank are characters.
      {"\x95" "ABCDEFGHIJKL", padded("ABCDEFGHIJKL"), true, 0},
      {"\xFF" "ABCDEFGHIJKL", padded("ABCDEFGHIJKL"), true, 0},
      {"\x94" "ABCDEFGHIJKL", "\x94" "ABCDEFGHIJKL", false, 0},
      {" ABCDEFGHIJKL", " ABCDEFGHIJKL", false, 0},
      {"\x1F" "ABCDEFGHIJKL", padded("ABCDEFGHIJKL"), true, 0},
      {"\x20" "A.B", padded(" A.B"), false, 0},
  };
  // The record's bytes after the field are never part of its name, whatever
  // they are.
  for (const char after : {'\0', ' ', '.', 'Z'}) {
    for (const Case& c : cases) {
      std::string field = c.field;
      // Brings the four-byte case " A.B" up to the field's width with NULs; the other cases have
      // their 13 bytes already.
      field.resize(13, '\0');
      FileInfoRecord record;
      // Also gives the otherwise uninitialized record defined bytes, and sets the byte before the
      // field as well as those after it.
      record.bytes.fill(after);
      std::memcpy(record.bytes.data() + kFileNameOffset, field.data(), field.size());
      CleanedName cleaned = cleanNameField(record);
      EXPECT_EQ(c.name, nameOf(cleaned.name)) << testing::PrintToString(c.field);
      EXPECT_EQ(c.counted, cleaned.counted) << testing::PrintToString(c.field);
      EXPECT_EQ(c.dropped, cleaned.droppedBytes) << testing::PrintToString(c.field);
      // Both entry points must agree on the name, though only cleanNameField reports the form and
      // the loss.
      EXPECT_EQ(c.name, nameOf(cleanFileName(record)));
    }
  }
}

class LoadCatalogue : public testing::Test {
 protected:
  void load(const std::string& content) {
    phase.disk.writeFile("FILEINFO.DAT", content);
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
  }
  // The explicit length takes in the trailing blanks and needs no NUL after the name.
  std::string name(int row) const { return std::string(catalogue().name(row), 13); }
  const Catalogue& catalogue() const { return phase.catalogue; }
  // The counter from row 16, column 25 on, trailing blanks dropped.
  std::string counter() const {
    std::string text = phase.row(16).substr(24);
    // On a blank row find_last_not_of gives npos, which plus 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  PhaseRun phase;
};

TEST_F(LoadCatalogue, CountsRecordsOfAnyFileLength) {
  const int k = 3;
  // One record more than k, so that the longest case, 163 + 486 + 161 = 810 bytes, can still be
  // cut from it.
  std::string whole = numberedFileInfo(k + 1);
  struct Case {
    size_t length;
    int count;
  } cases[] = {
      {0, 0},   {163, 0}, {164, 1},  {163 + 162 * k, k}, {163 + 162 * k + 1, k + 1}, {163 + 162 * k + 161, k + 1},
  };
  for (const Case& c : cases) {
    PhaseRun fresh;
    fresh.disk.writeFile("FILEINFO.DAT", whole.substr(0, c.length));
    loadCatalogue(fresh.services, fresh.catalogueFile, fresh.catalogue, fresh.records, fresh.catalogueNotes);
    EXPECT_EQ(c.count, fresh.catalogue.catalogueCount) << c.length;
    // A last record the file ends inside is noted with the bytes it has.
    int partial = c.length > 163 ? static_cast<int>((c.length - 163) % 162) : 0;
    // With k = 3, 649 bytes hold exactly three records and leave 0, while 650 bytes leave 1 and
    // count a fourth record.
    EXPECT_EQ(partial, fresh.catalogueNotes.partialRecordBytes) << c.length;
    // Expected for an empty file too: the heading doesn't depend on there being records, whereas
    // the counter row stays blank without them.
    EXPECT_EQ(std::string(19, ' ') + "Reading Wildcat Fileinfo.dat file .....", fresh.row(12).substr(0, 58));
    std::string expected = c.count == 0 ? std::string(80, ' ')
                                        : std::string(24, ' ') + " " + std::to_string(c.count) + "  Records Read....";
    expected.resize(80, ' ');
    EXPECT_EQ(expected, fresh.row(16)) << c.length;
  }
}

TEST_F(LoadCatalogue, PartialLastRecordReadsAsNul) {
  FileInfoValues values;
  values.name = "LAST.ZIP";
  values.areaLetter = 'G';
  std::string record = fileInfoRecord(values);
  struct Case {
    // Counted from the record's offset 0, one byte before the name: 5 bytes reach LAST, and the
    // letter at offset 146 needs 147.
    size_t bytes;
    std::string name;
    unsigned char letter;
  } cases[] = {
      {1, padded(""), 0},  // only the byte before the name
      {5, padded("LAST"), 0},
      {146, padded("LAST.ZIP"), 0},
      {147, padded("LAST.ZIP"), 'G'},
  };
  for (const Case& c : cases) {
    PhaseRun fresh;
    // Record 1 is the same record in full, so bytes left over from it would show up in record 2 as
    // LAST.ZIP or G where NULs are expected.
    fresh.disk.writeFile("FILEINFO.DAT", fileInfoFile({record, record.substr(0, c.bytes)}));
    loadCatalogue(fresh.services, fresh.catalogueFile, fresh.catalogue, fresh.records, fresh.catalogueNotes);
    ASSERT_EQ(2, fresh.catalogue.catalogueCount) << c.bytes;
    EXPECT_EQ(c.name, std::string(fresh.catalogue.name(2), 13)) << c.bytes;
    EXPECT_EQ(c.letter, fresh.catalogue.areaLetter(2)) << c.bytes;
    EXPECT_EQ(2, fresh.catalogue.recordNumber(2));
    EXPECT_EQ(static_cast<int>(c.bytes), fresh.catalogueNotes.partialRecordBytes);
  }
}

TEST_F(LoadCatalogue, EntryIHoldsRecordIWithItsLetterUnchanged) {
  std::vector<std::string> records;
  const char letters[] = {'a', 'Z', ' ', '\0', '\xFF'};
  for (char letter : letters) {
    FileInfoValues values;
    values.name = std::string("F") + std::to_string(records.size() + 1) + ".TXT";
    // F1, F3 and F5 are stored in the counted form and F2 and F4 in the plain one, so both forms
    // meet in one file.
    values.counted = records.size() % 2 == 0;
    values.areaLetter = letter;
    records.push_back(fileInfoRecord(values));
  }
  load(fileInfoFile(records));
  ASSERT_EQ(5, catalogue().catalogueCount);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(padded("F" + std::to_string(i) + ".TXT"), name(i));
    // Without the cast, \xFF would be -1 where char is signed and would not equal the 255 that the
    // catalogue returns.
    EXPECT_EQ(static_cast<unsigned char>(letters[i - 1]), catalogue().areaLetter(i));
    EXPECT_EQ(i, catalogue().recordNumber(i));
  }
  EXPECT_EQ("5  Records Read....", counter().substr(1));
}

TEST_F(LoadCatalogue, MissingFileIsCreatedEmptyAndKeptOpen) {
  loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
  EXPECT_EQ(0, catalogue().catalogueCount);
  EXPECT_EQ((std::vector<std::string>{"FILEINFO.DAT"}), phase.disk.names(".").value());
  EXPECT_EQ("", phase.disk.content("FILEINFO.DAT"));
  EXPECT_NE(nullptr, phase.catalogueFile);
}

TEST_F(LoadCatalogue, OpenedFileCanNeverBeWritten) {
  load(numberedFileInfo(2));
  // Taken after the load, so the comparison at the end covers just the refused opens.
  std::string before = phase.disk.content("FILEINFO.DAT");
  for (const char* name : {"FILEINFO.DAT", "fileinfo.dat", "FileInfo.Dat", ".\\FILEINFO.DAT"}) {
    EXPECT_EQ(kFileAlreadyOpen, errorOf([&] { phase.files.open(name, OpenMode::kCreate); })) << name;
    EXPECT_EQ(kFileAlreadyOpen, errorOf([&] { phase.files.open(name, OpenMode::kAppend); })) << name;
  }
  EXPECT_EQ(before, phase.disk.content("FILEINFO.DAT"));
}

TEST_F(LoadCatalogue, ReadOnlyFileLoads) {
  phase.disk.writeFile("FILEINFO.DAT", numberedFileInfo(2));
  phase.disk.setReadOnly("FILEINFO.DAT");
  loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
  EXPECT_EQ(2, catalogue().catalogueCount);
}

TEST_F(LoadCatalogue, FourThousandRecordsFillTheCatalogue) {
  load(numberedFileInfo(4000));
  EXPECT_EQ(4000, catalogue().catalogueCount);
  EXPECT_EQ(padded("FILE4000.ZIP"), name(4000));
  EXPECT_EQ(" 4000  Records Read....", counter());
}

TEST_F(LoadCatalogue, RecordFourThousandAndOneFailsBeforeItIsStored) {
  // Written outside errorOf, so that the error caught can come only from the load.
  phase.disk.writeFile("FILEINFO.DAT", numberedFileInfo(4001));
  EXPECT_EQ(kSubscriptOutOfRange, errorOf([&] { loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes); }));
  // The count stays 0 although 4000 records were read, so a failed load doesn't pass for a shorter
  // catalogue.
  EXPECT_EQ(0, catalogue().catalogueCount);
  EXPECT_EQ(" 4000  Records Read....", counter());
}

// Any bytes at all are a catalogue: every length gives (L - 2) / 162
// records, and every record loads and sorts.
TEST(LoadAnyBytes, EveryLengthAndPatternLoads) {
  // The fixed seed gives the same files on every run, so a failing length can be reproduced.
  std::mt19937 random(4001);
  for (int round = 0; round < 60; ++round) {
    // Lengths run from 0 to 2106, which is at most (2106 - 2) / 162 = 12 records.
    std::string content(random() % (163 + 162 * 12), '\0');
    for (char& c : content) c = static_cast<char>(random());
    PhaseRun phase;
    phase.disk.writeFile("FILEINFO.DAT", content);
    loadCatalogue(phase.services, phase.catalogueFile, phase.catalogue, phase.records, phase.catalogueNotes);
    // The guard keeps lengths 0 and 1 from wrapping in the unsigned subtraction; from 2 to 163 the
    // quotient would be 0 anyway.
    int expected = content.size() >= 164 ? static_cast<int>((content.size() - 2) / 162) : 0;
    ASSERT_EQ(expected, phase.catalogue.catalogueCount) << content.size();
    sortByName(phase.catalogue, expected);
    for (int row = 1; row <= expected; ++row) {
      int32_t n = phase.catalogue.recordNumber(row);
      // Must hold before n is used to fetch a record, hence an assertion that ends the test.
      ASSERT_TRUE(n >= 1 && n <= expected);
      // After the sort a row no longer matches its record's position, so the number column leads
      // back to the record, whose letter and name must have moved with it.
      const FileInfoRecord& record = phase.records.record(n);
      EXPECT_EQ(record.areaLetter(), phase.catalogue.areaLetter(row));
      EXPECT_EQ(nameOf(cleanFileName(record)), std::string(phase.catalogue.name(row), 13));
    }
  }
}

}  // namespace
}  // namespace velmorix
