// The download links of a real run: addresses from the environment, names
// as a case-sensitive file system spells them, links on the disk followed,
// and each link read back by an HTML parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

// Each file row's name and the address it links to as an HTML parser reads
// the attribute ("" for none), one "name address" line each; python3's own
// parser, so that the escaping is read as a browser reads it.
constexpr const char* kReadLinks = R"py(
import html.parser, sys
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.href = None
        self.found = []
    def handle_starttag(self, tag, attrs):
        if tag == "a" and not dict(attrs)["href"].startswith("#"):
            self.href = dict(attrs)["href"]
    def handle_data(self, data):
        if self.href is not None:
            self.found.append(data + " " + self.href)
            self.href = None
parser = Links()
parser.feed(open(sys.argv[1], encoding="utf-8").read())
print("\n".join(sorted(parser.found)))
)py";

TEST(DownloadPage, LinksAsTheHostSpellsAndTheParserReads) {
  SKIP_ON_WINDOWS("symbolic links, a case-sensitive file system and python3, a program of the Linux host");
  namespace fs = std::filesystem;
  std::string board = makeScratchDirectory();
  std::string drive = makeScratchDirectory();
  std::vector<FileInfoValues> files;
  for (const auto& [letter, name] : std::vector<std::pair<char, std::string>>{
           {'A', "CHESS.ZIP"}, {'A', "LINKED.ZIP"}, {'A', "DEAD.ZIP"}, {'A', "NONE.ZIP"}, {'B', "TETRIS.EXE"}})
    files.push_back(fileIn(letter, name));
  writeFile(board + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(board + "/SORT.DTA", "Links\r\nA FILES\\UPLOAD Uploads\r\nB D:\\GAMES Games\r\n");
  writeFile(board + "/Files/upLoad/Chess.Zip", "x");
  fs::create_symlink("Chess.Zip", board + "/Files/upLoad/linked.zip");
  fs::create_symlink("nothing-here", board + "/Files/upLoad/DEAD.ZIP");
  writeFile(drive + "/Games/tetris.exe", "x");

  ProcessResult run = runVelmorix(board, {"HT"},
                                  {{"VELMORIX_URL", "https://bbs.example/o'k&more"},
                                   {"VELMORIX_URL_D", "http://games.example/"},
                                   {"VELMORIX_DRIVE_D", drive}});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);

  writeFile(board + "/read_links.py", kReadLinks);
  ProcessResult read;
  try {
    read = runCommand(board, {VELMORIX_PYTHON, "read_links.py", "ALLFILES.HTM"});
  } catch (const std::exception&) {
    GTEST_SKIP() << "python3 is not installed (Debian: python3)";
  }
  ASSERT_EQ(0, read.status) << read.err;
  EXPECT_EQ(
      "CHESS.ZIP https://bbs.example/o'k&more/Files/upLoad/Chess.Zip\n"
      "LINKED.ZIP https://bbs.example/o'k&more/Files/upLoad/linked.zip\n"
      "TETRIS.EXE http://games.example/Games/tetris.exe\n",
      read.out);
}

}  // namespace
}  // namespace velmorix
