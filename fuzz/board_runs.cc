// Runs the real program on random board directories and checks how each
// run ends: normally with status 0, or in the trap with an error number of
// the table and its one line on standard error; never by a signal, a
// sanitizer report or a hang; and always with FILEINFO.DAT and SORT.DTA as
// they were, bytes and modification time. A board of plain files and
// directories is also run in memory, which must end with the same status
// and leave the same files. Now and then a board that ended normally is run
// twice at once: the second run must fail at once with error 70 and change
// nothing, and the first must end as the run alone did, with the same files.
//
// usage: board-runs PROGRAM [SECONDS [KEEP-DIRECTORY [SEED]]]
// A board that breaks a rule is copied to KEEP-DIRECTORY (default
// board-runs-findings) with the command line and environment of its run;
// the seed, printed at the end, makes the same boards again.
//
// usage: board-runs --compare OLD NEW [BOARDS [KEEP-DIRECTORY [SEED]]]
// Runs two builds of the program on the same random boards, each board
// under its own command line and under every set of the switches BU, FC,
// UN, NA, NH, DES, NO, HE, HT and JS, each run on a fresh copy of the board, and
// compares what they leave: every file of the board, the plain log,
// standard error and the exit status. A board on which they differ is
// kept with the first difference. A change that must keep every output
// byte is proved by comparing the binary before it with the one after.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fuzz_check.h"
#include "support/fixture.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using velmorix::FileInfoValues;

namespace {

constexpr int kTimeoutSeconds = 30;

std::mt19937_64 generator;

size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(generator); }
bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
template <typename T>
const T& pick(const std::vector<T>& from) { return from[below(from.size())]; }

std::string randomBytes(size_t most) {
  std::string bytes(below(most + 1), '\0');
  for (char& c : bytes) c = static_cast<char>(below(256));
  return bytes;
}

std::string randomCase(std::string text) {
  for (char& c : text)
    if (std::isalpha(static_cast<unsigned char>(c)) && chance(50)) c = static_cast<char>(c ^ 0x20);
  return text;
}

// File names as boards and hosts hold them: DOS names, long ones, and ones
// with blanks, control bytes and bytes above 127.
std::string randomFileName() {
  static const std::vector<std::string> names = {"CHESS.ZIP", "README.TXT", "GAMES.ARC", "A.B", "X",
                                                 "FILE1.ZIP", "LONGNAME.EXTS", "TEMP2.$$$", "SORT.DTA"};
  switch (below(5)) {
    case 0: return pick(names);
    case 1: return randomCase(pick(names));
    case 2: {
      std::string name;
      for (size_t i = 1 + below(8); i > 0; --i) name += static_cast<char>('A' + below(26));
      if (chance(70)) {
        name += '.';
        for (size_t i = 1 + below(3); i > 0; --i) name += static_cast<char>('0' + below(10));
      }
      return name;
    }
    case 3: return "long file name " + std::to_string(below(1000)) + ".text";
    default: {
      std::string name = randomBytes(14);
      std::string clean;
      for (char c : name)
        if (c != '/' && c != '\0') clean += c;
      return clean.empty() || clean == "." || clean == ".." ? "Q" : clean;
    }
  }
}

std::string randomCatalogue() {
  if (chance(15)) return randomBytes(1200);
  if (chance(1)) return velmorix::numberedFileInfo(3999 + static_cast<int>(below(3)));  // about the capacity
  std::vector<std::string> records;
  for (size_t i = below(30); i > 0; --i) {
    FileInfoValues values;
    values.name = chance(90) ? randomFileName().substr(0, 13) : randomBytes(13);
    values.counted = chance(30);
    values.areaLetter = chance(85) ? static_cast<char>('A' + below(6)) : static_cast<char>(below(256));
    values.date = chance(80) ? "06-02-90" : randomBytes(8);
    values.description1 = chance(80) ? "Description of file " + std::to_string(i) : randomBytes(40);
    values.description2 = chance(50) ? "" : randomBytes(40);
    values.uploader = chance(50) ? "Sysop" : randomBytes(30);
    values.downloads = static_cast<int16_t>(below(65536));
    // Sizes up to a few million, or any power of two a 6-byte real holds.
    values.size = chance(70) ? static_cast<double>(below(2000000))
                             : std::ldexp(1.0, static_cast<int>(below(240)) - 120);
    std::string record = velmorix::fileInfoRecord(values);
    // Now and then a few bytes anywhere in the record are wrong.
    for (size_t flips = chance(20) ? below(6) : 0; flips > 0; --flips)
      record[below(record.size())] = static_cast<char>(below(256));
    records.push_back(record);
  }
  std::string file = velmorix::fileInfoFile(records);
  if (chance(20)) file.resize(below(file.size() + 1));
  return file;
}

std::string lineEnd() {
  switch (below(10)) {
    case 0: return "\r";
    case 1: return "\n";
    default: return "\r\n";
  }
}

std::string randomAreaFile(const std::vector<std::string>& paths) {
  if (chance(8)) return randomBytes(300);
  std::string file = chance(10) ? std::string(70, 'T') : randomCase("Velmorix Test Board");
  for (size_t i = chance(3) ? 25 + below(3) : below(9); i > 0; --i) {
    file += lineEnd();
    if (chance(5)) continue;  // an empty row
    std::string letter = chance(85) ? std::string(1, static_cast<char>('A' + below(6))) : randomBytes(2);
    std::string description = chance(10) ? std::string(90, 'D') : randomCase("Files of the area  " + std::to_string(i));
    file += randomCase(letter) + (chance(50) ? " " : "\t ") + pick(paths) + "  " + description;
  }
  if (chance(70)) file += lineEnd();
  if (chance(10)) file += "\x1A" + randomBytes(10);
  return file;
}

void put(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// An old modification time, so that any write to the file shows.
void ageFile(const fs::path& path) {
  struct timespec times[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

struct Snapshot {
  bool exists = false;
  std::string content;
  struct timespec modified {};
};

Snapshot snapshot(const fs::path& path) {
  Snapshot shot;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return shot;
  shot.exists = true;
  // Only a plain file is read: a named pipe would block.
  if (S_ISREG(st.st_mode)) shot.content = velmorix::readFile(path.string());
  shot.modified = st.st_mtim;
  return shot;
}

// The names in a board directory that stand for an input file in DOS, in
// any case.
std::vector<std::string> inputNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "FILEINFO.DAT" || upper == "SORT.DTA") names.push_back(name);
  }
  return names;
}

struct Board {
  fs::path dir;
  std::string catalogueName, areaFileName;
  std::vector<std::string> args;
  std::vector<std::string> environment;
};

Board makeBoard(const fs::path& dir) {
  Board board;
  board.dir = dir;
  fs::create_directories(dir);
  fs::create_directories(dir / "CDRIVE" / "COMM");
  // Half the boards hold only plain files and directories, so that they
  // can be compared with a run in memory.
  bool plain = chance(50);
  board.environment.push_back("VELMORIX_DRIVE_C=" + (dir / "CDRIVE").string());
  board.environment.push_back("SOURCE_DATE_EPOCH=644284800");  // 06-02-1990, as in memory

  std::vector<std::string> paths = {"AREAA", "AREAB\\", "areab", "C:\\COMM", "c:\\comm\\", "", ".",
                                    "NOWHERE\\X", "D:\\UNMAPPED", "AREAA\\SUB", "..\\AREAA", "CHESS.ZIP",
                                    "BAD|NAME", std::string(120, 'P')};
  const fs::path areaDirectories[] = {dir / "AREAA", dir / "AREAB", dir / "CDRIVE" / "COMM"};
  for (const fs::path& area : areaDirectories) {
    fs::create_directories(area);
    for (size_t i = below(12); i > 0; --i) {
      fs::path file = area / randomFileName();
      if (fs::exists(fs::symlink_status(file))) continue;
      switch (plain ? 11 : below(12)) {
        case 0: fs::create_directory(file); break;
        case 1: fs::create_symlink(dir / "FILEINFO.DAT", file); break;
        case 2: fs::create_symlink(file / "dangling", file); break;
        case 3: mkfifo(file.c_str(), 0644); break;
        default: put(file, randomBytes(40)); break;
      }
    }
  }

  std::string catalogue = randomCatalogue();
  board.catalogueName = pick(std::vector<std::string>{"FILEINFO.DAT", "fileinfo.dat", "FileInfo.Dat"});
  board.areaFileName = pick(std::vector<std::string>{"SORT.DTA", "sort.dta"});
  if (chance(92)) put(dir / board.catalogueName, catalogue);
  if (chance(95)) put(dir / board.areaFileName, randomAreaFile(paths));
  // Inputs under a second name that differs only in case.
  if (chance(5)) put(dir / randomCase(board.catalogueName), randomCatalogue());
  if (chance(5)) put(dir / randomCase(board.areaFileName), randomAreaFile(paths));
  // An input that is no plain file: a named pipe would block a reader.
  if (!plain && chance(4)) {
    const std::string& name = chance(50) ? board.catalogueName : board.areaFileName;
    fs::remove(dir / name);
    if (chance(50)) mkfifo((dir / name).c_str(), 0644); else fs::create_directory(dir / name);
  }
  // Output names that stand for an input under another name.
  if (!plain && chance(10)) fs::create_symlink(board.areaFileName, dir / "ALLFILES.TXT");
  if (!plain && chance(10) && fs::is_regular_file(fs::symlink_status(dir / board.catalogueName)))
    fs::create_hard_link(dir / board.catalogueName, dir / "FILEA.BBS");
  if (chance(3)) fs::create_directory(dir / "CHCKFILE.TXT");
  for (const std::string& name : inputNames(dir)) ageFile(dir / name);

  if (!plain && chance(5)) fs::create_symlink(board.areaFileName, dir / "NEWFILES.TXT");
  if (!plain && chance(5)) fs::create_symlink(board.catalogueName, dir / "HEALTH.TXT");
  std::vector<std::string> words = {"BU",     "FC", "UN", "NA",    "NH",   "DES",  "NO",  "HE",
                                    "HT",     "JS", "BUILD", "NAMES", "HEALTH", "X", "/Q",  "NEW",
                                    "NEW0",   "NEW30", "NEW99999999999"};
  std::vector<std::string> listingNames = {"AOUT.TXT", "ASUB\\LIST.TXT", "AFILEINFO.DAT", "Asort.dta", "A",
                                           "AAREAA\\OUT.TXT", "AC:\\OUT.TXT", "AAREAB", "A\"Q\"", "AA..B",
                                           "ANOWHERE\\X.TXT", "AFILEA.BBS", "ATEMP2.$$$",
                                           "ANEWFILES.TXT"};
  for (size_t i = below(6); i > 0; --i) board.args.push_back(randomCase(chance(80) ? pick(words) : pick(listingNames)));
  if (chance(10)) board.args.push_back(randomBytes(8));
  return board;
}

struct Outcome {
  bool exited = false;
  int status = 0;
  bool timedOut = false;
  std::string err;
  std::string out;  // the plain log, when asked for
};

Outcome runProgram(const std::string& program, const Board& board, bool keepLog = false) {
  fs::path errPath = board.dir.string() + ".err";
  fs::path outPath = board.dir.string() + ".out";
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(board.dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = keepLog ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : open("/dev/null", O_WRONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : board.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = board.environment;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "VELMORIX_DRIVE_", 15) != 0 && std::strncmp(*e, "SOURCE_DATE_EPOCH=", 18) != 0)
        env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  Outcome outcome;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  outcome.exited = !outcome.timedOut && WIFEXITED(wstatus);
  outcome.status = outcome.exited ? WEXITSTATUS(wstatus) : -1;
  outcome.err = velmorix::readFile(errPath.string());
  fs::remove(errPath);
  if (keepLog) {
    outcome.out = velmorix::readFile(outPath.string());
    fs::remove(outPath);
  }
  return outcome;
}

bool sameSnapshot(const Snapshot& a, const Snapshot& b) {
  return a.exists == b.exists && a.content == b.content && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

// The rules a run broke, empty when it kept them all.
std::vector<std::string> brokenRules(const Outcome& outcome, const Board& board,
                                     const std::vector<std::pair<std::string, Snapshot>>& inputs) {
  std::vector<std::string> broken;
  if (outcome.timedOut) broken.push_back("no end within " + std::to_string(kTimeoutSeconds) + " seconds");
  else if (!outcome.exited) broken.push_back("ended by a signal");
  bool known = outcome.status == 0 || velmorix::isRunError(outcome.status);
  if (outcome.exited && !known) broken.push_back("exit status " + std::to_string(outcome.status));
  if (outcome.err.find("Sanitizer") != std::string::npos || outcome.err.find("runtime error") != std::string::npos)
    broken.push_back("sanitizer report");
  if (outcome.exited && known) {
    if (!velmorix::standardErrorNamesTheEnd(outcome.err, outcome.status))
      broken.push_back("standard error does not name the end: " + outcome.err.substr(0, 200));
  }
  for (const auto& [name, before] : inputs)
    if (!sameSnapshot(before, snapshot(board.dir / name))) broken.push_back(name + " changed");
  // The check erases its listing file after each area; only a master
  // listing of that name may stay.
  bool listedAsTemp = false;
  for (const std::string& arg : board.args) {
    std::string upper = arg;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    listedAsTemp = listedAsTemp || upper == "ATEMP2.$$$";
  }
  if (outcome.status == 0 && !listedAsTemp && fs::exists(fs::symlink_status(board.dir / "TEMP2.$$$")))
    broken.push_back("TEMP2.$$$ left behind");
  return broken;
}

void keep(const Board& board, const fs::path& keepDirectory, int number, const std::vector<std::string>& broken,
          const Outcome& outcome) {
  fs::path target = keepDirectory / ("board" + std::to_string(number));
  fs::create_directories(keepDirectory);
  // cp keeps links, loops and named pipes as they are.
  std::string command = "cp -a '" + board.dir.string() + "' '" + target.string() + "'";
  if (std::system(command.c_str()) != 0) std::cerr << "cannot keep " << board.dir << "\n";
  std::ofstream about(target.string() + ".txt");
  for (const std::string& rule : broken) about << "broken: " << rule << "\n";
  about << "arguments:";
  for (const std::string& arg : board.args) about << " [" << arg << "]";
  about << "\nenvironment:";
  for (const std::string& e : board.environment) about << " " << e;
  about << "\nstandard error:\n" << outcome.err;
}

// Every file under a directory by its path relative to it, or nothing when
// the tree holds anything but plain files, each of one name, and directories.
std::optional<std::map<std::string, std::string>> plainTree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    fs::file_status status = it->symlink_status(error);
    if (error) break;
    if (fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status) || fs::hard_link_count(it->path()) != 1) return std::nullopt;
    files[fs::relative(it->path(), dir).string()] = velmorix::readFile(it->path().string());
  }
  if (error) return std::nullopt;
  return files;
}

void collectMemoryFiles(velmorix::MemoryDisk& disk, const std::string& directory,
                        std::map<std::string, std::string>& files) {
  for (const std::string& name : disk.names(directory).value_or(std::vector<std::string>())) {
    std::string path = directory.empty() ? name : directory + "/" + name;
    if (disk.status(path).kind == velmorix::FileStatus::kDirectory)
      collectMemoryFiles(disk, path, files);
    else
      files[path] = disk.content(path);
  }
}

// The same board run in memory must end the same way and leave the same
// files, byte for byte. Only boards of plain files and directories are
// compared, and none that names "..": the in-memory disk has no links and no
// parent above its root.
struct MemoryOutcome {
  int status = 0;
  std::map<std::string, std::string> files;
};

std::optional<MemoryOutcome> runInMemory(const Board& board, std::string* tail) {
  std::optional<std::map<std::string, std::string>> tree = plainTree(board.dir);
  if (!tree) return std::nullopt;
  for (const std::string& arg : board.args)
    if (arg.find("..") != std::string::npos) return std::nullopt;
  for (const std::string& name : inputNames(board.dir))
    if (tree->count(name) && (*tree)[name].find("..") != std::string::npos) return std::nullopt;
  velmorix::MemoryRun run;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(board.dir))
    if (entry.is_directory()) run.disk.makeDirectory(fs::relative(entry.path(), board.dir).string());
  for (const auto& [path, content] : *tree) run.disk.writeFile(path, content);
  run.drives.directory[2] = "CDRIVE";
  // The command tail as main() makes it from the arguments.
  for (const std::string& arg : board.args) *tail += (tail->empty() ? "" : " ") + arg;
  MemoryOutcome outcome;
  outcome.status = run.run(*tail);
  collectMemoryFiles(run.disk, "", outcome.files);
  return outcome;
}

// The differences between the real run and the one in memory; the listing
// file of the check is left out, since its dates come from the disk.
std::vector<std::string> differences(const MemoryOutcome& memory, const Outcome& real, const fs::path& dir) {
  std::vector<std::string> found;
  if (memory.status != real.status)
    found.push_back("in memory status " + std::to_string(memory.status) + ", real " + std::to_string(real.status));
  std::optional<std::map<std::string, std::string>> after = plainTree(dir);
  if (!after) return found;
  std::map<std::string, std::string> expected = memory.files;
  expected.erase("TEMP2.$$$");
  after->erase("TEMP2.$$$");
  for (const auto& [path, content] : expected) {
    auto it = after->find(path);
    if (it == after->end()) found.push_back("only in memory: " + path);
    else if (it->second != content) found.push_back("differs from memory: " + path);
  }
  for (const auto& [path, content] : *after)
    if (!expected.count(path)) found.push_back("missing in memory: " + path);
  return found;
}

// Everything a run leaves in a board directory: each entry by its path,
// with its kind and, for a plain file its bytes, for a link its target.
std::map<std::string, std::string> boardState(const fs::path& dir) {
  std::map<std::string, std::string> state;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    fs::file_status status = it->symlink_status(error);
    std::string path = it->path().lexically_relative(dir).string();
    if (fs::is_symlink(status))
      state[path] = "link to " + fs::read_symlink(it->path(), error).string();
    else if (fs::is_directory(status))
      state[path] = "directory";
    else if (fs::is_regular_file(status))
      state[path] = "file, " + std::to_string(fs::hard_link_count(it->path())) + " names: " +
                    velmorix::readFile(it->path().string());
    else
      state[path] = "other";
  }
  if (error) state["?"] = "cannot be read: " + error.message();
  return state;
}

struct Ending {
  Outcome outcome;
  std::map<std::string, std::string> files;
};

// Runs a program on a fresh copy of the board, kept in `original`.
Ending runOnCopy(const std::string& program, const Board& board, const fs::path& original) {
  fs::remove_all(board.dir);
  // cp keeps links, named pipes and second names as they are.
  std::string command = "cp -a '" + original.string() + "' '" + board.dir.string() + "'";
  if (std::system(command.c_str()) != 0) std::cerr << "cannot copy " << original << "\n";
  Ending ending;
  ending.outcome = runProgram(program, board, true);
  ending.files = boardState(board.dir);
  return ending;
}

// The first difference between two endings, or nothing when they agree.
std::optional<std::string> firstDifference(const Ending& old, const Ending& now) {
  if (old.outcome.exited != now.outcome.exited || old.outcome.status != now.outcome.status)
    return "exit status " + std::to_string(old.outcome.status) + " before, " + std::to_string(now.outcome.status) +
           " now";
  if (old.outcome.timedOut || now.outcome.timedOut) return std::string("a run did not end");
  if (old.outcome.err != now.outcome.err) return "standard error: before [" + old.outcome.err + "] now [" + now.outcome.err + "]";
  if (old.outcome.out != now.outcome.out) return std::string("the plain log differs");
  for (const auto& [path, state] : old.files) {
    auto it = now.files.find(path);
    if (it == now.files.end()) return "only before: " + path;
    if (it->second != state) return "differs: " + path;
  }
  for (const auto& [path, state] : now.files)
    if (!old.files.count(path)) return "only now: " + path;
  return std::nullopt;
}

// The command lines a board is compared under: its own, then every set of
// the switches, with the board's listing name, if it has one, in each.
std::vector<std::vector<std::string>> switchSets(const Board& board) {
  static const char* const kSwitches[] = {"BU", "FC", "UN", "NA", "NH", "DES", "NO", "HE", "HT", "JS"};
  constexpr int kCount = sizeof kSwitches / sizeof kSwitches[0];
  std::vector<std::vector<std::string>> sets = {board.args};
  std::optional<std::string> listingName;
  for (const std::string& arg : board.args)
    if (!listingName && !arg.empty() && (arg[0] == 'A' || arg[0] == 'a')) listingName = arg;
  for (int bits = 0; bits < 1 << kCount; ++bits) {
    std::vector<std::string> args;
    for (int i = 0; i < kCount; ++i)
      if (bits & 1 << i) args.push_back(kSwitches[i]);
    if (listingName) args.push_back(*listingName);
    sets.push_back(args);
  }
  return sets;
}

// Two runs at once on a board whose run alone has just ended normally. The
// first is held at its first screen, with the board locked, by a full pipe
// on its output; the second runs meanwhile. The rules they broke.
std::vector<std::string> brokenByTwoRuns(const std::string& program, const Board& board) {
  std::vector<std::string> broken;
  std::map<std::string, std::string> alone = boardState(board.dir);
  velmorix::ProcessSetup setup;
  setup.program = program;
  setup.args = board.args;
  for (const std::string& e : board.environment) setup.environment[e.substr(0, e.find('='))] = e.substr(e.find('=') + 1);
  std::string dir = board.dir.string();
  bool held = false;
  velmorix::HeldRun first = velmorix::startHeldRun(dir, setup, &held);
  if (!held) {
    broken.push_back("the first of two runs at once was not held at its first screen");
  } else {
    velmorix::ProcessResult second = velmorix::finishVelmorix(dir, velmorix::startVelmorix(dir, setup));
    if (second.status != 70 || second.err != "velmorix: error 70: Permission denied: another run holds the board\n")
      broken.push_back("the second of two runs at once: status " + std::to_string(second.status) + ", " +
                       second.err.substr(0, 200));
    if (boardState(board.dir) != alone) broken.push_back("the second of two runs at once changed the board");
  }
  velmorix::ProcessResult result = velmorix::finishHeldRun(dir, first);
  if (result.status != 0 || !result.err.empty())
    broken.push_back("the first of two runs at once: status " + std::to_string(result.status) + ", " +
                     result.err.substr(0, 200));
  if (boardState(board.dir) != alone) broken.push_back("two runs at once left another board than one alone");
  return broken;
}

int compareBuilds(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: board-runs --compare OLD NEW [BOARDS [KEEP-DIRECTORY [SEED]]]\n";
    return 2;
  }
  std::string old = fs::absolute(argv[2]).string();
  std::string now = fs::absolute(argv[3]).string();
  int boards = argc > 4 ? std::atoi(argv[4]) : 20;
  fs::path keepDirectory = fs::absolute(argc > 5 ? argv[5] : "board-compare-findings");
  uint64_t seed = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : std::random_device()();
  generator.seed(seed);

  fs::path root = velmorix::makeScratchDirectory();
  long runs = 0;
  int differing = 0;
  for (int number = 1; number <= boards; ++number) {
    Board board = makeBoard(root / ("board" + std::to_string(number)));
    fs::path original = board.dir.string() + ".original";
    std::string command = "cp -a '" + board.dir.string() + "' '" + original.string() + "'";
    if (std::system(command.c_str()) != 0) std::cerr << "cannot copy " << board.dir << "\n";
    const std::vector<std::string> ownArgs = board.args;
    for (const std::vector<std::string>& args : switchSets(board)) {
      board.args = args;
      Ending before = runOnCopy(old, board, original);
      Ending after = runOnCopy(now, board, original);
      ++runs;
      if (std::optional<std::string> difference = firstDifference(before, after)) {
        ++differing;
        std::cerr << "board " << number << ": " << difference->substr(0, 300) << " (kept in "
                  << keepDirectory.string() << ")\n";
        runOnCopy(old, board, original);
        keep(board, keepDirectory, number, {*difference}, before.outcome);
        break;
      }
    }
    board.args = ownArgs;
    fs::remove_all(board.dir);
    fs::remove_all(original);
    if (number % 25 == 0)
      std::cout << "board-runs --compare: " << number << " boards so far, " << differing << " differ" << std::endl;
  }
  std::cout << "board-runs --compare: seed " << seed << ", " << boards << " boards, " << runs
            << " command lines each run by both, " << differing << " boards differ\n";
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--compare") return compareBuilds(argc, argv);
  if (argc < 2) {
    std::cerr << "usage: board-runs PROGRAM [SECONDS [KEEP-DIRECTORY [SEED]]]\n";
    return 2;
  }
  std::string program = fs::absolute(argv[1]).string();
  int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  fs::path keepDirectory = fs::absolute(argc > 3 ? argv[3] : "board-runs-findings");
  uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : std::random_device()();
  generator.seed(seed);

  fs::path root = velmorix::makeScratchDirectory();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int runs = 0, failed = 0, compared = 0, pairs = 0, findings = 0;
  while (std::chrono::steady_clock::now() < end) {
    ++runs;
    Board board = makeBoard(root / ("board" + std::to_string(runs)));
    // Drawn whatever the run's end, so that a seed makes the same boards.
    bool twice = chance(25);
    std::vector<std::pair<std::string, Snapshot>> inputs;
    for (const std::string& name : inputNames(board.dir)) inputs.emplace_back(name, snapshot(board.dir / name));
    std::string tail;
    std::optional<MemoryOutcome> memory = runInMemory(board, &tail);
    Outcome outcome = runProgram(program, board);
    if (outcome.exited && outcome.status != 0) ++failed;
    std::vector<std::string> broken = brokenRules(outcome, board, inputs);
    if (memory) {
      ++compared;
      for (const std::string& difference : differences(*memory, outcome, board.dir)) broken.push_back(difference);
    }
    if (twice && broken.empty() && outcome.exited && outcome.status == 0) {
      ++pairs;
      for (const std::string& rule : brokenByTwoRuns(program, board)) broken.push_back(rule);
    }
    if (!broken.empty()) {
      ++findings;
      std::cerr << "board " << runs << ": " << broken.front() << " (kept in " << keepDirectory.string() << ")\n";
      keep(board, keepDirectory, runs, broken, outcome);
    }
    fs::remove_all(board.dir);
  }
  std::cout << "board-runs: seed " << seed << ", " << runs << " runs, " << failed << " ended in the trap, "
            << compared << " compared with a run in memory, " << pairs << " run twice at once, " << findings
            << " broke a rule\n";
  return findings == 0 ? 0 : 1;
}
