#include "host/disk.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

#include "host/files.h"
#include "support/memory_disk.h"
#include "base/failure.h"
#include "support/harness.h"
#include "support/phase_run.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

// The mode counts as well as the system's code. ENOENT is 53 for a read, where the file is
// missing, but 76 for kCreate, where the file need not exist and it is the directory that is
// missing. EIO likewise is 53 for kRead and 75 for the modes that may create.
TEST(DiskErrorTable, OperatingSystemErrorsMapToErrorNumbers) {
  struct Case {
    int osError;
    OpenMode mode;
    int number;
  } cases[] = {
      {ENOENT, OpenMode::kRead, 53},      {ENOENT, OpenMode::kCreate, 76},
      {ENOTDIR, OpenMode::kRead, 76},     {EACCES, OpenMode::kCreate, 75},
      {EROFS, OpenMode::kAppend, 75},     {EISDIR, OpenMode::kCreate, 75},
      {EAGAIN, OpenMode::kRead, 70},      {EMFILE, OpenMode::kCreate, 67},
      {ENFILE, OpenMode::kRead, 67},      {ENOSPC, OpenMode::kCreate, 67},
      {ENOMEM, OpenMode::kRead, 7},       {EIO, OpenMode::kRead, 53},
      {EIO, OpenMode::kAppend, 75},       {EIO, OpenMode::kReadCreate, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(c.number, errorForOpen(c.osError, c.mode)) << c.osError;
  EXPECT_EQ(61, errorForWrite(ENOSPC));
  EXPECT_EQ(61, errorForWrite(EIO));
  // The element type is deduced from the first pair, which is why only that one names it.
  for (auto [osError, number] : {std::pair{EACCES, 70}, {EPERM, 70}, {ENOENT, 76}, {ENOTDIR, 76}, {EMFILE, 67},
                                 {ENOMEM, 7}, {EIO, 75}})
    EXPECT_EQ(number, errorForDirectory(osError)) << osError;
}

// Gives the failure's number, or 0 when the open succeeds. The opened file is closed at once, but
// what the open did stays: a kReadCreate leaves a new empty file behind.
int openError(Disk& disk, const std::string& path, OpenMode mode) {
  try {
    disk.open(path, mode);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

// Both disks must fail alike, or tests on the memory disk prove nothing.
TEST(DiskTest, RealAndMemoryDisksFailAlike) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/locked.txt", "x");
  std::filesystem::permissions(dir + "/locked.txt", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  std::filesystem::create_directory(dir + "/sub");
  MemoryDisk memory;
  memory.writeFile(dir + "/locked.txt", "x");
  memory.setReadOnly(dir + "/locked.txt");
  memory.makeDirectory(dir + "/sub");

  std::unique_ptr<Disk> real = makeRealDisk();
  struct Case {
    std::string path;
    OpenMode mode;
    int number;
  } cases[] = {
      {dir + "/missing.txt", OpenMode::kRead, 53},
      {dir + "/nodir/x.txt", OpenMode::kCreate, 76},
      {dir + "/sub", OpenMode::kCreate, 75},
      {dir + "/sub", OpenMode::kRead, 75},
      {dir + "/new.txt", OpenMode::kReadCreate, 0},
  };
  bool root = isSuperuser();
  for (const Case& c : cases) {
    EXPECT_EQ(c.number, openError(*real, c.path, c.mode)) << c.path;
    EXPECT_EQ(c.number, openError(memory, c.path, c.mode)) << c.path;
  }
  if (!root) {
    EXPECT_EQ(75, openError(*real, dir + "/locked.txt", OpenMode::kAppend));
  }
  EXPECT_EQ(75, openError(memory, dir + "/locked.txt", OpenMode::kAppend));
  EXPECT_EQ(0, openError(*real, dir + "/locked.txt", OpenMode::kReadCreate));
}

// An open file's size and status follow what is written to it and its
// emptying, on both sides alike.
TEST(DiskTest, OpenFileSizeFollowsItsWrites) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/grown.txt", "abc");
  MemoryDisk memory;
  memory.writeFile(dir + "/grown.txt", "abc");
  std::unique_ptr<Disk> real = makeRealDisk();
  for (Disk* disk : {static_cast<Disk*>(real.get()), static_cast<Disk*>(&memory)}) {
    std::unique_ptr<HostFile> file = disk->open(dir + "/grown.txt", OpenMode::kAppend);
    EXPECT_EQ(3u, file->size());
    // Appending still takes a position: the caller passes the old length, 3, and four more bytes
    // make 7.
    file->writeAt(3, "defg", 4);
    EXPECT_EQ(7u, file->size());
    // Asked again of the open file, so a status remembered from the opening, with size 3, would
    // fail here.
    EXPECT_EQ(7u, file->status().size);
    file->truncate();
    EXPECT_EQ(0u, file->status().size);
    EXPECT_EQ(0u, file->size());
  }
}

TEST(DiskTest, NamesOfWhatIsNoDirectoryAreNothing) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/sub/a.txt", "x");
  writeFile(dir + "/file.txt", "x");
  MemoryDisk memory;
  memory.writeFile(dir + "/sub/a.txt", "x");
  memory.writeFile(dir + "/file.txt", "x");
  std::unique_ptr<Disk> real = makeRealDisk();
  for (Disk* disk : {static_cast<Disk*>(real.get()), static_cast<Disk*>(&memory)}) {
    EXPECT_EQ(std::vector<std::string>{"a.txt"}, disk->names(dir + "/sub"));
    EXPECT_FALSE(disk->names(dir + "/missing"));
    EXPECT_FALSE(disk->names(dir + "/file.txt"));
  }
  for (Disk* disk : {static_cast<Disk*>(real.get()), static_cast<Disk*>(&memory)}) {
    EXPECT_EQ(0, disk->directoryError(dir + "/sub"));
    EXPECT_EQ(76, disk->directoryError(dir + "/missing"));
    EXPECT_EQ(76, disk->directoryError(dir + "/file.txt"));
  }
  memory.setUnreadable(dir + "/sub");
  EXPECT_FALSE(memory.names(dir + "/sub"));
  EXPECT_EQ(70, memory.directoryError(dir + "/sub"));
#ifndef _WIN32  // Windows has no permission bits to take a directory's listing away
  if (!isSuperuser()) {
    chmod((dir + "/sub").c_str(), 0);
    EXPECT_FALSE(real->names(dir + "/sub"));
    EXPECT_EQ(70, real->directoryError(dir + "/sub"));
    chmod((dir + "/sub").c_str(), 0755);
  }
#endif
}

TEST(DiskTest, FullDiskKeepsWhatFitAndFailsWith61) {
  MemoryDisk disk;
  // Five bytes go in first, leaving room for five of the next eight. So "6789A" is kept, "BCD" is
  // lost, and the write must still fail.
  disk.setCapacity(10);
  std::unique_ptr<HostFile> file = disk.open("OUT.TXT", OpenMode::kCreate);
  file->writeAt(0, "12345", 5);
  try {
    file->writeAt(5, "6789ABCD", 8);
    // Reached only when the write did not throw.
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(61, failure.number());
  }
  EXPECT_EQ("123456789A", disk.content("OUT.TXT"));
}

TEST(FilesTest, ProtectedInputsAreNeverOpenedForWriting) {
  MemoryDisk disk;
  disk.writeFile("SORT.DTA", "Title\r\n");
  disk.writeFile("FILEINFO.DAT", "data");
  Files files(disk, Drives{});
  // Given in another case than the file has on the disk; protection must hold all the same.
  files.protect("sort.dta");
  files.protect("FILEINFO.DAT");
  // Protecting a name that is not there is allowed and must not keep the program from creating it
  // later, as the last line does.
  files.protect("MISSING.DAT");
  // The last spelling names the same file by way of the current directory, so comparing the text
  // of names alone would miss it.
  for (const char* name : {"SORT.DTA", "Sort.Dta", "fileinfo.dat", ".\\SORT.DTA"}) {
    for (OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend}) {
      try {
        files.open(name, mode);
        FAIL() << name;
      } catch (const Failure& failure) {
        EXPECT_EQ(55, failure.number()) << name;
      }
    }
  }
  // Unchanged content shows that the refusal came before anything was emptied.
  EXPECT_EQ("Title\r\n", disk.content("SORT.DTA"));
  EXPECT_EQ("data", disk.content("FILEINFO.DAT"));
  // Protection is against writing only. Neither of these two opens may throw, as a Failure here
  // would fail the test.
  files.open("SORT.DTA", OpenMode::kRead);
  files.open("MISSING.DAT", OpenMode::kCreate);
}

// Two host files whose names differ only in case are one name to DOS; the
// one not read is the board's file all the same.
TEST(FilesTest, EveryCaseOfAProtectedNameIsProtected) {
  // The memory disk tells case apart, so each pair below is two separate files with their own
  // content.
  MemoryDisk disk;
  disk.writeFile("SORT.DTA", "read\r\n");
  disk.writeFile("sort.dta", "kept\r\n");
  disk.writeFile("SUB/FileInfo.Dat", "data");
  disk.writeFile("SUB/FILEINFO.DAT", "more");
  Files files(disk, Drives{});
  // Each name is protected in one spelling only, and the second matches neither file's case
  // exactly; still both files of each pair must be refused.
  files.protect("SORT.DTA");
  files.protect("SUB\\fileinfo.dat");
  for (const char* name : {"sort.dta", "SORT.DTA", "SUB\\FILEINFO.DAT", "SUB\\FileInfo.Dat"})
    EXPECT_EQ(kFileAlreadyOpen, errorOf([&] { files.open(name, OpenMode::kCreate); })) << name;
  EXPECT_EQ("kept\r\n", disk.content("sort.dta"));
  EXPECT_EQ("data", disk.content("SUB/FileInfo.Dat"));
  EXPECT_EQ("more", disk.content("SUB/FILEINFO.DAT"));
}

TEST(FilesTest, ProtectionFollowsLinksOnTheRealDisk) {
  SKIP_ON_WINDOWS("symbolic links");
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/SORT.DTA", "Title\r\n");
  std::filesystem::create_hard_link(dir + "/SORT.DTA", dir + "/HARD.TXT");
  std::filesystem::create_symlink("SORT.DTA", dir + "/SOFT.TXT");
  std::unique_ptr<Disk> disk = makeRealDisk();
  Files files(*disk, Drives{});
  files.protect(dir + "/SORT.DTA");
  for (const char* name : {"/HARD.TXT", "/soft.txt"}) {
    try {
      files.open(dir + name, OpenMode::kCreate);
      FAIL() << name;
    } catch (const Failure& failure) {
      EXPECT_EQ(55, failure.number());
    }
  }
  EXPECT_EQ("Title\r\n", readFile(dir + "/SORT.DTA"));
}

// A disk on which another process swaps a name for a second name of the
// catalogue at the last moment: as the program opens it.
class SwappingDisk : public MemoryDisk {
 public:
  explicit SwappingDisk(std::string name) : name_(std::move(name)) {}
  // The swap comes just before the real open, so a check of the path made earlier saw the harmless
  // old file. Only the status of the opened file can tell that it is now the catalogue.
  std::unique_ptr<HostFile> open(const std::string& path, OpenMode mode) override {
    if (path == name_) {
      // The name is freed first and then given to the catalogue. Both calls are the disk's own
      // members, which hide the C functions of the same names.
      remove(path);
      link("FILEINFO.DAT", path);
    }
    return MemoryDisk::open(path, mode);
  }

 private:
  std::string name_;
};

TEST(FilesTest, OutputSwappedForAnInputAtTheOpenLeavesTheInputWhole) {
  for (OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend}) {
    // A new disk for each mode, because the swap uses up the old FILEA.BBS.
    SwappingDisk disk("FILEA.BBS");
    disk.writeFile("FILEINFO.DAT", "catalogue");
    disk.writeFile("FILEA.BBS", "old listing");
    Files files(disk, Drives{});
    files.protect("FILEINFO.DAT");
    EXPECT_EQ(kFileAlreadyOpen, errorOf([&] { files.open("FILEA.BBS", mode); }));
    // For kCreate this holds only if the file is checked between opening and emptying; emptying as
    // part of the open would already have wiped the catalogue.
    EXPECT_EQ("catalogue", disk.content("FILEINFO.DAT"));
  }
}

// Opening never waits on a named pipe, and only a regular file is opened.
TEST(DiskTest, RealDiskOpensOnlyRegularFilesAndNeverWaits) {
  SKIP_ON_WINDOWS("named pipes in the file system and /dev/null");
  std::string dir = makeScratchDirectory();
#ifndef _WIN32
  ASSERT_EQ(0, mkfifo((dir + "/PIPE").c_str(), 0644));
#endif
  std::unique_ptr<Disk> real = makeRealDisk();
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadCreate, OpenMode::kCreate, OpenMode::kAppend})
    EXPECT_EQ(75, openError(*real, dir + "/PIPE", mode));
  EXPECT_EQ(75, openError(*real, "/dev/null", OpenMode::kAppend));
  // Opened to be written anew, a file keeps its content until emptied.
  writeFile(dir + "/OUT.TXT", "before");
  std::unique_ptr<HostFile> file = real->open(dir + "/OUT.TXT", OpenMode::kCreate);
  EXPECT_EQ("before", readFile(dir + "/OUT.TXT"));
  file->truncate();
  EXPECT_EQ("", readFile(dir + "/OUT.TXT"));
}

// The scratch file is made anew whatever has its name: a link goes and
// what it pointed to stays as it was.
TEST(DiskTest, ScratchFileIsMadeAnewNeverThroughALink) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/KEEP.TXT", "precious");
  // A symbolic link only where an ordinary user may make one.
  if (kPosixHost) std::filesystem::create_symlink("KEEP.TXT", dir + "/SOFT.$$$");
  std::filesystem::create_hard_link(dir + "/KEEP.TXT", dir + "/HARD.$$$");
  std::unique_ptr<Disk> real = makeRealDisk();
  MemoryDisk memory;
  memory.writeFile("KEEP.TXT", "precious");
  memory.link("KEEP.TXT", "HARD.$$$");
  memory.makeDirectory("DIR.$$$");
  struct Case {
    Disk& disk;
    std::string prefix;
    const char* name;
  };
  for (const Case& c : {Case{*real, dir + "/", "SOFT.$$$"}, Case{*real, dir + "/", "HARD.$$$"},
                        Case{memory, "", "HARD.$$$"}}) {
    if (!kPosixHost && std::string(c.name) == "SOFT.$$$") continue;
    std::unique_ptr<HostFile> file = c.disk.open(c.prefix + c.name, OpenMode::kScratch);
    file->writeAt(0, "listing", 7);
    EXPECT_FALSE(sameFile(file->status(), c.disk.status(c.prefix + "KEEP.TXT"))) << c.name;
  }
  EXPECT_EQ("precious", readFile(dir + "/KEEP.TXT"));
  if (kPosixHost) {
    EXPECT_EQ("listing", readFile(dir + "/SOFT.$$$"));
  }
  EXPECT_EQ("precious", memory.content("KEEP.TXT"));
  EXPECT_EQ("listing", memory.content("HARD.$$$"));
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/DIR.$$$"));
  EXPECT_EQ(75, openError(*real, dir + "/DIR.$$$", OpenMode::kScratch));
  EXPECT_EQ(75, openError(memory, "DIR.$$$", OpenMode::kScratch));
}

// A file to be read that is missing is created only where no entry has
// its name: a link is followed to read what it reaches, never to create
// what it names.
TEST(DiskTest, MissingFileToReadIsCreatedNeverThroughALink) {
  SKIP_ON_WINDOWS("symbolic links");
  std::string dir = makeScratchDirectory();
  std::string outside = makeScratchDirectory();  // a mount point, empty
  writeFile(dir + "/REAL.DAT", "records");
  std::filesystem::create_symlink("REAL.DAT", dir + "/LINKED.DAT");
  std::filesystem::create_symlink(outside + "/FILEINFO.DAT", dir + "/GONE.DAT");
  std::filesystem::create_symlink("GONE.DAT", dir + "/CHAIN.DAT");
  std::unique_ptr<Disk> real = makeRealDisk();
  struct Case {
    const char* name;
    int error;
    std::string read;  // what is read when it opens, else where the link leads
  } cases[] = {
      {"NEW.DAT", 0, ""},
      {"REAL.DAT", 0, "records"},
      {"LINKED.DAT", 0, "records"},
      {"GONE.DAT", 53, outside + "/FILEINFO.DAT"},
      {"CHAIN.DAT", 53, "GONE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/" + c.name;
    try {
      std::unique_ptr<HostFile> file = real->open(path, OpenMode::kReadCreate);
      EXPECT_EQ(0, c.error);
      std::string read(16, '\0');
      read.resize(file->readAt(0, read.data(), read.size()));
      EXPECT_EQ(c.read, read);
    } catch (const Failure& failure) {
      EXPECT_EQ(c.error, failure.number());
      EXPECT_EQ(path + ": a link to " + c.read + ", which leads to no file", failure.subject());
    }
  }
  EXPECT_EQ("", readFile(dir + "/NEW.DAT"));
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/GONE.DAT"));
}

// A view holds the file's bytes and NUL past its end, on either disk; a
// file cut short by another program while viewed reads NUL where it lost
// bytes, says so, and never faults, even for pages wholly past its new end.
TEST(DiskTest, ViewOfAFileCutShortReadsNulAndSaysSo) {
#ifdef _WIN32
  const size_t page = 4096;
#else
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
  std::string content(2 * page + 100, 'x');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/DATA", content);
  std::unique_ptr<Disk> real = makeRealDisk();
  MemoryDisk memory;
  memory.writeFile("DATA", content);
  for (auto [disk, path] : {std::pair<Disk*, std::string>{real.get(), dir + "/DATA"}, {&memory, "DATA"}}) {
    SCOPED_TRACE(path);
    std::unique_ptr<HostFile> file = disk->open(path, OpenMode::kRead);
    // Wider than the file by more than a page.
    const size_t n = content.size() + page + 7;
    std::unique_ptr<FileView> view = file->view(n);
    EXPECT_EQ(content, std::string(view->bytes(), content.size()));
    EXPECT_EQ(std::string(page + 7, '\0'), std::string(view->bytes() + content.size(), page + 7));
    EXPECT_FALSE(view->cutShort());
    file.reset();  // the view outlives the file's channel

    if (disk == real.get()) {
      // Windows refuses to cut short a file mapped into memory.
      if (!kPosixHost) continue;
      std::filesystem::resize_file(path, page / 2);
      EXPECT_EQ(content.substr(0, page / 2), std::string(view->bytes(), page / 2));
      EXPECT_EQ(std::string(page, '\0'), std::string(view->bytes() + page, page));
    } else {
      memory.writeFile(path, content.substr(0, page / 2));
    }
    EXPECT_TRUE(view->cutShort());
  }
}

}  // namespace
}  // namespace velmorix

namespace velmorix {
namespace {

// The names a directory holds, on either disk.
std::set<std::string> namesOn(Disk& disk, const std::string& directory) {
  std::vector<std::string> names = disk.names(directory).value_or(std::vector<std::string>());
  return {names.begin(), names.end()};
}

void writeVersion(NewVersion& version, const std::string& bytes) { version.writeAt(0, bytes.data(), bytes.size()); }

// A new version leaves the file as it was until it is put in place, then
// is the file, whole, under the file's name alone; dropped before, it
// leaves nothing. Both disks keep to this, or runs in memory prove nothing.
TEST(NewVersionTest, FileChangesOnlyWhenTheVersionIsPutInPlace) {
  std::string dir = makeScratchDirectory();
  std::unique_ptr<Disk> real = makeRealDisk();
  MemoryDisk memory;
  struct Case {
    Disk& disk;
    std::string dir;
  };
  for (const Case& c : {Case{*real, dir}, Case{memory, "board"}}) {
    SCOPED_TRACE(c.dir);
    std::string page = c.dir + "/PAGE.HTM";
    // A version left by a run that was killed is made anew.
    if (&c.disk == &memory) {
      memory.writeFile(page, "yesterday");
      memory.writeFile(c.dir + "/" + newVersionName("PAGE.HTM"), "left over");
    } else {
      writeFile(page, "yesterday");
      writeFile(c.dir + "/" + newVersionName("PAGE.HTM"), "left over");
    }
    const std::set<std::string> before = {"PAGE.HTM"};
    {
      std::unique_ptr<NewVersion> dropped = c.disk.createNewVersion(page);
      writeVersion(*dropped, "half a pa");
    }
    EXPECT_EQ(before, namesOn(c.disk, c.dir));
    std::unique_ptr<NewVersion> version = c.disk.createNewVersion(page);
    writeVersion(*version, "today's page");
    version->finish();
    std::unique_ptr<HostFile> old = c.disk.open(page, OpenMode::kRead);
    char held[16] = {};
    EXPECT_EQ(9u, old->readAt(0, held, sizeof held));
    EXPECT_STREQ("yesterday", held);
    // Windows renames over a file a reader holds open only from Windows 10
    // 1709 on, and wine not at all: there the reader lets go first.
    if (!kPosixHost && &c.disk == real.get()) old.reset();
    version->putInPlace();
    EXPECT_TRUE(version->ownerKept());
    version.reset();
    EXPECT_EQ(before, namesOn(c.disk, c.dir));
    EXPECT_EQ(12u, c.disk.status(page).size);
    // A missing file is made by its first version.
    std::unique_ptr<NewVersion> first = c.disk.createNewVersion(c.dir + "/NEW.HTM");
    first->finish();
    first->putInPlace();
    EXPECT_EQ(FileStatus::kFile, c.disk.status(c.dir + "/NEW.HTM").kind);
  }
  EXPECT_EQ("today's page", readFile(dir + "/PAGE.HTM"));
  EXPECT_EQ("today's page", memory.content("board/PAGE.HTM"));
}

// A version whose name another has taken since, as a second run writing
// the same file, is never put in place: it would put the other's bytes there.
TEST(NewVersionTest, VersionWhoseNameWasTakenIsNotPutInPlace) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/PAGE.HTM", "yesterday");
  std::unique_ptr<Disk> real = makeRealDisk();
  MemoryDisk memory;
  memory.writeFile(dir + "/PAGE.HTM", "yesterday");
  for (Disk* disk : {static_cast<Disk*>(real.get()), static_cast<Disk*>(&memory)}) {
    std::unique_ptr<NewVersion> first = disk->createNewVersion(dir + "/PAGE.HTM");
    // Windows holds a version exclusively while it is made: another cannot
    // take its name, and is refused with 55 itself.
    if (!kPosixHost && disk == real.get()) {
      EXPECT_EQ(55, errorOf([&] { disk->createNewVersion(dir + "/PAGE.HTM"); }));
      EXPECT_EQ(9u, disk->status(dir + "/PAGE.HTM").size);
      continue;
    }
    std::unique_ptr<NewVersion> second = disk->createNewVersion(dir + "/PAGE.HTM");
    writeVersion(*second, "half");
    EXPECT_EQ(55, errorOf([&] { first->putInPlace(); }));
    EXPECT_EQ(9u, disk->status(dir + "/PAGE.HTM").size);
  }
}

int newVersionError(Disk& disk, const std::string& path) {
  try {
    disk.createNewVersion(path);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

// What could not be written in place is not replaced either, on both disks.
TEST(NewVersionTest, FailsAsOpeningToWriteWould) {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/LOCKED.HTM", "kept");
  std::filesystem::permissions(dir + "/LOCKED.HTM", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  std::filesystem::create_directory(dir + "/SUB");
  std::unique_ptr<Disk> real = makeRealDisk();
  MemoryDisk memory;
  memory.writeFile(dir + "/LOCKED.HTM", "kept");
  memory.setReadOnly(dir + "/LOCKED.HTM");
  memory.makeDirectory(dir + "/SUB");
  for (Disk* disk : {static_cast<Disk*>(real.get()), static_cast<Disk*>(&memory)}) {
    EXPECT_EQ(75, newVersionError(*disk, dir + "/SUB"));
    EXPECT_EQ(76, newVersionError(*disk, dir + "/NODIR/PAGE.HTM"));
    if (disk == &memory || !isSuperuser()) {
      EXPECT_EQ(75, newVersionError(*disk, dir + "/LOCKED.HTM"));
    }
  }
  EXPECT_EQ("kept", readFile(dir + "/LOCKED.HTM"));
  EXPECT_EQ((std::set<std::string>{"LOCKED.HTM", "SUB"}), namesOn(*real, dir));
}

// A page that is a link into the web server's folder, through a link of
// links or to a file yet to be made, stays a link: the new version is made
// beside what it leads to and replaces that, with its permissions; a link
// planted at the version's own name is never followed.
TEST(NewVersionTest, LinkStaysALinkToTheNewFile) {
  SKIP_ON_WINDOWS("symbolic links and POSIX permission bits");
#ifndef _WIN32
  namespace fs = std::filesystem;
  std::string dir = makeScratchDirectory();
  std::string web = dir + "/web";
  fs::create_directories(dir + "/board");
  fs::create_directories(web);
  writeFile(web + "/ALLFILES.HTM", "yesterday");
  chmod((web + "/ALLFILES.HTM").c_str(), 0640);
  writeFile(dir + "/OUTSIDE", "precious");
  fs::create_symlink("../OUTSIDE", web + "/" + newVersionName("ALLFILES.HTM"));
  fs::create_symlink("../web/ALLFILES.HTM", dir + "/board/ALLFILES.HTM");
  fs::create_symlink("ALLFILES.HTM", dir + "/board/INDEX.HTM");  // a link to the link
  fs::create_symlink(web + "/NEWFILES.HTM", dir + "/board/NEWFILES.HTM");  // to no file yet
  std::unique_ptr<Disk> disk = makeRealDisk();
  for (const char* name : {"ALLFILES.HTM", "INDEX.HTM", "NEWFILES.HTM"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<NewVersion> version = disk->createNewVersion(dir + "/board/" + name);
    writeVersion(*version, std::string("new ") + name);
    version->finish();
    version->putInPlace();
    EXPECT_TRUE(fs::is_symlink(dir + "/board/" + name));
  }
  EXPECT_EQ("new INDEX.HTM", readFile(web + "/ALLFILES.HTM"));
  EXPECT_EQ("new NEWFILES.HTM", readFile(web + "/NEWFILES.HTM"));
  EXPECT_EQ(fs::perms(0640), fs::status(web + "/ALLFILES.HTM").permissions());
  EXPECT_EQ("precious", readFile(dir + "/OUTSIDE"));
  EXPECT_EQ((std::set<std::string>{"ALLFILES.HTM", "NEWFILES.HTM"}), namesOn(*disk, web));
  EXPECT_EQ((std::set<std::string>{"ALLFILES.HTM", "INDEX.HTM", "NEWFILES.HTM"}), namesOn(*disk, dir + "/board"));
#endif
}

}  // namespace
}  // namespace velmorix
