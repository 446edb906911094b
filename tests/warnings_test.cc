// Warnings of whole runs in memory: what a run notices and says on standard
// error, one line each, while its outputs and exit status stay as they were.
#include <gtest/gtest.h>

#include <functional>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// Drives complete runs from a table: each case fills a fresh in-memory disk, runs with its own
// command tail, and then has its exit status, error text and screen log checked. Adding a warning
// to the test means adding a row; the loop stays the same.
TEST(Warnings, EachSaysWhatTheRunNoticedAndChangesNothing) {
  // The board functions below capture this by reference, so it has to outlive the loop that calls
  // them.
  const std::string catalogue = namedFileInfo({{"CHESS.ZIP", 'A'}});
  struct Case {
    const char* what;
    std::function<void(MemoryRun&)> board;
    const char* tail;
    // The entire expected error text, compared for equality, so an extra, missing or reordered
    // line fails the case.
    std::string warned;
  } cases[] = {
      {"a board as it should be", [&](MemoryRun& run) { run.putBoard(catalogue, "Title\r\nA\r\n"); }, "BU",
       ""},
      {"no catalogue", [&](MemoryRun& run) { run.disk.writeFile("SORT.DTA", "Title\r\nA\r\n"); }, "",
       "velmorix: warning: FILEINFO.DAT was missing and is created empty; the listings hold no files\n"},
      {"no area line", [&](MemoryRun& run) { run.putBoard(catalogue, "Title\r\n"); }, "",
       "velmorix: warning: SORT.DTA holds no area line; the listings hold no area\n"},
      {"second spellings of both inputs",
       [&](MemoryRun& run) {
         run.putBoard(catalogue, "Title\r\nA\r\n");
         // These names differ from the real ones only in case. The expected text names
         // FileInfo.Dat before fileinfo.dat, the reverse of the order written here, so the
         // warnings do not follow creation order.
         run.disk.writeFile("fileinfo.dat", "");
         run.disk.writeFile("FileInfo.Dat", "");
         run.disk.writeFile("sort.dta", "Other\r\n");
       },
       "",
       "velmorix: warning: a second spelling of SORT.DTA is not read: sort.dta\n"
       "velmorix: warning: a second spelling of FILEINFO.DAT is not read: FileInfo.Dat\n"
       "velmorix: warning: a second spelling of FILEINFO.DAT is not read: fileinfo.dat\n"},
      {"a switch word that means nothing", [&](MemoryRun& run) { run.putBoard(catalogue, "Title\r\nA\r\n"); },
       "FX", "velmorix: warning: switch word means nothing, ignored: FX\n"},
      {"a NEW word whose days are no whole number",
       [&](MemoryRun& run) { run.putBoard(catalogue, "Title\r\nA\r\n"); }, "NEW-5",
       "velmorix: warning: the days after NEW are not a whole number; taken as 7 days: NEW-5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so no files or error text carry over.
    MemoryRun run;
    c.board(run);
    EXPECT_EQ(0, run.run(c.tail));
    EXPECT_EQ(c.warned, run.errors.str());
    EXPECT_NE(std::string::npos, run.display.log().find("THANK YOU FOR USING VELMORIX"));
  }
}

}  // namespace
}  // namespace velmorix
