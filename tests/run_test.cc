#include <gtest/gtest.h>

#include "support/harness.h"

namespace velmorix {
namespace {

TEST(RunEndToEnd, HelpPrintsUsageAndTouchesNothing) {
  for (const char* word : {"/?", "-h", "--help", "-?"}) {
    std::string dir = makeScratchDirectory();
    ProcessResult result = runVelmorix(dir, {"BU", word});
    EXPECT_EQ(0, result.status) << word;
    EXPECT_NE(std::string::npos, result.out.find("Usage: velmorix")) << word;
    EXPECT_FALSE(fileExists(dir + "/fileinfo.dat")) << word;
  }
}

}  // namespace
}  // namespace velmorix

namespace velmorix {
namespace {

TEST(RunEndToEnd, VersionWord) {
  ProcessResult result = runVelmorix(makeScratchDirectory(), {"--VERSION"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(0u, result.out.rfind("velmorix ", 0));
}

}  // namespace
}  // namespace velmorix
