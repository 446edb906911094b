#include "run/run.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace velmorix {
namespace {

TEST(RunTest, UsageAndVersionTouchNoFile) {
  MemoryRun run;
  EXPECT_EQ(0, run.run("--version"));
  EXPECT_EQ(0, run.out.str().rfind("velmorix ", 0));
  EXPECT_FALSE(run.disk.exists("FILEINFO.DAT"));
  EXPECT_EQ("", run.display.log());
}

}  // namespace
}  // namespace velmorix
