// The progress screen on a real terminal: what the trap shows there, and
// that board text drawn on it never drives the terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"
#ifndef _WIN32
#include <termios.h>
#include <unistd.h>

#include "support/posix/terminal_run.h"
#endif

namespace velmorix {
namespace {

// Sets an environment variable for the programs a test starts, and gives
// back the old value at the end of the test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setVariable(name, value);
  }
  ~ScopedVariable() { setVariable(name_, old_ ? old_->c_str() : nullptr); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Before it waits for the key the trap names what failed on row 25, below
// its own lines; the subject's escape sequences are drawn as characters.
TEST(TerminalScreen, TrapNamesTheFailureOnRow25BeforeTheKey) {
  SKIP_ON_WINDOWS("a pseudo-terminal");
#ifndef _WIN32
  ScopedVariable locale("LC_ALL", "C");
  std::string dir = makeScratchDirectory();
  writeFile(dir + "/FILEINFO.DAT", namedFileInfo({{"CHESS.ZIP", 'A'}}));
  const std::string path = "\x1b]0;OWNED\x07\x1b[2J\x9b" + std::string(105, 'X');
  writeFile(dir + "/SORT.DTA", "Title\r\nA " + path + "\r\n");
  TerminalRun run(dir, {"NO", "FC"}, TerminalRun::Place::kForeground);
  // All of it is drawn by the time the program waits, the key untyped.
  std::string subject = "the path of area A (SORT.DTA line 2) is 120 characters, over 109: ?]0;OWNED??[2J";
  ASSERT_TRUE(run.waitForText("\x1b[25;1H" + subject.substr(0, 77) + "...", 20))
      << testing::PrintToString(run.drawn());
  ASSERT_TRUE(run.waitForText("Hit any key to return to system", 20));
  ASSERT_TRUE(run.waitForModesOff(ECHO | ICANON | ISIG, 20));
  for (const char* raw : {"\x1b]", "\x07", "\x1b[2J\x9b", "\x9b"})
    EXPECT_EQ(std::string::npos, run.drawn().find(raw)) << testing::PrintToString(raw);

  ASSERT_EQ(1, ::write(run.masterForTyping(), "x", 1));
  std::optional<ProcessResult> result = run.finish(20);
  ASSERT_TRUE(result);
  EXPECT_EQ(5, result->status);
  EXPECT_EQ(0u, result->err.find("velmorix: error 5: Illegal function call: the path of area A (SORT.DTA line 2) is "
                                 "120 characters, over 109: \\x1B]0;OWNED\\x07\\x1B[2J\\x9BXXX"))
      << result->err;
#endif
}

}  // namespace
}  // namespace velmorix
