/*
 * Runs the whole program in memory on the example board and checks the JSON file left on its disk,
 * or the error and the files left when writing fails.
 */
#include "listings/json_listing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

// The data is the whole catalogue whatever the listing's switches: NA, UN
// and NH change nothing of it, and NO does not stop it.
TEST(JsonListing, TheSameDataUnderEverySwitch) {
  std::string first;
  for (const char* tail : {"JS", "NO JSON", "NA UN NH DES JS", "AOUT.TXT JS"}) {
    SCOPED_TRACE(tail);
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    ASSERT_EQ(0, run.run(tail)) << run.errors.str();
    // The data file follows the listing's name: AOUT.TXT gives OUT.JSON, the leading A dropped and
    // the extension replaced.
    std::string data = run.disk.content(std::string(tail).find("AOUT") == 0 ? "OUT.JSON" : "ALLFILES.JSON");
    if (first.empty()) first = data;
    EXPECT_EQ(first, data);
    EXPECT_NE(std::string::npos, run.display.log().find("GENERATING "));
  }
  nlohmann::json parsed = nlohmann::json::parse(first);
  EXPECT_EQ(2u, parsed["files"].size());
  EXPECT_EQ("ARCHIVE.ZIP", parsed["files"][0]["name"]);
  // Files come in catalogue order, while "record" keeps the place in FILEINFO.DAT, so the first
  // file here is record 2.
  EXPECT_EQ(2, parsed["files"][0]["record"]);
}

TEST(JsonListing, FailuresAsForTheListing) {
  {
    MemoryRun run;
    run.putBoard(fileInfoOf(exampleBoardFiles()), kExampleSortDta);
    // The listing is itself named DATA.JSON, the name the data would take; the clash is found
    // before the data file is created.
    EXPECT_EQ(55, run.run("ADATA.JSON JS"));
    EXPECT_EQ("velmorix: error 55: File already open: DATA.JSON\n", run.errors.str());
    EXPECT_FALSE(run.disk.exists("DATA.JSON"));
  }
  // The data replace the last run's only when whole.
  std::string fileInfo = fileInfoOf(exampleBoardFiles());
  const std::string yesterday = "{\"title\":\"yesterday\"}";
  MemoryRun run;
  run.putBoard(fileInfo, kExampleSortDta);
  run.disk.writeFile("ALLFILES.JSON", yesterday);
  // Room for both inputs and yesterday's data plus 200 bytes, too few for the new data while the
  // old still stands.
  run.disk.setCapacity(fileInfo.size() + std::string(kExampleSortDta).size() + yesterday.size() + 200);
  EXPECT_EQ(61, run.run("NO JS"));
  EXPECT_EQ(yesterday, run.disk.content("ALLFILES.JSON"));
  // The exact list of names also shows that no partly written file stays behind.
  EXPECT_EQ((std::vector<std::string>{"ALLFILES.JSON", "FILEINFO.DAT", "SORT.DTA"}), run.disk.names(""));
  EXPECT_EQ("velmorix: error 61: Disk full: ALLFILES.JSON\n", run.errors.str());
}

}  // namespace
}  // namespace velmorix
