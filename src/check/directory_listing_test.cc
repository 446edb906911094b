#include "check/directory_listing.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>
#include <vector>

#include "catalogue/name_table.h"
#include "support/memory_disk.h"
#include "base/failure.h"
#include "support/fixture.h"
#include "support/forwarding_disk.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

// Takes a name of at most kNameLength characters; with a longer one the subtraction would wrap
// round and the string constructor would throw. "README" gets 7 blanks to reach 13.
std::string padded(const std::string& name) { return name + std::string(kNameLength - name.size(), ' '); }

// Blanks inside the name stay. For a string of blanks only, find_last_not_of gives npos, and npos
// + 1 is 0, so the result is empty.
std::string trimmed(const std::string& name) { return name.substr(0, name.find_last_not_of(' ') + 1); }

// The result 0 means only that nothing was thrown: a line that gives a name and one that names no
// file look the same here. An exception other than Failure passes through and fails the test.
int failureOf(std::string_view line) {
  try {
    listingLineName(line);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(ListingLineNameTest, ColumnRules) {
  struct Case {
    std::string line;
    std::optional<std::string> name;
  };
  // Three cases show the limits of the extension. "A B" ends before column 10, so the extension is
  // empty, which is not three blanks, and the full stop is still added: "A.". In "File not found"
  // columns 10 to 12 hold "fou", giving "File.fou". In "ABCDEFGHIJKLM X" the blank is at index 13,
  // so the name already fills its 13 characters and neither stop nor extension is added.
  const std::vector<Case> cases = {
      // The lines of a DOS listing.
      {".            <DIR>     6-01-87  10:00a", std::nullopt},
      {"..           <DIR>     6-01-87  10:00a", std::nullopt},
      {"CHESS    ZIP     41210  5-12-87   9:15p", "CHESS.ZIP"},
      {"README            1024  5-02-87   3:40p", "README"},
      {"GAMES        <DIR>     6-01-87  10:05a", std::nullopt},
      {"SUB      DIR <DIR>", std::nullopt},
      {"LONGNAME TXT     12345", "LONGNAME.TXT"},
      {"A        B           1", "A.B"},
      {" Volume in drive D has no label", std::nullopt},
      {"        5 File(s)      45210 bytes", std::nullopt},
      // Any character but a full stop, a blank or a control character may begin a name.
      {"_INSTALL EXE      10", "_INSTALL.EXE"},
      {"~TMP     $$$       1", "~TMP.$$$"},
      {"{X}^     TXT", "{X}^.TXT"},
      {"readme   txt", "readme.txt"},
      {"\xE9T       TXT", "\xE9T.TXT"},
      {"\x7FX      TXT", std::nullopt},
      {"\x01X      TXT", std::nullopt},
      {".PROFILE", std::nullopt},
      // The DIR test needs all of columns 15 to 17, and comes before all else.
      {"X" + std::string(13, ' ') + "DI", "X"},
      {"X" + std::string(13, ' ') + "DIR", std::nullopt},
      {"ABCDEFGHIJKLMNDIR", std::nullopt},
      // Columns 10 to 12 are the extension as far as the line reaches.
      {"A B", "A."},
      {"README   X", "README.X"},
      {"File not found", "File.fou"},
      // The first blank in column 14 at the latest; the name cut to 13.
      {"ABCDEFGHIJKLM X", "ABCDEFGHIJKLM"},
      {"ABCDEFGHIJKLMN X", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> name = listingLineName(c.line);
    // Ends the test at the first line where only one side has a name, since the comparison below
    // reads both values.
    ASSERT_EQ(c.name.has_value(), name.has_value()) << c.line;
    if (name) {
      EXPECT_EQ(padded(*c.name), *name) << c.line;
    }
  }
}

TEST(ListingLineNameTest, EmptyLineOrNameWithoutBlankFailsWithError5) {
  // The empty line fails at its own check, the others at the search for a blank. The last is 17
  // characters long, so the DIR test looks at its columns 15 to 17, "OPQ", before that search.
  for (const char* line : {"", "NOBLANKS", "A.B", "ABCDEFGHIJKLMNOPQ"}) EXPECT_EQ(5, failureOf(line)) << line;
  // The leading full stop settles the line before a blank is looked for, so no blank is needed.
  EXPECT_EQ(0, failureOf(".NOBLANK"));
}

// The names the check reads back from a listing, trimmed.
std::vector<std::string> namesReadBack(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  // The head must be skipped: its first line is empty, and listingLineName would fail on it with
  // error 5. The summary needs no such care, as its leading blank makes it a line without a name.
  for (size_t i = kListingHeadLines; i < lines.size(); ++i)
    if (std::optional<std::string> name = listingLineName(lines[i])) names.push_back(trimmed(*name));
  return names;
}

// The disk outlives each call of list(), so from the second call on the listing replaces the one
// before it and the area is looked up and listed again.
struct ListingFixture {
  MemoryDisk disk;
  Drives drives;
  OutputTextFile channel;

  std::vector<std::string> list(const std::string& areaPath) {
    Files files(disk, drives);
    // The returned file is dropped at the end of this statement; the text is then read from the
    // disk by name, which shows that it was written out in full.
    writeDirectoryListing(files, areaPath, listAreaDirectory(files, areaPath), kListingName, channel);
    EXPECT_FALSE(channel.isOpen());
    return crlfLines(disk.content(files.resolve(kListingName)));
  }
};

// A file line is 12 characters, so README keeps six trailing blanks, while a directory line runs
// to 18. The count of 5 includes "." and "..".
TEST(DirectoryListingTest, LayoutOfHeadEntriesAndSummary) {
  ListingFixture fixture;
  fixture.drives.directory['D' - 'A'] = "bbs";
  fixture.disk.writeFile("bbs/uploads/chess.zip", std::string(41210, 'x'));
  fixture.disk.writeFile("bbs/uploads/README", std::string(1024, 'x'));
  fixture.disk.makeDirectory("bbs/uploads/Games");

  // Only the names are read back: no size, no date.
  //                          1
  //                 123456789012345678
  EXPECT_EQ((std::vector<std::string>{
                "",
                " Volume in drive D has no label",
                " Directory of  D:\\UPLOADS",
                "",
                ".            <DIR>",
                "..           <DIR>",
                "CHESS    ZIP",
                "GAMES        <DIR>",
                "README      ",
                "        5 File(s)",
            }),
            fixture.list("D:\\UPLOADS"));
}

// The order is that of the upper-cased names: "_" (95) comes after "Z" (90), though it would come
// before "z" (122). The three spellings of README share one key and give one line.
TEST(DirectoryListingTest, ShowsOnlyDosNamesUpperCasedOnceInOrder) {
  ListingFixture fixture;
  for (const char* name :
       {"chess.zip", "ReadMe", "README", "readme", "_install.exe", "~tmp.$$$", "a", "z.c", "12345678.abc",
        ".profile", "longfilename.txt", "archive.tar.gz", "page.html", "my file.txt", "a+b.txt", "x,y",
        "caf\xE9.txt", "del\x7F", "tab\tname", "README.", "a.b."})
    fixture.disk.writeFile(std::string("area/") + name, "data");
  fixture.disk.makeDirectory("area/games");
  fixture.disk.makeDirectory("area/sub.dir");
  fixture.disk.makeDirectory("area/Long Directory Name");
  // The area's own TEMP2.$$$ is a file of the area like any other.
  fixture.disk.writeFile("area/temp2.$$$", "");

  std::vector<std::string> lines = fixture.list("AREA");
  EXPECT_EQ((std::vector<std::string>{"12345678.ABC", "A", "CHESS.ZIP", "README", "TEMP2.$$$", "Z.C",
                                      "_INSTALL.EXE", "~TMP.$$$"}),
            namesReadBack(lines));
  std::vector<std::string> directories;
  // Subdirectory lines give no name to namesReadBack, so they are picked out here by their <DIR>
  // column.
  for (const std::string& line : lines)
    if (line.size() >= 18 && line.substr(13, 5) == "<DIR>") directories.push_back(line.substr(0, 12));
  EXPECT_EQ((std::vector<std::string>{".           ", "..          ", "GAMES       ", "SUB      DIR"}),
            directories);
  // 8 files, 2 subdirectories, "." and ".." make 12.
  EXPECT_EQ("       12 File(s)", lines.back());
}

TEST(DirectoryListingTest, EveryDosNameCharacterRoundTrips) {
  ListingFixture fixture;
  std::set<std::string> expected;
  for (int c = 33; c < 127; ++c) {
    if (std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) != std::string_view::npos) continue;
    std::string ch(1, static_cast<char>(c));
    // The middle name fills the 12 bytes, so both the 8-byte and the 4-byte part of the sort key
    // are upper-cased: for "a" it is "a1234567" and ".aba". The characters beside the letters, "`"
    // and "{", must come through unchanged.
    for (const std::string& name : {ch, ch + "1234567." + ch + "b" + ch, "x." + ch}) {
      fixture.disk.writeFile("area/" + name, "");
      // Upper-cased byte by byte, to check the word-wide arithmetic by another method. Names from
      // "a" and "A" become alike and fall together in the set.
      std::string upper = name;
      for (char& u : upper)
        if (u >= 'a' && u <= 'z') u = static_cast<char>(u - 32);
      expected.insert(upper);
    }
  }
  // In ascending byte order, each upper-cased spelling once.
  EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()), namesReadBack(fixture.list("AREA")));
}

TEST(DirectoryListingTest, PathsAsSortDtaGivesThem) {
  ListingFixture fixture;
  fixture.drives.directory['D' - 'A'] = "bbs";
  fixture.disk.writeFile("ROOT.TXT", "");
  fixture.disk.writeFile("bbs/BBS.CFG", "");
  fixture.disk.writeFile("bbs/Uploads/NEW.ZIP", "");
  fixture.disk.writeFile("bbs/locked/HIDDEN.ZIP", "");
  // The directory holds a file but cannot be read, so its case below expects no entries, not even
  // "." and "..".
  fixture.disk.setUnreadable("bbs/locked");

  struct Case {
    const char* path;
    std::vector<std::string> names;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> uploads = {"NEW.ZIP"};
  // The first case runs with no listing file on the disk. The second finds the one left by the
  // first in the very directory it lists, and must leave it out.
  const std::vector<Case> cases = {
      {"", {"ROOT.TXT"}},
      {".", {"ROOT.TXT"}},
      {"\\", {"ROOT.TXT"}},
      {"D:", {"BBS.CFG"}},
      {"D:\\", {"BBS.CFG"}},
      {"D:\\UPLOADS", uploads},
      {"D:\\UPLOADS\\", uploads},
      {"d:/uploads/", uploads},
      {"D:UPLOADS", uploads},
      {"\\BBS\\UPLOADS", uploads},
      {"BBS\\UPLOADS\\..\\UPLOADS", uploads},
      // Nothing there, or no name at all: the head and the summary only.
      {"D:\\MISSING", none},
      {"D:\\MISSING\\UPLOADS", none},
      {"E:\\UPLOADS", none},
      {"D:\\UPLOADS\\NEW.ZIP", none},
      {"D:\\LOCKED", none},
      {"D:\\UP*", none},
      {"D:\\UPLOADS\\\\", none},
      {"D:\\A.B.C", none},
      {"D:\\UPLOADS|X", none},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = fixture.list(c.path);
    EXPECT_EQ(c.names, namesReadBack(lines)) << c.path;
    if (c.names.empty()) {
      // Four head lines and the summary: without a listed directory "." and ".." are missing too.
      EXPECT_EQ(5u, lines.size()) << c.path;
      EXPECT_EQ("        0 File(s)", lines.back()) << c.path;
    }
  }
}

// The three paths lead to the same directory, once through a drive, so the listing file must be
// recognised however the area was named.
TEST(DirectoryListingTest, ListingFileItselfIsNeverShown) {
  ListingFixture fixture;
  fixture.drives.directory['C' - 'A'] = ".";
  fixture.disk.writeFile("PONG.ZIP", "");
  fixture.disk.writeFile("temp2.$$$", "left by an earlier run");  // the listing goes into this file
  for (const char* path : {"", "C:\\", "."}) {
    std::vector<std::string> lines = fixture.list(path);
    EXPECT_EQ(std::vector<std::string>{"PONG.ZIP"}, namesReadBack(lines)) << path;
    EXPECT_EQ(8u, lines.size()) << path;  // head, ".", "..", PONG.ZIP, summary
  }
  // The listing went under the lower-case spelling already there. The name to leave out must
  // therefore come from the resolved host path, not from kListingName as written.
  EXPECT_FALSE(fixture.disk.exists("TEMP2.$$$"));
}

TEST(DirectoryListingTest, ControlCharactersOfThePathStayOnTheirHeadLine) {
  ListingFixture fixture;
  std::vector<std::string> lines = fixture.list("X\r\nY\x1A");
  // A carriage return and line feed copied as they are would split the head line and make six
  // lines. Stopping here also keeps lines[2] within range.
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ(" Directory of  X??Y?", lines[2]);
}

TEST(DirectoryListingTest, RealDirectoryWithLinksAndSubdirectories) {
  SKIP_ON_WINDOWS("symbolic links and a named pipe");
#ifndef _WIN32
  std::string board = makeScratchDirectory();
  std::string area = board + "/Files";
  writeFile(area + "/Chess.zip", "12345");
  writeFile(board + "/target.dat", "1234567");
  writeFile(area + "/Long File Name.txt", "");
  // A second name of what an earlier run left as the listing file is a file
  // of its own once the listing is made anew.
  writeFile(board + "/TEMP2.$$$", "left by an earlier run");
  ASSERT_EQ(0, link((board + "/TEMP2.$$$").c_str(), (area + "/same.zip").c_str()));
  ASSERT_EQ(0, symlink("../target.dat", (area + "/link.dat").c_str()));
  ASSERT_EQ(0, symlink("../nowhere", (area + "/dangling").c_str()));
  ASSERT_EQ(0, mkdir((area + "/games").c_str(), 0777));
  ASSERT_EQ(0, symlink("games", (area + "/docs").c_str()));
  ASSERT_EQ(0, mkfifo((area + "/pipe").c_str(), 0666));
  // 12 May 1987, 21:15 UTC.
  struct timeval times[2] = {{547852500, 0}, {547852500, 0}};
  ASSERT_EQ(0, utimes((area + "/Chess.zip").c_str(), times));

  std::unique_ptr<Disk> disk = makeRealDisk();
  Drives drives;
  drives.directory['C' - 'A'] = board;
  Files files(*disk, drives);
  OutputTextFile channel;
  writeDirectoryListing(files, "C:\\FILES\\", listAreaDirectory(files, "C:\\FILES\\"), "C:\\TEMP2.$$$", channel);

  std::vector<std::string> lines = crlfLines(readFile(board + "/TEMP2.$$$"));
  EXPECT_EQ((std::vector<std::string>{"CHESS.ZIP", "LINK.DAT", "SAME.ZIP"}), namesReadBack(lines));
  EXPECT_EQ("left by an earlier run", readFile(area + "/same.zip"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "CHESS    ZIP"));
  std::vector<std::string> directories;
  for (const std::string& line : lines)
    if (line.size() >= 18 && line.substr(13, 5) == "<DIR>") directories.push_back(trimmed(line.substr(0, 12)));
  EXPECT_EQ((std::vector<std::string>{".", "..", "DOCS", "GAMES"}), directories);
  EXPECT_EQ("        7 File(s)", lines.back());
#endif
}

// The disk of a listing, counting the statuses taken.
class CountingDisk : public ForwardingDisk {
 public:
  using ForwardingDisk::ForwardingDisk;
  FileStatus status(const std::string& path) override {
    ++statuses;
    return ForwardingDisk::status(path);
  }

  int statuses = 0;
};

TEST(DirectoryListingTest, StatusOnlyWhereTheDirectoryDoesNotSayWhatANameIs) {
  std::vector<std::vector<std::string>> listings;
  std::vector<int> statuses;
  for (bool kinds : {true, false}) {
    MemoryDisk memory;
    if (!kinds) memory.setNoKindsInDirectories();
    for (int i = 0; i < 50; ++i) memory.writeFile("area/FILE" + std::to_string(i) + ".ZIP", "data");
    memory.makeDirectory("area/games");
    memory.writeFile("area/TEMP2.$$$", "");  // named as the listing file, in another directory
    memory.makeDirectory("empty");
    CountingDisk disk(memory);
    Files files(disk, Drives());
    OutputTextFile channel;
    // Leaves a listing file behind, so that the counted run below replaces one in both rounds.
    writeDirectoryListing(files, "EMPTY", listAreaDirectory(files, "EMPTY"), kListingName, channel);
    disk.statuses = 0;
    // The inner listAreaDirectory runs after the reset, so the statuses taken to find the area
    // count as well.
    writeDirectoryListing(files, "AREA", listAreaDirectory(files, "AREA"), kListingName, channel);
    statuses.push_back(disk.statuses);
    listings.push_back(crlfLines(memory.content("TEMP2.$$$")));
  }
  // Finding the directory and making the listing file take a few statuses,
  // however many names the directory holds. Where the directory gives
  // kinds, of its names only the one the listing file has is looked at;
  // else each of the other 51 is as well, and the area's directory itself,
  // which its parent's entries do not say is one.
  EXPECT_LT(statuses[0], 5);
  EXPECT_EQ(statuses[0] + 52, statuses[1]);
  EXPECT_EQ(listings[0], listings[1]);
  EXPECT_EQ(59u, listings[0].size());  // head, ".", "..", 50 files, TEMP2.$$$, GAMES, summary
}

}  // namespace
}  // namespace velmorix
