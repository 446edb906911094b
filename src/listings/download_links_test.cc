/*
 * Checks the download links through whole runs on a disk in memory, reading them back from the
 * finished web pages. One fixture lays out a board whose area rows each meet a different outcome,
 * and its disk counts the directory listings, so that the tests can tell a row that was skipped
 * from one that was looked at. The other tests cover the checking of the configured addresses and
 * the percent-encoding by themselves.
 */
#include "listings/download_links.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "support/fixture.h"
#include "support/forwarding_disk.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// The disk of a run, noting each directory listed.
class ListingDisk : public ForwardingDisk {
 public:
  using ForwardingDisk::ForwardingDisk;
  std::optional<std::vector<DirectoryEntry>> entries(const std::string& directory) override {
    // Counted before the call is passed on, so a listing that fails counts as well.
    ++listed[directory];
    return ForwardingDisk::entries(directory);
  }

  // Keyed by the directory as the host spells it. A directory never listed has no key, which is
  // why the tests ask count() for those: the [] operator would add one.
  std::map<std::string, int> listed;
};

// Each linked name of a page and the address it links to; links within
// the page (#...) left out.
std::map<std::string, std::string> linksOf(const std::string& page) {
  std::map<std::string, std::string> links;
  // The first group is the address, the second the name shown. A name linked twice in a page keeps
  // its last address.
  std::regex link("<a href=\"([^\"#][^\"]*)\">([^<]*)</a>");
  for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) links[(*it)[2]] = (*it)[1];
  return links;
}

// Areas in the board's directory (A twice, the second on another path),
// on a served drive (B), on a drive no address serves (C), at the host's
// root (R), nowhere (M), unreadable (U) and on a drive no directory
// stands for (V).
constexpr const char* kLinkSortDta =
    "Link Board\r\n"
    "A FILES\\UPLOAD Uploads\r\n"
    "B d:\\games\\ Games\r\n"
    "C E:\\DOCS Documents\r\n"
    "A FILES\\EXTRA Extra\r\n"
    "R \\PUB Public\r\n"
    "M MISSING Missing\r\n"
    "U SHUT Shut\r\n"
    "V V:\\ Unmapped\r\n";

// The board and host directories the link tests share. The order of the members matters: disk
// wraps run.disk, so run must be made first. As run keeps a pointer to disk, a LinkRun is used
// where it is made and not copied.
struct LinkRun {
  MemoryRun run;
  ListingDisk disk{run.disk};

  LinkRun() {
    std::vector<FileInfoValues> files;
    for (const auto& [letter, name] : std::vector<std::pair<char, std::string>>{
             {'A', "CHESS.ZIP"}, {'A', "100%#.ZIP"}, {'A', "GONE.ZIP"}, {'A', "SUBDIR.ZIP"}, {'A', "TWIN.ZIP"},
             {'A', "LATE.ZIP"}, {'B', "TETRIS.EXE"}, {'C', "README.TXT"}, {'R', "FREE.ZIP"}, {'M', "LOST.ZIP"},
             {'U', "HIDDEN.ZIP"}, {'V', "ON.V"}}) {
      FileInfoValues file = fileIn(letter, name);
      // One date for all, so that the page of new files holds the same entries as the full one.
      file.date = "06-01-90";
      files.push_back(file);
    }
    run.putBoard(fileInfoOf(files), kLinkSortDta);
    // The host's spelling differs on purpose from FILES\UPLOAD and CHESS.ZIP, to show which of the
    // two a link takes.
    run.disk.writeFile("files/Upload/Chess.zip", "x");
    run.disk.writeFile("files/Upload/100%#.ZIP", "x");
    run.disk.makeDirectory("files/Upload/SUBDIR.ZIP");
    // Two host files that DOS sees under one name; the link is expected to go to TWIN.ZIP.
    run.disk.writeFile("files/Upload/twin.zip", "x");
    run.disk.writeFile("files/Upload/TWIN.ZIP", "x");
    run.disk.writeFile("files/Extra/LATE.ZIP", "x");
    run.disk.writeFile("/srv/d/Games/Tetris.exe", "x");
    run.disk.writeFile("/srv/e/DOCS/README.TXT", "x");
    // This file exists and its directory can be found, but it lies at the host's root and not
    // below the board's directory.
    run.disk.writeFile("/PUB/FREE.ZIP", "x");
    run.disk.writeFile("SHUT/HIDDEN.ZIP", "x");
    run.disk.setUnreadable("SHUT");
    // D and E both stand for a directory, but no test here gives E an address; V gets an address
    // in the first test and no directory.
    run.drives.directory['D' - 'A'] = "/srv/d";
    run.drives.directory['E' - 'A'] = "/srv/e";
    run.seenDisk = &disk;
  }
};

TEST(DownloadLinks, EachFoundFileLinksAsTheHostSpellsIt) {
  LinkRun links;
  // Given without a closing slash, while drive D's has one; the links of both must come out with
  // exactly one slash there.
  links.run.addresses.board = "https://bbs.example/pub";
  links.run.addresses.drive['D' - 'A'] = "https://files.example/d/";
  links.run.addresses.drive['V' - 'A'] = "https://v.example/";
  ASSERT_EQ(0, links.run.run("HT NEW")) << links.run.errors.str();
  // Only the name's own characters are encoded: in 100%#.ZIP the % becomes %25 and the # becomes
  // %23. LATE.ZIP is missing from the first A row's directory and is found through the second.
  const std::map<std::string, std::string> expected = {
      {"CHESS.ZIP", "https://bbs.example/pub/files/Upload/Chess.zip"},
      {"100%#.ZIP", "https://bbs.example/pub/files/Upload/100%25%23.ZIP"},
      {"TWIN.ZIP", "https://bbs.example/pub/files/Upload/TWIN.ZIP"},
      {"LATE.ZIP", "https://bbs.example/pub/files/Extra/LATE.ZIP"},
      {"TETRIS.EXE", "https://files.example/d/Games/Tetris.exe"},
  };
  // The new files are all of them: both pages link alike.
  for (const char* name : {"ALLFILES.HTM", "NEWFILES.HTM"}) {
    std::string page = links.run.disk.content(name);
    EXPECT_EQ(expected, linksOf(page)) << name;
    // A file without a link must still be listed.
    for (const char* unlinked : {"GONE.ZIP", "SUBDIR.ZIP", "README.TXT", "FREE.ZIP", "LOST.ZIP", "HIDDEN.ZIP"})
      EXPECT_NE(std::string::npos, page.find(unlinked)) << name << " " << unlinked;
  }
  // Each served area's directory is listed once for both pages; drive E,
  // which no address serves, not at all.
  for (const char* directory : {"files/Upload", "files/Extra", "/srv/d/Games"})
    EXPECT_EQ(1, links.disk.listed[directory]) << directory;
  EXPECT_EQ(0, links.disk.listed.count("/srv/e/DOCS"));
  EXPECT_EQ(
      "velmorix: warning: the directory of area R (SORT.DTA line 6) is not below the one VELMORIX_URL serves; its "
      "files are listed without download links: \\PUB\n"
      "velmorix: warning: the path of area M (SORT.DTA line 7) names no directory; its files are listed without "
      "download links: MISSING\n"
      "velmorix: warning: the directory of area U (SORT.DTA line 8) cannot be listed; its files are listed without "
      "download links: SHUT\n"
      "velmorix: warning: the path of area V (SORT.DTA line 9) is on a drive that does not work (VELMORIX_DRIVE_V "
      "is unset or empty); its files are listed without download links: V:\\\n",
      links.run.errors.str());
}

// With no address set, the rows are passed over before their paths are looked at, so even the
// missing, unreadable and unmapped ones give no warning.
TEST(DownloadLinks, NoneWithoutAddressesAndNoDirectoryListed) {
  LinkRun plain;
  ASSERT_EQ(0, plain.run.run("HT NEW"));
  EXPECT_EQ(0u, linksOf(plain.run.disk.content("ALLFILES.HTM")).size());
  EXPECT_EQ(0u, linksOf(plain.run.disk.content("NEWFILES.HTM")).size());
  for (const char* directory : {"files/Upload", "files/Extra", "/srv/d/Games", "/srv/e/DOCS", "SHUT"})
    EXPECT_EQ(0, plain.disk.listed.count(directory)) << directory;
  EXPECT_EQ("", plain.run.errors.str());
}

TEST(DownloadLinks, AnAddressThatCannotServeEndsTheRunBeforeAnyFile) {
  const struct {
    const char* board;
    const char* driveD;
    const char* message;  // empty: the run goes on
  } cases[] = {
      {"http://bbs.example", "", ""},
      {"HTTPS://bbs.example:8080/a~b/(c)/", "https://u@[::1]/d", ""},
      {"ftp://bbs.example/", "", "VELMORIX_URL=ftp://bbs.example/ is not an http:// or https:// address"},
      {"bbs.example/files", "", "VELMORIX_URL=bbs.example/files is not an http:// or https:// address"},
      {"", "javascript:alert(1)", "VELMORIX_URL_D=javascript:alert(1) is not an http:// or https:// address"},
      {"https://", "", "VELMORIX_URL=https:// names no host"},
      {"https://user@:80/", "", "VELMORIX_URL=https://user@:80/ names no host"},
      {"https://x/\"onmouseover=\"a()", "", "holds a character a web address cannot hold unencoded"},
      {"https://x/<b>", "", "holds a character a web address cannot hold unencoded"},
      {"https://x/a b", "", "holds a character a web address cannot hold unencoded"},
      {"https://x/\x1b[2J", "", "holds a character a web address cannot hold unencoded"},
      {"https://x/files?dir=", "", "holds a query or a fragment"},
      {"https://x/#top", "", "holds a query or a fragment"},
      {"https://x/100%", "", "holds a % that is not followed by two hexadecimal digits"},
      {"https://x/%4g", "", "holds a % that is not followed by two hexadecimal digits"},
      {"", "https://x/[1]", "VELMORIX_URL_D=https://x/[1] holds a character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " " + c.driveD);
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    run.addresses.board = c.board;
    run.addresses.drive['D' - 'A'] = c.driveD;
    int status = run.run("HT");
    if (*c.message == '\0') {
      EXPECT_EQ(0, status) << run.errors.str();
      continue;
    }
    EXPECT_EQ(5, status);
    EXPECT_NE(std::string::npos, run.errors.str().find(c.message)) << run.errors.str();
    // Not even the text listing may exist, which shows that the addresses are checked before the
    // first output file is made.
    EXPECT_FALSE(run.disk.exists("ALLFILES.TXT"));
    EXPECT_FALSE(run.disk.exists("ALLFILES.HTM"));
    // A run that writes no page does not look at the addresses.
    MemoryRun textOnly;
    // The same refused addresses, but a run without HT, which must succeed.
    textOnly.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    textOnly.addresses = run.addresses;
    EXPECT_EQ(0, textOnly.run(""));
  }
}

TEST(DownloadLinks, PercentEncodingLeavesOnlyUnreservedCharacters) {
  // The bytes are encoded one at a time with upper-case digits, so \x80 gives %80. The last name
  // is built with its length, 4, as its closing NUL would otherwise end the string and go
  // untested.
  const struct {
    std::string name;
    std::string encoded;
  } cases[] = {
      {"README.TXT", "README.TXT"},
      {"a-b_c~d.e", "a-b_c~d.e"},
      {"100%.ZIP", "100%25.ZIP"},
      {"#1.ZIP", "%231.ZIP"},
      {"A B&C'D\"/?", "A%20B%26C%27D%22%2F%3F"},
      {"$!@^()", "%24%21%40%5E%28%29"},
      {std::string("\x7f\x80\xff\0", 4), "%7F%80%FF%00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.encoded, percentEncoded(c.name)) << c.name;
}

}  // namespace
}  // namespace velmorix
