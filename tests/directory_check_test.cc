// Whole runs of the directory check against real area directories: what
// CHCKFILE.TXT says, what is left in the board's directory, and that the
// program lists the directories itself.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// The worked example of the check: CHESS.ZIP, MAZE.ARC and PONG.ZIP in the
// catalogue; CHESS.ZIP, README, PONG.ZIP and a subdirectory in the area.
void putExampleArea(const std::string& directory) {
  writeFile(directory + "/CHESS.ZIP", "chess");
  writeFile(directory + "/README", "readme");
  // Lower case on disk, while the catalogue has PONG.ZIP: the two must match for the example to
  // come out as expected.
  writeFile(directory + "/pong.zip", "pong");
  fs::create_directories(directory + "/Games");
}

TEST(DirectoryCheckEndToEnd, WorkedExampleOnADriveAndARelativePath) {
  std::string board = makeScratchDirectory();
  std::string drive = makeScratchDirectory();
  putExampleArea(drive + "/uploads");
  putExampleArea(board + "/Uploads");
  writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'G'}, {"MAZE.ARC", 'G'}, {"PONG.ZIP", 'G'}}));
  writeFile(board + "/SORT.DTA", "Board\r\nG D:\\UPLOADS\r\nG UPLOADS\r\n");
  writeFile(board + "/CHCKFILE.TXT", "an old report, replaced\r\n");
  // An interpreter that would leave a mark if anything ran it.
  std::string interpreter = makeScratchDirectory() + "/command";
  std::string mark = interpreter + ".ran";
  writeFile(interpreter, "#!/bin/sh\ntouch " + mark + "\n");
  fs::permissions(interpreter, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);

  ProcessResult result = runVelmorix(board, {"NO", "FC"}, {{"VELMORIX_DRIVE_D", drive}, {"COMSPEC", interpreter}});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  EXPECT_EQ(
      " \r\n"
      "README         IS EXTRA FILE IN AREA G  \r\n"
      "MAZE.ARC       NOT FOUND IN DIRECTORY G  \r\n"
      "README         IS EXTRA FILE IN AREA G  \r\n"
      "MAZE.ARC       NOT FOUND IN DIRECTORY G  \r\n",
      readFile(board + "/CHCKFILE.TXT"));
  EXPECT_EQ((std::set<std::string>{"CHCKFILE.TXT", "FILEINFO.DAT", "SORT.DTA", "Uploads"}), namesIn(board));
  EXPECT_EQ((std::set<std::string>{"CHESS.ZIP", "Games", "README", "pong.zip"}), namesIn(drive + "/uploads"));
  EXPECT_FALSE(fileExists(mark));
}

TEST(DirectoryCheckEndToEnd, OnlyFilesWithDosNamesAreInAnArea) {
  SKIP_ON_WINDOWS("symbolic links, a named pipe and names that differ only in case");
  std::string board = makeScratchDirectory();
  std::string area = board + "/files";
  for (const char* name : {"lower.zip", "_setup.exe", "~temp.txt", "Mixed.Txt", "README.TXT", "extra.arc",
                           "Long File Name.txt", "archive.tar.gz", ".hidden", "caf\xE9.txt", "longbasename.zip"})
    writeFile(area + "/" + name, "data");
  writeFile(board + "/target.zip", "target");
  fs::create_symlink("../target.zip", area + "/link.zip");
  fs::create_symlink("../nowhere.zip", area + "/gone.zip");
#ifndef _WIN32
  ASSERT_EQ(0, mkfifo((area + "/pipe").c_str(), 0666));
#endif
  fs::create_directories(area + "/docs");
  fs::create_directories(area + "/.git");
  writeFile(board + "/FILEINFO.DAT",
            namedFileInfo({{"LOWER.ZIP", 'A'}, {"_SETUP.EXE", 'A'}, {"~TEMP.TXT", 'A'}, {"MIXED.TXT", 'A'},
                           {"readme.txt", 'A'}, {"LINK.ZIP", 'A'}, {"GONE.ZIP", 'A'}, {"PIPE", 'A'},
                           {"DOCS", 'A'}, {"X.ZIP", 'B'}}));
  // Area B has no directory at all.
  writeFile(board + "/SORT.DTA", "Board\r\nA FILES\r\nB NOWHERE\r\n");

  ProcessResult result = runVelmorix(board, {"NO", "FC"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(
      "velmorix: warning: the path of area B (SORT.DTA line 3) names no directory; CHCKFILE.TXT reports each of "
      "its files NOT FOUND: NOWHERE\n",
      result.err);
  EXPECT_EQ(
      " \r\n"
      "EXTRA.ARC      IS EXTRA FILE IN AREA A  \r\n"
      "README.TXT     IS EXTRA FILE IN AREA A  \r\n"
      "DOCS           NOT FOUND IN DIRECTORY A  \r\n"
      "GONE.ZIP       NOT FOUND IN DIRECTORY A  \r\n"
      "PIPE           NOT FOUND IN DIRECTORY A  \r\n"
      "readme.txt     NOT FOUND IN DIRECTORY A  \r\n"
      "X.ZIP          NOT FOUND IN DIRECTORY B  \r\n",
      readFile(board + "/CHCKFILE.TXT"));
  EXPECT_FALSE(fileExists(board + "/TEMP2.$$$"));
}

// A drive the host does not give would report a whole area gone: the run
// fails before the area is listed, and the report keeps the areas before.
TEST(DirectoryCheckEndToEnd, UnmappedDriveFailsBeforeTheAreaIsListed) {
  SKIP_ON_WINDOWS("a drive letter that stands for nothing until mapped (on Windows D: is the real drive)");
  std::string drive = makeScratchDirectory();
  std::map<std::string, std::string> unset, empty{{"VELMORIX_DRIVE_D", ""}}, file{{"VELMORIX_DRIVE_D", drive + "/f"}};
  writeFile(drive + "/f", "a file");
  for (const auto& [environment, problem] : {std::pair{unset, std::string("VELMORIX_DRIVE_D is unset or empty")},
                                             {empty, std::string("VELMORIX_DRIVE_D is unset or empty")},
                                             {file, "VELMORIX_DRIVE_D names no directory: " + drive + "/f"}}) {
    SCOPED_TRACE(problem);
    std::string board = makeScratchDirectory();
    writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"X.ZIP", 'A'}, {"Y.ZIP", 'B'}}));
    writeFile(board + "/SORT.DTA", "Board\r\nA FILES\r\nB D:\\UPLOADS\r\n");
    fs::create_directories(board + "/files");
    ProcessResult result = runVelmorix(board, {"NO", "FC"}, environment);
    EXPECT_EQ(76, result.status);
    EXPECT_EQ("velmorix: error 76: Path not found: D:\\UPLOADS of area B (SORT.DTA line 3): " + problem + "\n",
              result.err);
    EXPECT_EQ(" \r\nX.ZIP          NOT FOUND IN DIRECTORY A  \r\n", readFile(board + "/CHCKFILE.TXT"));
    EXPECT_FALSE(fileExists(board + "/TEMP2.$$$"));
  }
}

TEST(DirectoryCheckEndToEnd, BoardsOwnDirectoryAsAnArea) {
  std::string board = makeScratchDirectory();
  writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"ALLFILES.TXT", 'A'}, {"NOTES.TXT", 'B'}}));
  // No path, and a drive standing for the board's directory.
  writeFile(board + "/SORT.DTA", "Board\r\nA\r\nB C:\\\r\n");
  // Left by a run that failed: the listing goes into it and it is erased.
  writeFile(board + "/temp2.$$$", "old listing");

  ProcessResult result = runVelmorix(board, {"BU", "FC"}, {{"VELMORIX_DRIVE_C", board}});
  EXPECT_EQ(0, result.status) << result.err;
  // The report itself is there from the start, its lines written out after each area.
  EXPECT_EQ(
      " \r\n"
      "CHCKFILE.TXT   IS EXTRA FILE IN AREA A  \r\n"
      "FILEA.BBS      IS EXTRA FILE IN AREA A  \r\n"
      "FILEB.BBS      IS EXTRA FILE IN AREA A  \r\n"
      "FILEINFO.DAT   IS EXTRA FILE IN AREA A  \r\n"
      "SORT.DTA       IS EXTRA FILE IN AREA A  \r\n"
      "ALLFILES.TXT   IS EXTRA FILE IN AREA B  \r\n"
      "CHCKFILE.TXT   IS EXTRA FILE IN AREA B  \r\n"
      "FILEA.BBS      IS EXTRA FILE IN AREA B  \r\n"
      "FILEB.BBS      IS EXTRA FILE IN AREA B  \r\n"
      "FILEINFO.DAT   IS EXTRA FILE IN AREA B  \r\n"
      "SORT.DTA       IS EXTRA FILE IN AREA B  \r\n"
      "NOTES.TXT      NOT FOUND IN DIRECTORY B  \r\n",
      readFile(board + "/CHCKFILE.TXT"));
  EXPECT_EQ((std::set<std::string>{"ALLFILES.TXT", "CHCKFILE.TXT", "FILEA.BBS", "FILEB.BBS", "FILEINFO.DAT",
                                   "SORT.DTA"}),
            namesIn(board));
}

#ifndef _WIN32
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path == nullptr ? "" : path);
  std::string directory;
  while (std::getline(directories, directory, ':'))
    if (!directory.empty() && access((directory + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The words that start the program as a user without privileges, for whom
// permissions hold: none when the tests run as one; as root, setpriv to
// nobody (65534). Nothing, with the reason, where neither can be had.
std::optional<std::vector<std::string>> unprivilegedRunner(std::string& reason) {
  if (geteuid() != 0) return std::vector<std::string>{};
  if (!onPath("setpriv")) {
    reason = "running as root, and setpriv is not installed to run as another user";
    return std::nullopt;
  }
  std::vector<std::string> runner = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  std::vector<std::string> probe = runner;
  probe.push_back("true");
  if (runCommand(makeScratchDirectory(), probe).status != 0) {
    reason = "running as root, and setpriv cannot switch to user 65534 here";
    return std::nullopt;
  }
  return runner;
}

// Gives a tree to the user the runner starts the program as.
void giveToUnprivilegedUser(const std::string& tree) {
  if (geteuid() != 0) return;
  ASSERT_EQ(0, lchown(tree.c_str(), 65534, 65534));
  for (const auto& entry : fs::recursive_directory_iterator(tree))
    ASSERT_EQ(0, lchown(entry.path().c_str(), 65534, 65534));
}

// A permission refused anywhere on the way to an area leaves it unknown
// whether the area is there: the run fails with 70 naming the path, as for
// the area's own directory, and the report keeps the areas checked before;
// only a path that leads to nothing is checked as an empty directory. Run
// as a user for whom permissions hold.
#endif

TEST(DirectoryCheckEndToEnd, PermissionRefusedOnTheWayToAnAreaIsError70) {
  SKIP_ON_WINDOWS("POSIX permission bits and setpriv");
#ifndef _WIN32
  std::string reason;
  std::optional<std::vector<std::string>> runner = unprivilegedRunner(reason);
  if (!runner) GTEST_SKIP() << reason;
  struct Case {
    std::string what;
    std::string areaPath;
    std::string directory;  // made on the drive
    std::string locked;     // on the drive, given the mode, which holds
    mode_t mode;            // for its owner as for every other user
    int status;
    std::string error;  // after the area row's name, "" for a warning
  } cases[] = {
      {"a directory above that cannot be searched", "D:\\BBS\\UTILS", "BBS/UTILS", "BBS", 0, 70,
       "a directory on the way to DRIVE/BBS/UTILS cannot be searched"},
      {"a directory above that can be listed, not searched", "D:\\BBS\\UTILS", "BBS/UTILS", "BBS", 0644, 70,
       "the directory cannot be read"},
      {"a drive root searched, not listed, the area in lower case", "D:\\UPLOADS", "uploads", "", 0111, 70,
       "DRIVE cannot be listed and holds no UPLOADS in upper case"},
      {"the area's own directory that cannot be read", "D:\\UPLOADS", "UPLOADS", "UPLOADS", 0311, 70,
       "the directory cannot be read"},
      {"a drive root searched, not listed, the area in upper case", "D:\\UPLOADS", "UPLOADS", "", 0111, 0, ""},
      {"a path that leads to nothing", "D:\\GONE", "UPLOADS", "", 0755, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string board = makeScratchDirectory();
    std::string drive = makeScratchDirectory();
    // The scratch directories' parent, made for root alone, let be passed.
    ASSERT_EQ(0, chmod(fs::path(board).parent_path().c_str(), 0711));
    writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"X.ZIP", 'A'}, {"Y.ZIP", 'B'}}));
    writeFile(board + "/SORT.DTA", "Board\r\nA FILES\r\nB " + c.areaPath + "\r\n");
    fs::create_directories(board + "/files");
    fs::create_directories(drive + "/" + c.directory);
    writeFile(drive + "/" + c.directory + "/Y.ZIP", "y");
    giveToUnprivilegedUser(board);
    giveToUnprivilegedUser(drive);
    std::string locked = c.locked.empty() ? drive : drive + "/" + c.locked;
    ASSERT_EQ(0, chmod(locked.c_str(), c.mode));

    ProcessResult result = runVelmorix(board, {"NO", "FC"}, {{"VELMORIX_DRIVE_D", drive}}, *runner);
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(c.status, result.status);
    std::string row = c.areaPath + " of area B (SORT.DTA line 3)";
    std::string error = c.error;
    for (size_t at; (at = error.find("DRIVE")) != std::string::npos;) error.replace(at, 5, drive);
    if (c.status == 0 && c.areaPath == "D:\\GONE") {
      EXPECT_EQ("velmorix: warning: the path of area B (SORT.DTA line 3) names no directory; CHCKFILE.TXT reports "
                "each of its files NOT FOUND: D:\\GONE\n",
                result.err);
    } else if (c.status == 0) {
      EXPECT_EQ("", result.err);
    } else {
      EXPECT_EQ("velmorix: error 70: Permission denied: " + row + ": " + error + "\n", result.err);
    }
    std::string expected = " \r\nX.ZIP          NOT FOUND IN DIRECTORY A  \r\n";
    if (c.areaPath == "D:\\GONE") expected += "Y.ZIP          NOT FOUND IN DIRECTORY B  \r\n";
    EXPECT_EQ(expected, readFile(board + "/CHCKFILE.TXT"));
    EXPECT_FALSE(fileExists(board + "/TEMP2.$$$"));
  }
#endif
}

TEST(DirectoryCheckEndToEnd, StartsNoOtherProgram) {
  SKIP_ON_WINDOWS("strace");
#ifndef _WIN32
  if (!onPath("strace")) GTEST_SKIP() << "strace is not installed";
  std::string board = makeScratchDirectory();
  putExampleArea(board + "/uploads");
  writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'G'}}));
  writeFile(board + "/SORT.DTA", "Board\r\nG UPLOADS\r\nA\r\n");
  std::string trace = makeScratchDirectory() + "/trace";

  // The leak checker of a sanitized build cannot work under a tracer.
  ProcessResult result =
      runVelmorix(board, {"BU", "FC"}, {{"COMSPEC", "/bin/sh"}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                  {"strace", "-f", "-qq", "-s", "4096", "-e", "trace=execve,execveat", "-o", trace});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_TRUE(fileExists(board + "/CHCKFILE.TXT"));
  std::istringstream lines(readFile(trace));
  std::vector<std::string> programs;
  for (std::string line; std::getline(lines, line);)
    if (line.find("execve") != std::string::npos) programs.push_back(line);
  ASSERT_EQ(1u, programs.size()) << readFile(trace);
  // The program itself, through the emulator of a build for another machine.
  EXPECT_NE(std::string::npos, programs[0].find("execve(\"" + buildProgram(VELMORIX_BINARY)[0] + "\""));
  EXPECT_NE(std::string::npos, programs[0].find("\"" VELMORIX_BINARY "\""));
#endif
}

TEST(DirectoryCheckEndToEnd, LinkPlantedAsTheScratchFileIsNotFollowed) {
  SKIP_ON_WINDOWS("symbolic links");
  std::string board = makeScratchDirectory();
  std::string outside = makeScratchDirectory() + "/victim.txt";
  writeFile(outside, "not the program's");
  putExampleArea(board + "/UPLOADS");
  writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'G'}}));
  writeFile(board + "/SORT.DTA", "Board\r\nG UPLOADS\r\n");
  fs::create_symlink(outside, board + "/TEMP2.$$$");
  ProcessResult result = runVelmorix(board, {"NO", "FC"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("not the program's", readFile(outside));
  EXPECT_FALSE(fs::exists(fs::symlink_status(board + "/TEMP2.$$$")));
  EXPECT_EQ(" \r\nPONG.ZIP       IS EXTRA FILE IN AREA G  \r\nREADME         IS EXTRA FILE IN AREA G  \r\n",
            readFile(board + "/CHCKFILE.TXT"));
}

// An area whose path is the listing file's name, planted as a link to a
// directory: making the listing file removes the link, never following it,
// and the area is checked as its path then stands, a file.
TEST(DirectoryCheckEndToEnd, AreaPathThroughAPlantedScratchLinkIsCheckedAsItThenStands) {
  SKIP_ON_WINDOWS("symbolic links");
  std::string board = makeScratchDirectory();
  std::string outside = makeScratchDirectory();
  putExampleArea(outside);
  writeFile(board + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'G'}}));
  writeFile(board + "/SORT.DTA", "Board\r\nG TEMP2.$$$\r\n");
  fs::create_symlink(outside, board + "/TEMP2.$$$");
  ProcessResult result = runVelmorix(board, {"NO", "FC"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  EXPECT_EQ(" \r\nCHESS.ZIP      NOT FOUND IN DIRECTORY G  \r\n", readFile(board + "/CHCKFILE.TXT"));
  EXPECT_EQ((std::set<std::string>{"CHESS.ZIP", "Games", "README", "pong.zip"}), namesIn(outside));
  EXPECT_FALSE(fs::exists(fs::symlink_status(board + "/TEMP2.$$$")));
}

}  // namespace
}  // namespace velmorix
