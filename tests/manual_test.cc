// The manual page: installed beside the program, saying what the usage text
// says, and rendered without a complaint.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

const std::string kManualPage = VELMORIX_SOURCE_DIR "/doc/velmorix.1";

// The exit status of a command of the POSIX shell.
int shell(const std::string& command) {
#ifdef _WIN32
  static_cast<void>(command);
  return -1;
#else
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// A line of the page as it reads: font changes and escapes undone.
std::string plainText(std::string line) {
  static const std::pair<const char*, const char*> kEscapes[] = {
      {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""}, {"\\-", "-"}, {"\\e", "\\"}, {"\\(dq", "\""}, {"\\&", ""}};
  for (const auto& [from, to] : kEscapes)
    for (size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, std::strlen(from), to);
  return line;
}

// The switch and environment lines of the usage text: name, then meaning.
Items usageItems(const std::string& usage) {
  Items items;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    size_t end = line.find(' ', 2);
    size_t meaning = line.find_first_not_of(' ', end);
    items.emplace_back(line.substr(2, end - 2), line.substr(meaning));
  }
  return items;
}

// The tagged paragraphs of the SWITCHES and ENVIRONMENT sections: the tag,
// its words joined as they print, then the first line under it.
Items manualItems(const std::string& page) {
  Items items;
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string section;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].rfind(".SH ", 0) == 0) section = lines[i].substr(4);
    if (lines[i] != ".TP" || (section != "SWITCHES" && section != "ENVIRONMENT")) continue;
    std::istringstream tagWords(lines[i + 1]);
    std::string word;
    std::string tag;
    tagWords >> word;  // the font macro
    while (tagWords >> word) tag += word;
    items.emplace_back(plainText(tag), plainText(lines[i + 2]));
  }
  return items;
}

TEST(ManualPage, SaysWhatTheUsageTextSays) {
  MemoryRun run;
  ASSERT_EQ(0, run.run("/?"));
  Items usage = usageItems(run.out.str());
  EXPECT_EQ(18u, usage.size());  // fourteen switch lines and four variables
  EXPECT_EQ(usage, manualItems(readFile(kManualPage)));
}

TEST(ManualPage, InstallPutsProgramAndPageUnderThePrefix) {
  SKIP_ON_WINDOWS("a POSIX shell to run cmake --install from");
  std::string prefix = makeScratchDirectory();
  // As the README installs it: stripped.
  ASSERT_EQ(0, shell("'" VELMORIX_CMAKE "' --install '" VELMORIX_BUILD_DIR "' --strip --prefix '" + prefix +
                     "' >/dev/null"));
  struct stat program;
  ASSERT_EQ(0, stat((prefix + "/bin/velmorix").c_str(), &program));
  EXPECT_TRUE(program.st_mode & S_IXUSR);
  struct stat built;
  ASSERT_EQ(0, stat(VELMORIX_BINARY, &built));
  EXPECT_LT(program.st_size, built.st_size);
  std::string version;
  for (const std::string& word : buildProgram(prefix + "/bin/velmorix")) version += "'" + word + "' ";
  EXPECT_EQ(0, shell(version + "--version >/dev/null"));
  EXPECT_EQ(readFile(kManualPage), readFile(prefix + "/share/man/man1/velmorix.1"));
}

TEST(ManualPage, RendersWithoutWarnings) {
  SKIP_ON_WINDOWS("groff");
  if (shell("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  std::string errors = makeScratchDirectory() + "/groff.err";
  EXPECT_EQ(0, shell("groff -man -Tutf8 -ww -z '" + kManualPage + "' 2>'" + errors + "'"));
  EXPECT_EQ("", readFile(errors));
}

}  // namespace
}  // namespace velmorix
