// What the Windows side does that no other side can show: names in any
// case, share modes and the board's lock by share mode.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/disk.h"
#include "host/files.h"
#include "host/names.h"
#include "host/windows/wide.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// A handle on a path, closed when it goes.
class Held {
 public:
  Held(const std::string& path, DWORD access, DWORD share, DWORD flags = FILE_ATTRIBUTE_NORMAL)
      : handle_(CreateFileW(wideName(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr)) {}
  ~Held() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::string board() {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", numberedFileInfo(3));
  writeFile(dir + "/SORT.DTA", "Title\r\nA\r\n");
  return dir;
}

// Windows' names are one name in any case: every spelling reaches the same
// file, known as one by its file index, and a listing gives its one name
// with bytes 128-255 as code page 437 has them.
TEST(WindowsDisk, TwoSpellingsOfANameAreOneFile) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/Board.Txt", "x");
  writeFile(dir + "/OTHER.TXT", "y");
  std::unique_ptr<Disk> disk = makeRealDisk();
  FileStatus upper = disk->status(dir + "/BOARD.TXT");
  FileStatus lower = disk->status(dir + "/board.txt");
  ASSERT_EQ(FileStatus::kFile, upper.kind);
  EXPECT_NE(0u, upper.inode);
  EXPECT_TRUE(sameFile(upper, lower));
  EXPECT_FALSE(sameFile(upper, disk->status(dir + "/OTHER.TXT")));

  // The catalogue under another spelling, and through a drive mapped to
  // its directory, is still the catalogue: never opened for writing.
  std::string catalogue = board();
  std::string before = readFile(catalogue + "/FILEINFO.DAT");
  for (const char* name : {"Afileinfo.dat", "AD:\\FileInfo.Dat"}) {
    ProcessResult result = runVelmorix(catalogue, {name}, {{"VELMORIX_DRIVE_D", catalogue}});
    EXPECT_EQ(55, result.status) << name << ": " << result.err;
    EXPECT_EQ(before, readFile(catalogue + "/FILEINFO.DAT")) << name;
  }

  // A name with a byte of code page 437's upper half lists as that byte.
  std::wstring accented = wideName(dir) + L"\\CAF\u00c9.ZIP";
  HANDLE made = CreateFileW(accented.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, made);
  CloseHandle(made);
  std::optional<std::vector<std::string>> names = disk->names(dir);
  ASSERT_TRUE(names);
  EXPECT_NE(names->end(), std::find(names->begin(), names->end(), "CAF\x90.ZIP"));
  EXPECT_EQ(FileStatus::kFile, disk->status(dir + "/caf\x90.zip").kind);
}

// An output another program holds open for writing, and a board whose
// directory another run holds, fail the run with 70 and leave the files as
// they were.
TEST(WindowsDisk, ShareViolationIs70) {
  std::string dir = board();
  writeFile(dir + "/ALLFILES.TXT", "kept");
  {
    Held writer(dir + "/ALLFILES.TXT", GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.held());
    ProcessResult result = runVelmorix(dir, {});
    EXPECT_EQ(70, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("ALLFILES.TXT")) << result.err;
  }
  EXPECT_EQ("kept", readFile(dir + "/ALLFILES.TXT"));

  DirectorySnapshot before = snapshot(dir);
  {
    // The lock as a run takes it.
    Held lock(dir, GENERIC_READ | FILE_WRITE_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_TRUE(lock.held());
    ProcessResult result = runVelmorix(dir, {});
    EXPECT_EQ(70, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("another run holds the board")) << result.err;
  }
  EXPECT_EQ(before, snapshot(dir));
  EXPECT_EQ(0, runVelmorix(dir, {}).status);
}

// A drive letter that no variable maps is Windows' own drive; a variable
// still maps it where it is set.
TEST(WindowsDisk, DriveLettersAreNativeUnlessMapped) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILE.TXT", "x");
  ASSERT_EQ(':', dir[1]);
  std::unique_ptr<Disk> disk = makeRealDisk();
  std::string letter(1, dir[0]);
  std::string variable = "VELMORIX_DRIVE_" + letter;
  setVariable(variable.c_str(), nullptr);
  Drives native = drivesFromEnvironment();
  EXPECT_TRUE(native.native[dir[0] - 'A']);
  FileStatus file = disk->status(dir + "/FILE.TXT");
  EXPECT_TRUE(sameFile(file, disk->status(resolveDosName(*disk, native, dir + "\\file.txt"))));
  EXPECT_EQ("", driveProblem(*disk, native, letter + ":\\"));

  setVariable(variable.c_str(), dir.c_str());
  Drives mapped = drivesFromEnvironment();
  EXPECT_FALSE(mapped.native[dir[0] - 'A']);
  EXPECT_TRUE(sameFile(file, disk->status(resolveDosName(*disk, mapped, letter + ":\\FILE.TXT"))));
  setVariable(variable.c_str(), nullptr);
}

}  // namespace
}  // namespace velmorix
