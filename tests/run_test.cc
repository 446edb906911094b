#include <gtest/gtest.h>

#include "support/harness.h"

namespace velmorix {
namespace {

TEST(RunEndToEnd, HelpPrintsUsageAndTouchesNothing) {
  for (const char* word : {"/?", "-h", "--help", "-?"}) {
    std::string dir = makeScratchDirectory();
    // The help word comes second, behind an ordinary argument, so this also shows that it is
    // honoured when it is not first.
    ProcessResult result = runVelmorix(dir, {"BU", word});
    EXPECT_EQ(0, result.status) << word;
    EXPECT_NE(std::string::npos, result.out.find("Usage: velmorix")) << word;
    // A run without this file creates it, as the trap test below shows, so its absence proves that
    // help ended the run before the board files were touched.
    EXPECT_FALSE(fileExists(dir + "/FILEINFO.DAT")) << word;
  }
}

}  // namespace
}  // namespace velmorix

namespace velmorix {
namespace {

TEST(RunEndToEnd, VersionWord) {
  ProcessResult result = runVelmorix(makeScratchDirectory(), {"--VERSION"});
  EXPECT_EQ(0, result.status);
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test that leaves the version text open.
  EXPECT_EQ(0u, result.out.rfind("velmorix ", 0));
}

}  // namespace
}  // namespace velmorix

#include "support/fixture.h"

namespace velmorix {
namespace {

TEST(RunEndToEnd, PlainLogShowsEachScreenOnceAndTheClosingScreen) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", numberedFileInfo(3));
  writeFile(dir + "/SORT.DTA", "Test Board\r\nA\r\n");
  ProcessResult result = runVelmorix(dir, {});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      "                   Reading Wildcat Fileinfo.dat file .....\n"
      "                         3  Records Read....\n"
      "                             SORTING.......\n"
      "                           Sorting on Name\n"
      " 1   0\n"
      "                        READING SORT.DTA FILE\n"
      "                   GENERATING FILE AREA A IN ALLFILES.TXT\n"
      "                      THANK YOU FOR USING VELMORIX\n",
      result.out);
  EXPECT_EQ(std::string::npos, result.out.find('\x1b'));
  EXPECT_TRUE(fileExists(dir + "/ALLFILES.TXT"));
}

TEST(RunEndToEnd, TrapEndsTheRunWithTheErrorNumber) {
  std::string dir = makeScratchDirectory();
  ProcessResult result = runVelmorix(dir, {});
  // The number 53 has to agree in three places: the exit status, the line on standard error and
  // the error screen on standard output.
  EXPECT_EQ(53, result.status);
  EXPECT_EQ(
      "velmorix: warning: FILEINFO.DAT was missing and is created empty; the listings hold no files\n"
      "velmorix: error 53: File not found: SORT.DTA\n",
      result.err);
  EXPECT_NE(std::string::npos,
            result.out.find("Unrecoverable error --  53\nFile not found in module ZOTRAVE1 at address 0006:0001\n"));
  EXPECT_EQ(std::string::npos, result.out.find("Hit any key"));
  EXPECT_EQ(std::string::npos, result.out.find("THANK YOU"));
  EXPECT_TRUE(fileExists(dir + "/FILEINFO.DAT"));  // created empty, as the board expects
  EXPECT_EQ("", readFile(dir + "/FILEINFO.DAT"));
}

}  // namespace
}  // namespace velmorix

namespace velmorix {
namespace {

// Board text reaches standard error escaped and cut: a name holding a
// terminal's title and clear sequences and a C1 byte drives nothing, and a
// long one stops after a few hundred bytes with a mark saying it was cut.
TEST(RunEndToEnd, ErrorLineShowsItsSubjectSafely) {
  // The word is 16 bytes of lead-in plus 5000 letters, 5016 in all. The message quotes it from the
  // second byte on, so the cut mark counts 5015.
  std::string word = "A\x1b]0;OWNED\x07\x1b[2J\x9b" + std::string(5000, 'N');
  // Byte 9B has to be shown by locale: as a four-character escape in C, and as the UTF-8 cent
  // sign, its code page 437 meaning, in C.UTF-8.
  for (const auto& [locale, shownC1] : {std::pair{"C", "\\x9B"}, std::pair{"C.UTF-8", "\xc2\xa2"}}) {
    SCOPED_TRACE(locale);
    std::string dir = makeScratchDirectory();
    // The file exists but is empty, so no warning about a missing file comes before the error
    // line, which is expected at position 0.
    writeFile(dir + "/FILEINFO.DAT", "");
    writeFile(dir + "/SORT.DTA", "Title\r\nA\r\n");
    ProcessResult result = runVelmorix(dir, {word}, {{"LC_ALL", locale}});
    EXPECT_EQ(64, result.status);
    EXPECT_EQ(0u, result.err.rfind("velmorix: error 64: Bad file name: \\x1B]0;OWNED\\x07\\x1B[2J" +
                                       std::string(shownC1) + "NNN", 0))
        << result.err;
    EXPECT_NE(std::string::npos, result.err.find("... (cut, " + std::to_string(word.size() - 1) + " bytes in all)\n"));
    EXPECT_LT(result.err.size(), 300u);
    for (const std::string& text : {result.err, result.out})
      EXPECT_EQ(std::string::npos, text.find_first_of("\x1b\x07\x9b"));
  }
}

}  // namespace
}  // namespace velmorix

#include "host/names.h"

namespace velmorix {
namespace {

// A DOS device name is a device to every DOS and Windows program, whatever
// its extension: as the listing's name it fails the run with 64 on every
// host before anything is written, and no file of that name is made.
TEST(RunEndToEnd, DeviceNameAsAnOutputIsRefused) {
  for (const char* name : {"CON.TXT", "aux", "Lpt1.Lst", "NUL.BBS"}) {
    SCOPED_TRACE(name);
    std::string dir = makeScratchDirectory();
    writeFile(dir + "/FILEINFO.DAT", numberedFileInfo(2));
    writeFile(dir + "/SORT.DTA", "Title\r\nA\r\n");
    DirectorySnapshot before = snapshot(dir);
    ProcessResult result = runVelmorix(dir, {std::string("A") + name});
    EXPECT_EQ(64, result.status);
    EXPECT_EQ("velmorix: error 64: Bad file name: " + dosUpper(name) + ": a DOS device name, not a file\n",
              result.err);
    EXPECT_EQ(before, snapshot(dir));
  }
}

}  // namespace
}  // namespace velmorix
