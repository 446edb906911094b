#include "run/run.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace velmorix {
namespace {

TEST(RunTest, LocationTextIsTwoGroupsOfFourHexDigits) {
  EXPECT_EQ("0007:0002", locationText(Location{7, 2}));
  EXPECT_EQ("000A:00FF", locationText(Location{10, 255}));
}

TEST(RunTest, UsageAndVersionTouchNoFile) {
  MemoryRun run;
  EXPECT_EQ(0, run.run("--version"));
  EXPECT_EQ(0, run.out.str().rfind("velmorix ", 0));
  EXPECT_FALSE(run.disk.exists("FILEINFO.DAT"));
  EXPECT_EQ("", run.display.log());
}

}  // namespace
}  // namespace velmorix
