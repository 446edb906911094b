// The program as a process among others: a reader that goes away, a limit
// on file sizes, signals that ask it to stop, a terminal it may or may not
// own.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "catalogue/record.h"
#include "support/fixture.h"
#include "support/harness.h"
#include "support/memory_out.h"
#include "support/windows_skip.h"
#ifndef _WIN32
#include "support/posix/terminal_run.h"
#endif

namespace velmorix {
namespace {

constexpr const char* kBoardSortDta = "Test Board\r\nA AREAA First area\r\nB AREAB Second area\r\n";

// A board of a few hundred files in two areas, with their directories.
std::string makeBoard() {
  std::string dir = makeScratchDirectory();
  std::vector<FileInfoValues> files;
  for (int i = 1; i <= 300; ++i) files.push_back(fileIn(i % 2 ? 'A' : 'B', "FILE" + std::to_string(i) + ".ZIP"));
  writeFile(dir + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(dir + "/SORT.DTA", kBoardSortDta);
  writeFile(dir + "/AREAA/FILE1.ZIP", "x");
  writeFile(dir + "/AREAB/EXTRA.ZIP", "x");
  return dir;
}

// The headers' date, so that runs on either side of midnight agree.
const std::map<std::string, std::string> kFixedDate = {{"SOURCE_DATE_EPOCH", "644284800"}};

// A board without SORT.DTA, whose run fails with 53.
std::string makeFailingBoard() {
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", "");
  return dir;
}

std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

const std::vector<std::string> kOutputs = {"ALLFILES.TXT", "FILEA.BBS", "FILEB.BBS", "CHCKFILE.TXT"};

// The outputs of a run of the board undisturbed.
std::map<std::string, std::string> undisturbedOutputs() {
  std::string dir = makeBoard();
  EXPECT_EQ(0, runVelmorix(dir, {"BU", "FC"}, kFixedDate).status);
  std::map<std::string, std::string> outputs;
  for (const std::string& name : kOutputs) outputs[name] = readFile(dir + "/" + name);
  return outputs;
}

// A pipe whose reading end is already closed.
int pipeWithoutReader() {
  int ends[2];
#ifdef _WIN32
  if (_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) return -1;
#else
  if (pipe(ends) != 0) return -1;
#endif
  ::close(ends[0]);
  return ends[1];
}

TEST(ProcessEnd, GoneOutputOrErrorDropsWhatCannotBeShown) {
  std::map<std::string, std::string> expected = undisturbedOutputs();
  struct Case {
    const char* what;
    bool output;  // standard output, else standard error
    bool closed;  // closed outright, else a pipe without a reader
  };
  for (Case c : {Case{"output to a pipe without reader", true, false}, Case{"closed output", true, true},
                 Case{"error to a pipe without reader", false, false}, Case{"closed error", false, true}}) {
    SCOPED_TRACE(c.what);
    std::string dir = makeBoard();
    std::string catalogue = readFile(dir + "/FILEINFO.DAT");
    int fd = c.closed ? ProcessSetup::kClosed : pipeWithoutReader();
    ProcessSetup setup;
    setup.args = {"BU", "FC"};
    setup.environment = kFixedDate;
    (c.output ? setup.out : setup.err) = fd;
    ProcessResult result = finishVelmorix(dir, startVelmorix(dir, setup));
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(0, result.status);
    for (const std::string& name : kOutputs) EXPECT_TRUE(expected[name] == readFile(dir + "/" + name)) << name;
    EXPECT_EQ(catalogue, readFile(dir + "/FILEINFO.DAT"));
  }
  // A failing run keeps its status when nobody reads its error line.
  std::string dir = makeFailingBoard();
  ProcessSetup setup;
  setup.err = pipeWithoutReader();
  ProcessResult result = finishVelmorix(dir, startVelmorix(dir, setup));
  ::close(setup.err);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(53, result.status);
}

TEST(ProcessEnd, FileSizeLimitIsAFullDiskWithWhatFitKept) {
  SKIP_ON_WINDOWS("a POSIX shell and its limit on file sizes");
#ifndef _WIN32
  std::string full = undisturbedOutputs()["ALLFILES.TXT"];
  std::string dir = makeBoard();
  // 4 blocks of 512 bytes, far less than the listing.
  ProcessResult result = runVelmorix(dir, {"BU"}, kFixedDate, {"sh", "-c", "ulimit -f 4 && exec \"$@\"", "sh"});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(61, result.status);
  EXPECT_EQ(0u, result.err.rfind("velmorix: error 61: Disk full: ALLFILES.TXT", 0)) << result.err;
  std::string kept = readFile(dir + "/ALLFILES.TXT");
  EXPECT_EQ(2048u, kept.size());
  EXPECT_TRUE(full.substr(0, kept.size()) == kept);
#endif
}

// A board whose web page is a link into a web server's folder beside it,
// with the last run's pages and data: board/ and web/ in one directory.
std::string makePublishedBoard() {
  std::string dir = makeScratchDirectory();
  std::string board = makeBoard();
  std::filesystem::rename(board, dir + "/board");
  std::filesystem::create_directory(dir + "/web");
  EXPECT_EQ(0, runVelmorix(dir + "/board", {"HT", "JS", "NEW"}, {{"SOURCE_DATE_EPOCH", "644198400"}}).status);
  std::filesystem::rename(dir + "/board/ALLFILES.HTM", dir + "/web/ALLFILES.HTM");
  std::filesystem::create_symlink("../web/ALLFILES.HTM", dir + "/board/ALLFILES.HTM");
  return dir;
}

// Each file below a directory with its content; a link by where it leads.
std::map<std::string, std::string> filesBelow(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    std::string name = entry.path().lexically_relative(directory).string();
    if (entry.is_symlink())
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      files[name] = readFile(entry.path().string());
  }
  return files;
}

// A run stopped by a file-size limit or a full disk while it writes the
// page leaves the last run's pages and data byte for byte, the link a link,
// and nothing of its own beside them; a run that ends well replaces them.
TEST(ProcessEnd, FullDiskOrFileSizeLimitKeepsTheLastPagesAndData) {
  SKIP_ON_WINDOWS("a POSIX shell, its limit on file sizes, and symbolic links");
  const std::vector<std::string> words = {"NO", "HT", "JS", "NEW"};
  {
    SCOPED_TRACE("file-size limit");
    std::string dir = makePublishedBoard();
    std::map<std::string, std::string> before = filesBelow(dir);
    ProcessResult result =
        runVelmorix(dir + "/board", words, kFixedDate, {"sh", "-c", "ulimit -f 4 && exec \"$@\"", "sh"});
    EXPECT_EQ(61, result.status);
    EXPECT_EQ(0u, result.err.rfind("velmorix: error 61: Disk full: ALLFILES.HTM", 0)) << result.err;
    EXPECT_EQ(before, filesBelow(dir));

    ASSERT_EQ(0, runVelmorix(dir + "/board", words, kFixedDate).status);
    std::map<std::string, std::string> after = filesBelow(dir);
    EXPECT_EQ(before["board/ALLFILES.HTM"], after["board/ALLFILES.HTM"]);
    EXPECT_NE(std::string::npos, after["web/ALLFILES.HTM"].find("1990-06-02"));
    for (const char* name : {"web/ALLFILES.HTM", "board/NEWFILES.HTM", "board/ALLFILES.JSON"})
      EXPECT_NE(before[name], after[name]) << name;
    EXPECT_EQ(before.size(), after.size());
  }
  // A small file system of its own, mounted in a namespace of the test's
  // own and filled up to 16 KB, far less than the page.
  if (runCommand(".", {"unshare", "-m", "true"}).status != 0) GTEST_SKIP() << "no mount namespace here";
  SCOPED_TRACE("full disk");
  std::string dir = makePublishedBoard();
  std::map<std::string, std::string> before = filesBelow(dir);
  std::string mount = makeScratchDirectory();
  std::string after = makeScratchDirectory();
  const char* script =
      "mount -t tmpfs -o size=1m none \"$1\" && cp -a \"$2\"/. \"$1\"/ || exit 100\n"
      "dd if=/dev/zero of=\"$1/.fill\" bs=4096 2>/dev/null; truncate -s -16K \"$1/.fill\" || exit 100\n"
      "mount=$1 after=$3; shift 3; cd \"$mount/board\" && \"$@\"; status=$?\n"
      "rm \"$mount/.fill\" && cp -a \"$mount\"/. \"$after\"/; exit $status\n";
  ProcessResult result =
      runVelmorix(dir, words, kFixedDate, {"unshare", "-m", "sh", "-c", script, "sh", mount, dir, after});
  if (result.status == 100) GTEST_SKIP() << "no file system of its own here: " << result.err;
  EXPECT_EQ(61, result.status);
  EXPECT_EQ(0u, result.err.rfind("velmorix: error 61: Disk full: ALLFILES.HTM", 0)) << result.err;
  EXPECT_EQ(before, filesBelow(after));
}

// True when this machine lets a test hide /dev/null in a mount namespace.
bool canHideDevNull() { return runCommand(".", {"unshare", "-m", "mount", "-t", "tmpfs", "none", "/dev"}).status == 0; }

TEST(ProcessStart, ClosedStandardDescriptorsWithoutDevNullTakeNoBoardFile) {
  SKIP_ON_WINDOWS("a mount namespace to hide /dev/null in");
  if (!canHideDevNull()) GTEST_SKIP() << "no mount namespace to hide /dev/null in: needs unshare and root";
  // An area without a directory is warned of during the check, when the
  // board's files are open: a warning that must go nowhere.
  auto makeWarnedBoard = [] {
    std::string dir = makeBoard();
    writeFile(dir + "/SORT.DTA", std::string(kBoardSortDta) + "C AREAC Third area\r\n");
    return dir;
  };
  const std::vector<std::string> args = {"BU", "FC"};
  std::string undisturbed = makeWarnedBoard();
  ProcessResult expected = runVelmorix(undisturbed, args, kFixedDate);
  ASSERT_EQ(0, expected.status);
  ASSERT_NE(std::string::npos, expected.err.find("velmorix: warning: the path of area C")) << expected.err;
  for (auto [what, closing] : {std::pair{"input, output and error closed", "<&- >&- 2>&-"},
                               std::pair{"output and error closed", ">&- 2>&-"}, std::pair{"error closed", "2>&-"}}) {
    SCOPED_TRACE(what);
    std::string dir = makeWarnedBoard();
    // /dev covered by an empty file system: no /dev/null, as in a bare
    // chroot or container.
    std::string script = std::string("mount -t tmpfs none /dev && ! test -e /dev/null && exec \"$@\" ") + closing;
    ProcessResult result = runVelmorix(dir, args, kFixedDate, {"unshare", "-m", "sh", "-c", script, "sh"});
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(namesIn(undisturbed), namesIn(dir));
    for (const std::string& name : namesIn(dir)) {
      if (std::filesystem::is_directory(dir + "/" + name)) continue;
      EXPECT_TRUE(readFile(undisturbed + "/" + name) == readFile(dir + "/" + name)) << name;
    }
  }
}

TEST(ProcessStart, ClosedStandardDescriptorWithNoneToSpareEndsWith67BeforeAnyFile) {
  SKIP_ON_WINDOWS("a POSIX shell and its limit on open descriptors");
#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime cannot start in a process of two descriptors";
#endif
  // Two descriptors at most: the first closed one is filled, the second
  // cannot be.
  std::string dir = makeBoard();
  std::set<std::string> before = namesIn(dir);
  ProcessResult result = runVelmorix(dir, {"BU", "FC"}, kFixedDate,
                                     {"sh", "-c", "exec >&- 2>&- && ulimit -n 2 && exec \"$@\"", "sh"});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(67, result.status);
  EXPECT_EQ(before, namesIn(dir));
#endif
}

// A run of the board with BU FC held at its first screen (see HeldRun).
HeldRun startHeldBoardRun(const std::string& dir, bool* held) {
  ProcessSetup setup;
  setup.args = {"BU", "FC"};
  setup.environment = kFixedDate;
  return startHeldRun(dir, setup, held);
}

#ifndef _WIN32
// True when the process ends within the seconds; it stays to be waited for.
bool endsWithin(int pid, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
#endif

TEST(ProcessEnd, StopSignalEndsTheRunThroughTheTrap) {
  SKIP_ON_WINDOWS("POSIX signals");
#ifndef _WIN32
  // The run's log goes to a pipe that is full until the signal has been
  // sent, which holds the run at a known point: its first screen. Then the
  // pipe is read, or left full: the run ends either way.
  for (bool read : {true, false}) {
    SCOPED_TRACE(read ? "log read after the signal" : "log never read");
    std::string dir = makeBoard();
    std::string catalogue = readFile(dir + "/FILEINFO.DAT");
    bool held = false;
    HeldRun run = startHeldBoardRun(dir, &held);
    ASSERT_TRUE(held);
    kill(run.pid, SIGTERM);
    // Left unread, the log does not keep the run from ending.
    if (!read) {
      EXPECT_TRUE(endsWithin(run.pid, 20));
    }
    std::string log;
    ProcessResult result = finishHeldRun(dir, run, &log);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(143, result.status);
    EXPECT_EQ("velmorix: error 143: Stopped by SIGTERM\n", result.err);
    if (read) {
      EXPECT_NE(std::string::npos, log.find("Unrecoverable error --  143\nStopped by SIGTERM in module")) << log;
    }
    EXPECT_EQ(catalogue, readFile(dir + "/FILEINFO.DAT"));
    EXPECT_FALSE(fileExists(dir + "/ALLFILES.TXT"));
  }
#endif
}

// Writes bytes into a file in place, as the board updates its catalogue.
void writeInPlace(const std::string& path, uint64_t offset, const std::string& bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file.is_open());
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  EXPECT_FALSE(file.fail());
}

// The board writes into FILEINFO.DAT while a run that has loaded it is held
// before its listings: a record given to another file, or records cut
// away, fail the run with 62, and the listing holds none of that file; a
// download counted or an upload appended keeps every record's name and
// fails nothing.
TEST(ProcessEnd, CatalogueWrittenDuringTheRun) {
  std::map<std::string, std::string> expected = undisturbedOutputs();
  FileInfoValues newer = fileIn('B', "NEWER.ZIP");
  newer.description1 = "another file's description";
  const std::string catalogue = "/FILEINFO.DAT";
  const std::string changed =
      "velmorix: error 62: Input past end of file: FILEINFO.DAT, changed by another program during the run: "
      "record 2 no longer holds the file it was read with; run again\n";
  const std::string cut =
      "velmorix: error 62: Input past end of file: FILEINFO.DAT, cut short by another program while the run read "
      "it\n";
  struct Case {
    const char* what;
    uint64_t offset;  // where the bytes go; 0 for the end of the file
    std::string bytes;
    std::string error;
    bool cutAfterRecord1 = false;
  } cases[] = {
      {"another file in a record's place", recordOffset(2), fileInfoRecord(newer), changed},
      {"a download counted", recordOffset(2) + kDownloadCountOffset, "\x05", ""},
      {"an upload appended", 0, fileInfoRecord(newer), ""},
      {"all records but the first cut away", 0, "", cut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // On Windows the run reads the catalogue into memory once, whole: it
    // lists what it read, and sees no later change.
    const std::string error = kPosixHost ? c.error : "";
    std::string dir = makeBoard();
    ProcessSetup setup;
    setup.args = {"BU"};
    setup.environment = kFixedDate;
    bool held = false;
    HeldRun run = startHeldRun(dir, setup, &held);
    ASSERT_TRUE(held);
    if (c.cutAfterRecord1) {
      std::filesystem::resize_file(dir + catalogue, recordOffset(2));
    } else {
      writeInPlace(dir + catalogue, c.offset != 0 ? c.offset : readFile(dir + catalogue).size(), c.bytes);
    }
    ProcessResult result = finishHeldRun(dir, run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(error.empty() ? 0 : 62, result.status);
    EXPECT_EQ(error, result.err);
    std::string listing = readFile(dir + "/ALLFILES.TXT");
    EXPECT_EQ(std::string::npos, listing.find("another file's")) << listing;
    if (error.empty()) {
      EXPECT_TRUE(expected["FILEA.BBS"] == readFile(dir + "/FILEA.BBS"));
    }
  }
}

TEST(ProcessEnd, SignalIgnoredAtTheStartStaysIgnored) {
  SKIP_ON_WINDOWS("POSIX signals");
#ifndef _WIN32
  // As nohup starts a program: SIGHUP ignored.
  std::string dir = makeBoard();
  ProcessSetup setup;
  setup.args = {"BU", "FC"};
  setup.environment = kFixedDate;
  setup.runner = {"sh", "-c", "trap '' HUP && exec \"$@\"", "sh"};
  bool held = false;
  HeldRun run = startHeldRun(dir, setup, &held);
  ASSERT_TRUE(held);
  kill(run.pid, SIGHUP);
  ProcessResult result = finishHeldRun(dir, run);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  EXPECT_TRUE(undisturbedOutputs()["ALLFILES.TXT"] == readFile(dir + "/ALLFILES.TXT"));
#endif
}

#ifndef _WIN32
constexpr tcflag_t kPersonModes = ECHO | ICANON | ISIG;

// A key typed at the prompt of a run failing on makeFailingBoard's board
// ends it as the trap says, 53 and its line, with the terminal's modes
// given back.
void keyEndsTheFailingRun(TerminalRun& run) {
  ASSERT_EQ(1, ::write(run.masterForTyping(), "x", 1));
  std::optional<ProcessResult> result = run.finish(20);
  ASSERT_TRUE(result);
  EXPECT_EQ(53, result->status);
  EXPECT_EQ("velmorix: error 53: File not found: SORT.DTA\n", result->err);
  EXPECT_EQ(kPersonModes, run.localModes() & kPersonModes);
}
#endif

TEST(ProcessEnd, StopAtTheKeyPromptGivesTheTerminalBack) {
  SKIP_ON_WINDOWS("a pseudo-terminal and POSIX signals");
#ifndef _WIN32
  for (auto [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    std::string dir = makeFailingBoard();
    TerminalRun run(dir, {}, TerminalRun::Place::kForeground);
    ASSERT_EQ(kPersonModes, run.localModes() & kPersonModes);
    ASSERT_TRUE(run.waitForText("Hit any key to return to system", 20)) << run.drawn();
    ASSERT_TRUE(run.waitForModesOff(kPersonModes, 20));
    run.signal(signal);
    std::optional<ProcessResult> result = run.finish(20);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->exited);
    EXPECT_EQ(128 + signal, result->status);
    EXPECT_EQ(std::string("velmorix: error ") + std::to_string(128 + signal) + ": Stopped by " + name +
                  " after error 53: File not found: SORT.DTA\n",
              result->err);
    EXPECT_EQ(kPersonModes, run.localModes() & kPersonModes);
  }
#endif
}

// Signals that end a program, which the run does not handle itself: each
// ends it as it would without the key wait, with the terminal given back.
TEST(ProcessEnd, EndingSignalAtTheKeyPromptGivesTheTerminalBackAndEndsByIt) {
  SKIP_ON_WINDOWS("a pseudo-terminal and POSIX signals");
#ifndef _WIN32
  // No core files in the boards' directories.
  struct rlimit noCore = {0, 0};
  struct rlimit before {};
  getrlimit(RLIMIT_CORE, &before);
  setrlimit(RLIMIT_CORE, &noCore);
  // Not SIGSEGV, SIGBUS or SIGFPE: a sanitized build handles those itself.
  for (auto [signal, name] : {std::pair{SIGQUIT, "SIGQUIT"}, std::pair{SIGABRT, "SIGABRT"},
                              std::pair{SIGUSR1, "SIGUSR1"}, std::pair{SIGALRM, "SIGALRM"},
                              std::pair{SIGRTMIN + 1, "SIGRTMIN+1"}}) {
    SCOPED_TRACE(name);
    std::string dir = makeFailingBoard();
    TerminalRun run(dir, {}, TerminalRun::Place::kForeground);
    ASSERT_TRUE(run.waitForText("Hit any key to return to system", 20)) << run.drawn();
    ASSERT_TRUE(run.waitForModesOff(kPersonModes, 20));
    run.signal(signal);
    std::optional<ProcessResult> result = run.finish(20);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->exited);
    EXPECT_EQ(128 + signal, result->status);
    EXPECT_EQ(kPersonModes, run.localModes() & kPersonModes);
  }
  setrlimit(RLIMIT_CORE, &before);
#endif
}

// The signals of job control stop the program with the terminal given
// back; continued, it takes the key mode again and a key ends it.
TEST(ProcessEnd, StopAtTheKeyPromptGivesTheTerminalBackUntilContinued) {
  SKIP_ON_WINDOWS("a pseudo-terminal and job control");
#ifndef _WIN32
  for (auto [signal, name] : {std::pair{SIGTSTP, "SIGTSTP"}, std::pair{SIGTTIN, "SIGTTIN"},
                              std::pair{SIGTTOU, "SIGTTOU"}}) {
    SCOPED_TRACE(name);
    std::string dir = makeFailingBoard();
    TerminalRun run(dir, {}, TerminalRun::Place::kForegroundJob);
    ASSERT_TRUE(run.waitForText("Hit any key to return to system", 20)) << run.drawn();
    ASSERT_TRUE(run.waitForModesOff(kPersonModes, 20));
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("stop " + std::to_string(round));
      run.signal(signal);
      ASSERT_TRUE(run.waitForStop(20));
      EXPECT_EQ(kPersonModes, run.localModes() & kPersonModes);
      run.signal(SIGCONT);
      ASSERT_TRUE(run.waitForModesOff(kPersonModes, 20));
    }
    keyEndsTheFailingRun(run);
  }
#endif
}

TEST(ProcessEnd, KeyPromptEndsTheFailingRun) {
  SKIP_ON_WINDOWS("a pseudo-terminal");
#ifndef _WIN32
  std::string dir = makeFailingBoard();
  TerminalRun run(dir, {}, TerminalRun::Place::kForeground);
  ASSERT_TRUE(run.waitForText("Hit any key to return to system", 20));
  ASSERT_TRUE(run.waitForModesOff(kPersonModes, 20));
  keyEndsTheFailingRun(run);
#endif
}

TEST(ProcessEnd, FailureInTheTerminalsBackgroundAsksForNoKey) {
  SKIP_ON_WINDOWS("a pseudo-terminal and job control");
#ifndef _WIN32
  std::string dir = makeFailingBoard();
  TerminalRun run(dir, {}, TerminalRun::Place::kBackground);
  std::optional<ProcessResult> result = run.finish(20);
  ASSERT_TRUE(result) << "stopped by the terminal or no end: " << run.drawn();
  EXPECT_EQ(53, result->status);
  EXPECT_EQ(std::string::npos, result->out.find("Hit any key")) << result->out;
  EXPECT_EQ("velmorix: error 53: File not found: SORT.DTA\n", result->err);
  EXPECT_EQ(kPersonModes, run.localModes() & kPersonModes);
#endif
}

}  // namespace
}  // namespace velmorix

#include "run/run.h"

namespace velmorix {
namespace {

// Notes a stop, as the signal handler does, when the screen is cleared for
// the given time.
class StoppingDisplay : public LogDisplay {
 public:
  StoppingDisplay(StopRequest& stop, int clearing) : stop_(stop), clearing_(clearing) {}
  void clearing(const ScreenImage& screen) override {
    LogDisplay::clearing(screen);
    if (++cleared_ == clearing_) stop_.note(SIGTERM);
  }
  int clearings() const { return cleared_; }

 private:
  StopRequest& stop_;
  int clearing_;
  int cleared_ = 0;
};

struct StoppedRun {
  int status;
  std::map<std::string, std::string> files;
  std::string errors;
  std::string lastScreen;
  int clearings;
};

// A run of the board with the tail given, stopped at a clearing of the
// screen, on a disk that holds the files given beside the board.
StoppedRun runStoppedAt(int clearing, const std::string& tail = "BU FC",
                        const std::map<std::string, std::string>& before = {}) {
  MemoryDisk disk;
  for (const auto& [name, content] : before) disk.writeFile(name, content);
  disk.writeFile("FILEINFO.DAT", namedFileInfo({{"ONE.ZIP", 'A'}, {"TWO.ZIP", 'B'}, {"THREE.ZIP", 'B'}}));
  disk.writeFile("SORT.DTA", kBoardSortDta);
  disk.writeFile("AREAA/ONE.ZIP", "1");
  disk.writeFile("AREAB/EXTRA.ZIP", "2");
  StopRequest stop;
  StoppingDisplay display(stop, clearing);
  FixedClock clock{Date{6, 2, 1990}};
  MemoryOut out;
  MemoryOut errors;
  Host host{disk, Drives{}, display, clock, out, errors, stop};
  StoppedRun run;
  run.status = runProgram(tail, host);
  std::vector<std::string> names = disk.names("").value_or(std::vector<std::string>());
  for (const std::string& name : names)
    if (disk.status(name).kind == FileStatus::kFile) run.files[name] = disk.content(name);
  run.errors = errors.str();
  for (int row = 1; row <= ScreenImage::kRows; ++row) run.lastScreen += display.last().rowText(row) + "\n";
  run.clearings = display.clearings();
  return run;
}

TEST(StopRequest, EndsTheRunAtTheNextStepWithWhatWasWrittenKept) {
  StoppedRun whole = runStoppedAt(0);
  ASSERT_EQ(0, whole.status);
  for (int clearing = 1; clearing < whole.clearings; ++clearing) {
    SCOPED_TRACE("stop at clearing " + std::to_string(clearing));
    StoppedRun stopped = runStoppedAt(clearing);
    EXPECT_EQ(143, stopped.status);
    EXPECT_EQ("velmorix: error 143: Stopped by SIGTERM\n", stopped.errors);
    EXPECT_NE(std::string::npos, stopped.lastScreen.find("Stopped by SIGTERM in module ZOTRAVE1 at address"));
    EXPECT_EQ(std::string::npos, stopped.lastScreen.find("THANK YOU"));
    // Each file is the whole run's or the start of it: written out as far
    // as the run got, and nothing after the stop.
    for (const auto& [name, content] : stopped.files) {
      if (name == "TEMP2.$$$") continue;
      ASSERT_TRUE(whole.files.count(name)) << name;
      EXPECT_EQ(0u, whole.files[name].rfind(content, 0)) << name;
    }
  }
  // A stop after the last step leaves a finished run finished.
  EXPECT_EQ(0, runStoppedAt(whole.clearings).status);
}

// The pages, the feed and the data of the last run stay as they were until
// a run ends well, whatever step a stop comes in, and then all are new.
TEST(StopRequest, PagesAndDataStayTheLastRunsUntilTheRunEndsWell) {
  const std::map<std::string, std::string> lastRun = {
      {"ALLFILES.HTM", "last page"},
      {"NEWFILES.HTM", "last new page"},
      {"NEWFILES.XML", "last feed"},
      {"ALLFILES.JSON", "last data"}};
  const std::string tail = "BU FC HT JS NEW";
  StoppedRun whole = runStoppedAt(0, tail, lastRun);
  ASSERT_EQ(0, whole.status);
  for (const auto& [name, content] : lastRun) EXPECT_NE(content, whole.files[name]) << name;
  for (int clearing = 1; clearing < whole.clearings; ++clearing) {
    SCOPED_TRACE("stop at clearing " + std::to_string(clearing));
    StoppedRun stopped = runStoppedAt(clearing, tail, lastRun);
    EXPECT_EQ(143, stopped.status);
    for (const auto& [name, content] : lastRun) EXPECT_EQ(content, stopped.files[name]) << name;
    for (const auto& [name, content] : stopped.files) EXPECT_NE('.', name[0]) << name;
  }
}

}  // namespace
}  // namespace velmorix

namespace velmorix {
namespace {

TEST(BoardLock, SecondRunAtOnceFailsWith70AndTheFirstEndsAsAlone) {
  std::map<std::string, std::string> expected = undisturbedOutputs();
  std::string dir = makeBoard();
  std::set<std::string> before = namesIn(dir);
  bool held = false;
  HeldRun first = startHeldBoardRun(dir, &held);
  ASSERT_TRUE(held);
  ProcessResult second = runVelmorix(dir, {"BU", "FC"}, kFixedDate);
  EXPECT_EQ(70, second.status);
  EXPECT_EQ("velmorix: error 70: Permission denied: another run holds the board\n", second.err);
  EXPECT_NE(std::string::npos, second.out.find("Permission denied in module ZOTRAVE1 at address 0003:0000"));
  EXPECT_EQ(before, namesIn(dir));  // the second run made nothing
  ProcessResult result = finishHeldRun(dir, first);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  for (const std::string& name : kOutputs) EXPECT_TRUE(expected[name] == readFile(dir + "/" + name)) << name;
  // Nothing but the outputs is left: no lock file.
  std::set<std::string> after = before;
  after.insert(kOutputs.begin(), kOutputs.end());
  EXPECT_EQ(after, namesIn(dir));
  // The lock goes with the run.
  EXPECT_EQ(0, runVelmorix(dir, {"NO"}, kFixedDate).status);
}

// A disk whose directories cannot be locked, as on some network file systems.
class UnlockableDisk : public MemoryDisk {
 public:
  LockResult lock(const std::string&) override { return {}; }
};

TEST(BoardLock, HeldLockFailsTheRunBeforeAnyFileAndUnlockableBoardWarns) {
  MemoryRun run;
  run.putBoard(numberedFileInfo(2), "Board\r\nA\r\n");
  {
    LockResult other = run.disk.lock(".");
    ASSERT_EQ(LockResult::kHeld, other.state);
    EXPECT_EQ(70, run.run("BU"));
    EXPECT_EQ("velmorix: error 70: Permission denied: another run holds the board\n", run.errors.str());
    EXPECT_FALSE(run.disk.exists("ALLFILES.TXT"));
    EXPECT_FALSE(run.disk.exists("FILEA.BBS"));
  }
  run.errors.clear();
  EXPECT_EQ(0, run.run("BU"));
  EXPECT_EQ("", run.errors.str());
  // After the run, whether it failed or not, the board is free again.
  EXPECT_EQ(LockResult::kHeld, run.disk.lock(".").state);

  UnlockableDisk disk;
  disk.writeFile("FILEINFO.DAT", numberedFileInfo(2));
  disk.writeFile("SORT.DTA", "Board\r\nA\r\n");
  LogDisplay display;
  FixedClock clock{Date{6, 2, 1990}};
  MemoryOut out;
  MemoryOut errors;
  Host host{disk, Drives{}, display, clock, out, errors};
  EXPECT_EQ(0, runProgram("", host));
  EXPECT_EQ("velmorix: warning: the board's directory cannot be locked; a second run at once is not kept out\n",
            errors.str());
  EXPECT_TRUE(disk.exists("ALLFILES.TXT"));
}

}  // namespace
}  // namespace velmorix
