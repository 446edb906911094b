#include "host/names.h"

#include <gtest/gtest.h>

#include "host/files.h"
#include "support/memory_disk.h"
#include "base/failure.h"

namespace velmorix {
namespace {

// Gives 0 when the name resolves; only a Failure is caught, so any other exception still fails the
// test.
int errorOf(Disk& disk, const Drives& drives, const std::string& name) {
  try {
    resolveDosName(disk, drives, name);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

class NamesTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so entries one test adds to the disk reach
  // no other.
  void SetUp() override {
    disk.writeFile("FILEINFO.DAT", "");
    disk.writeFile("sort.dta", "");
    disk.makeDirectory("out");
    disk.makeDirectory("Out2/Deep");
    disk.writeFile("/srv/bbs/uploads/chess.zip", "x");
    drives.directory['D' - 'A'] = "/srv/bbs";
  }
  MemoryDisk disk;
  Drives drives;
};

// A last component that matches nothing is upper-cased while its directories keep their host
// spelling: out2/deep/x gives Out2/Deep/X. The .. component is joined as it stands, without a
// listing.
TEST_F(NamesTest, ResolvesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"fileinfo.dat", "FILEINFO.DAT"},
      {"SORT.DTA", "sort.dta"},
      {"OUT\\LIST.TXT", "out/LIST.TXT"},
      {"out2/deep/x", "Out2/Deep/X"},
      {"NEW.TXT", "NEW.TXT"},
      {"D:\\UPLOADS", "/srv/bbs/uploads"},
      {"d:uploads\\CHESS.ZIP", "/srv/bbs/uploads/chess.zip"},
      {"D:", "/srv/bbs"},
      {"\\SRV\\BBS", "/srv/bbs"},
      {"..\\FILEINFO.DAT", "../FILEINFO.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, resolveDosName(disk, drives, c.name)) << c.name;
}

// ReadMe exists exactly as asked, yet README wins, because only an upper-case spelling is accepted
// without listing the directory. For notes.txt the listing picks Notes.txt, since N (78) sorts
// before n (110).
TEST_F(NamesTest, UpperCaseSpellingWinsElseFirstInByteOrder) {
  disk.writeFile("ReadMe", "");
  disk.writeFile("README", "");
  disk.writeFile("readme", "");
  disk.writeFile("notes.txt", "");
  disk.writeFile("Notes.txt", "");
  disk.writeFile("FILEINFO.DAT", "");
  disk.writeFile("fileinfo.dat", "");
  disk.makeDirectory("Sub");
  disk.makeDirectory("SUB");
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"readme", "README"},
      {"ReadMe", "README"},
      {"README", "README"},
      {"notes.txt", "Notes.txt"},   // no upper-case spelling: first in byte order
      {"fileinfo.dat", "FILEINFO.DAT"},
      {"sub\\x.txt", "SUB/X.TXT"},  // a new file gets the upper-case spelling
      {"new.txt", "NEW.TXT"},
      {"FileA.bbs", "FILEA.BBS"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, resolveDosName(disk, drives, c.name)) << c.name;
}

// Only an exact status check can find a name here: lower.txt exists as spelled and is kept, while
// new.txt is missing and so gets the upper-case spelling of a new file.
TEST_F(NamesTest, UnlistableDirectoryKeepsTheNameAsGiven) {
  disk.writeFile("/locked/lower.txt", "");
  disk.setUnreadable("/locked");
  EXPECT_EQ("/locked/lower.txt", resolveDosName(disk, drives, "\\LOCKED\\lower.txt"));
  EXPECT_EQ("/locked/NEW.TXT", resolveDosName(disk, drives, "\\LOCKED\\new.txt"));
}

// Errors 52 and 64 come from checkDosName before the disk is asked; 76 means the form was valid
// but the drive or a directory on the way was not found. The literal holding \x01 is split because
// B is a hex digit and would join the escape.
TEST_F(NamesTest, BadNamesAndMissingPaths) {
  struct Case {
    std::string name;
    int error;
  } cases[] = {
      {"", 52},
      {":LIST.TXT", 64},
      {"LI*T.TXT", 64},
      {"WHAT?", 64},
      {"A+B", 64},
      {"A,B", 64},
      {"A;B", 64},
      {"A<B", 64},
      {"A=B", 64},
      {"A>B", 64},
      {"A[B", 64},
      {"A]B", 64},
      {"A|B", 64},
      {"A\"B", 64},
      {"A\x01" "B", 64},
      {"A\x7f", 64},
      {"A\xe9", 64},
      {"MY.FILE.TXT", 64},
      {"OUT\\\\X.TXT", 64},
      {"OUT\\", 64},
      {"X:LIST.TXT", 76},
      {"NOWHERE\\LIST.TXT", 76},
      {"FILEINFO.DAT\\X", 76},
      {"D:\\MISSING\\X", 76},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, errorOf(disk, drives, c.name)) << c.name;
}

// One trailing separator is dropped before the name is checked, so a doubled one leaves an empty
// component and yields nothing. LOCKED itself is found through its parent's listing.
TEST_F(NamesTest, DirectoriesFoundWithoutFailing) {
  disk.makeDirectory("/srv/bbs/locked");
  disk.setUnreadable("/srv/bbs/locked");
  struct Case {
    const char* name;
    std::optional<std::string> path;
  } cases[] = {
      {"", "."},
      {"\\", "/"},
      {"OUT", "out"},
      {"out2\\deep\\", "Out2/Deep"},
      {"D:", "/srv/bbs"},
      {"D:\\", "/srv/bbs"},
      {"D:\\UPLOADS\\", "/srv/bbs/uploads"},
      {"d:uploads/", "/srv/bbs/uploads"},
      {"D:\\LOCKED", "/srv/bbs/locked"},
      {"D:\\UPLOADS\\\\", std::nullopt},
      {"D:\\UPLOADS\\CHESS.ZIP", std::nullopt},
      {"D:\\MISSING", std::nullopt},
      {"D:\\LOCKED\\X", std::nullopt},
      {"E:\\", std::nullopt},
      {"OUT*", std::nullopt},
      {"A.B.C", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, findDosDirectory(disk, drives, c.name)) << c.name;
}

// A directory on the way that refuses to be searched, or to be listed where
// only its listing would find a name spelled in another case, leaves it
// unknown whether the path names a directory: that is told apart from a
// path that leads to nothing, with or without a memory of directories.
TEST_F(NamesTest, WayThatCannotBeLookedAtIsToldFromNoDirectory) {
  disk.makeDirectory("/srv/bbs/shut/UTILS");
  disk.setUnsearchable("/srv/bbs/shut");  // listed, not searched
  disk.makeDirectory("/srv/bbs/zero/SUB");
  disk.setUnsearchable("/srv/bbs/zero");  // neither
  disk.setUnreadable("/srv/bbs/zero");
  disk.makeDirectory("/closed/uploads");
  disk.makeDirectory("/closed/OPEN");
  disk.setUnreadable("/closed");  // searched, not listed
  disk.makeDirectory("/fenced/inner");
  disk.setUnsearchable("/fenced");
  drives.directory['F' - 'A'] = "/closed";
  drives.directory['G' - 'A'] = "/fenced/inner";
  struct Case {
    const char* name;
    std::optional<std::string> path;
    int number;
    std::string cause;
  } cases[] = {
      {"D:\\SHUT\\UTILS", std::nullopt, 70, "a directory on the way to /srv/bbs/shut/UTILS cannot be searched"},
      {"D:\\SHUT\\UTILS\\DEEP", std::nullopt, 70, "a directory on the way to /srv/bbs/shut/UTILS cannot be searched"},
      {"D:\\SHUT\\GONE", std::nullopt, 0, ""},
      {"D:\\ZERO\\SUB", std::nullopt, 70, "a directory on the way to /srv/bbs/zero/SUB cannot be searched"},
      {"F:\\UPLOADS", std::nullopt, 70, "/closed cannot be listed and holds no UPLOADS in upper case"},
      {"F:\\GONE", std::nullopt, 70, "/closed cannot be listed and holds no GONE in upper case"},
      {"F:\\OPEN", "/closed/OPEN", 0, ""},
      {"F:\\", "/closed", 0, ""},
      {"G:\\", std::nullopt, 70, "a directory on the way to /fenced/inner cannot be searched"},
      {"G:\\X", std::nullopt, 70, "a directory on the way to /fenced/inner cannot be searched"},
      {"D:\\MISSING\\X", std::nullopt, 0, ""},
      {"D:\\UPLOADS", "/srv/bbs/uploads", 0, ""},
  };
  auto expect = [&](const Case& c, bool remembering) {
    SCOPED_TRACE(std::string(c.name) + (remembering ? " with a memory" : ""));
    DirectoryMemory memory;
    PathRefusal refusal;
    EXPECT_EQ(c.path, findDosDirectory(disk, drives, c.name, remembering ? &memory : nullptr, &refusal));
    EXPECT_EQ(c.number, refusal.number);
    EXPECT_EQ(c.cause, refusal.cause);
  };
  for (const Case& c : cases) expect(c, false);
  // With a memory, what a name is comes from its parent's listing where
  // that says it: a directory listed in one that cannot be searched is
  // found, and listing it is what then fails; below it, the refusal is met
  // a step further on.
  for (size_t i = 2; i < std::size(cases); ++i) expect(cases[i], true);
  expect({"D:\\SHUT\\UTILS", "/srv/bbs/shut/UTILS", 0, ""}, true);
  expect({"D:\\SHUT\\UTILS\\DEEP", std::nullopt, 70,
          "a directory on the way to /srv/bbs/shut/UTILS/DEEP cannot be searched"},
         true);
  EXPECT_EQ(70, disk.directoryError("/srv/bbs/shut/UTILS"));
  // A drive that cannot be looked at is not known to be missing.
  EXPECT_EQ("", driveProblem(disk, drives, "G:\\X"));
}

// Unlike an unmapped letter, this drive passes the mapping check and fails when the status of its
// directory is taken.
TEST_F(NamesTest, DriveMapToAMissingDirectoryIsPathNotFound) {
  drives.directory['E' - 'A'] = "/nowhere";
  EXPECT_EQ(76, errorOf(disk, drives, "E:\\LIST.TXT"));
}

// A run resolves its names through what it has learnt of each directory;
// after each of its own creations and erasures every name must resolve as
// a fresh look at the disk resolves it, the upper-case spelling first, else
// the first in byte order.
// A DOS listing shows each DOS file name once, in byte order of the
// upper-cased names, by the first of its host names in byte order; names
// DOS cannot reach are not shown, and a shorter name sorts before a longer
// one it begins.
TEST(DosDeviceNameTest, DeviceNamesInAnyCaseWithAnyExtension) {
  for (const char* name : {"CON", "con.txt", "Aux.Bbs", "NUL.", "PRN.DAT", "COM1", "com9.lst", "LPT1.TXT",
                           "D:\\FILES\\AUX.TXT", "SUB/nul", "C:LPT9"})
    EXPECT_TRUE(isDosDeviceName(name)) << name;
  for (const char* name : {"CONS", "XCON", "AUXX.TXT", "COM0", "COM10", "LPT", "CON\\FILE.TXT", "NULL.DAT", ""})
    EXPECT_FALSE(isDosDeviceName(name)) << name;
}

TEST(DosEntriesTest, EachDosNameOnceByItsFirstHostName) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> shown;
  } cases[] = {
      {{}, {}},
      {{"b.txt", "A.TXT", "a.txt"}, {"A.TXT", "b.txt"}},
      {{"readme", "ReadMe", "README"}, {"README"}},
      {{"ab.c", "a.c", "ab", "a"}, {"a", "a.c", "ab", "ab.c"}},
      {{"longer-name.txt", "has space", "x+y.txt", ".hidden", "abcdefgh.ijk", "ABCDEFGHI"}, {"abcdefgh.ijk"}},
      {{"zz.zzz", "yyyyyyyy.yyy", "ZZ.zzz", "YYYYYYYY.YYy"}, {"YYYYYYYY.YYy", "ZZ.zzz"}},
  };
  for (const auto& c : cases) {
    std::vector<DirectoryEntry> entries;
    for (const std::string& name : c.names) entries.push_back({name, DirectoryEntry::kFile, 0});
    std::vector<std::string> shown;
    for (const DosEntry& entry : dosEntries(entries)) shown.push_back(entry.entry->name);
    EXPECT_EQ(c.shown, shown) << ::testing::PrintToString(c.names);
  }
}

// A run resolves its names through what it has learnt of each directory;
// after each of its own creations and erasures every name must resolve as
// a fresh look at the disk resolves it, the upper-case spelling first, else
// the first in byte order.
TEST(DirectoryMemoryTest, NamesResolveAsOnTheDiskAfterTheRunsOwnChanges) {
  MemoryDisk disk;
  disk.writeFile("Notes.txt", "");
  disk.writeFile("notes.txt", "");
  disk.writeFile("readme.txt", "");
  disk.writeFile("sub/temp2.$$$", "");
  disk.makeDirectory("sub/deep");
  Drives drives;
  // D:TEMP2.$$$ and SUB\TEMP2.$$$ both look in "sub", while the name through deep\.. looks in
  // "sub/deep/..", so one directory is reached under two keys.
  drives.directory['D' - 'A'] = "sub";
  Files files(disk, drives);
  const char* names[] = {"NOTES.TXT", "notes.txt", "README.TXT", "Readme.txt", "SUB\\TEMP2.$$$",
                         "sub\\deep\\..\\temp2.$$$", "D:TEMP2.$$$", "D:\\DEEP\\X.TXT", "NEW.TXT"};
  auto expectAsOnDisk = [&](const std::string& after) {
    for (const char* name : names)
      EXPECT_EQ(resolveDosName(disk, drives, name), files.resolve(name)) << name << " after " << after;
  };
  // Resolving every name before the first change lets listings be learnt that the later steps
  // could make stale.
  expectAsOnDisk("nothing");
  // Order matters: erasing NOTES.TXT takes Notes.txt, the first in byte order, and leaves
  // notes.txt for the next step to find.
  struct Step {
    const char* name;
    bool erase;  // else created
  } steps[] = {
      {"NOTES.TXT", true},       {"notes.txt", true},   {"readme.TXT", true},
      {"README.TXT", false},     {"SUB\\TEMP2.$$$", true}, {"sub\\deep\\..\\TEMP2.$$$", false},
      {"D:TEMP2.$$$", true},     {"D:\\DEEP\\X.TXT", false}, {"NEW.TXT", false},
  };
  for (const Step& step : steps) {
    if (step.erase) {
      files.erase(step.name);
    } else {
      files.open(step.name, OpenMode::kCreate);
    }
    expectAsOnDisk(std::string(step.erase ? "erasing " : "creating ") + step.name);
  }
  // The scratch file replaces whatever has its name.
  files.open("sub\\temp2.$$$", OpenMode::kScratch);
  expectAsOnDisk("the scratch file");
}

}  // namespace
}  // namespace velmorix
